// RectTransform: the rectangle a user-interface object covers, laid out against its parent's
// rectangle (or, on a canvas, the screen) by anchors, pivot, size and position.
//
// It sits beside the object's Transform instead of replacing it: the Transform stays the one
// place an object's position lives, and the RectTransform writes the pivot's screen position
// in pixels (z 0) into it whenever layout runs: at once when its fields are set, and in the
// event system's pass once a frame for what changed otherwise (a new screen size or canvas
// scale, a new parent, a move made on the Transform). Each rectangle keeps what it last
// computed, so a frame where nothing changed lays nothing out. A script that moves the
// Transform itself (a stick's knob) is followed: the next layout turns that move into a new
// anchored position instead of undoing it.
//
// Sizes and positions are in canvas units (pixels of the canvas's 1920x1080 reference); the
// canvas's scale factor turns them into screen pixels. Transform scale and rotation are not
// applied to layout or drawing.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace iron {

class Canvas;

class RectTransform final : public Component {
 public:
  RectTransform() = default;
  RectTransform(const RectTransform& other);

  // A rectangle in screen pixels, from its bottom-left corner.
  struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Min edges inside, max edges outside, so two touching rects never both claim a point.
    bool Contains(Vector2 p) const {
      return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
    }
  };

  Vector2 AnchorMin() const { return anchorMin_; }
  Vector2 AnchorMax() const { return anchorMax_; }
  Vector2 Pivot() const { return pivot_; }
  Vector2 SizeDelta() const { return sizeDelta_; }
  Vector2 AnchoredPosition() const;

  // Each setter lays this object and its children out again at once. Non-finite values are
  // refused with a log line.
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  // All at once, with a single layout.
  void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
           Vector2 sizeDelta);
  // The size in canvas units, whatever the anchors (a stretched rect's size follows its parent).
  Vector2 Size() const;

  // Where the rectangle is on the screen now, in pixels.
  Rect ScreenRect() const;
  // Screen pixels per canvas unit of the canvas this object is on (1 off any canvas).
  float ScaleFactor() const;
  // The nearest canvas above (or on) this object, or null.
  Canvas* GetCanvas() const;

  // Writes the pivot position into the Transform, after taking up any move made to it
  // directly; then the same for every RectTransform below.
  void LayoutSubtree();
  // Marks this rectangle and everything below it for the next pass.
  void MarkForLayout();
  // The pass: lays out what was marked, or computed for another screen size, at or below here.
  void LayoutMarked();

  void Awake() override;
  void OnTransformMoved() override;

 private:
  struct Frame {
    Rect rect;
    Vector2 pivotPoint;  // screen pixels
    float scale = 1;     // screen pixels per canvas unit
  };
  // What was last laid out, after laying out again when it is out of date.
  const Frame& Current() const;
  bool Stale() const;
  Frame Compute(Vector2 anchoredPosition) const;
  // The nearest RectTransform above, through plain objects; null at the top.
  RectTransform* LayoutParent() const;
  bool IsCanvasRoot() const;
  void LayoutSelf();
  void MarkBelow();
  void FlagUpward();
  bool Accept(Vector2 v, const char* what) const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  Vector2 anchoredPosition_;
  // The local position layout last wrote; a different one means a script moved the object.
  std::optional<Vector3> writtenLocal_;
  Frame frame_;
  std::uint32_t screenGeneration_ = 0;  // the screen size frame_ was computed for
  bool marked_ = true;                  // frame_ must be computed again
  bool markedBelow_ = false;            // something below is marked
  bool writing_ = false;                // layout itself is moving the Transform
};

}  // namespace iron
