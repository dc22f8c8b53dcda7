// Canvas: the root of a screen-space user interface. Everything below it is laid out in canvas
// units of the reference resolution (1920x1080) and scaled to the screen, so a layout made
// once fits any window. Canvases draw in ascending sorting order, later ones on top.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"

namespace iron {

class RectTransform;

class Canvas final : public Behaviour {
 public:
  // Expand: the whole reference area always fits on the screen (the smaller of the width and
  // height ratios), so nothing anchored at an edge is ever pushed off it. MatchWidthOrHeight:
  // blends the two ratios by `matchWidthOrHeight` (0 width, 1 height) in log space.
  enum class ScreenMatchMode { Expand, MatchWidthOrHeight };

  Vector2 referenceResolution{1920, 1080};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0;
  int sortingOrder = 0;

  // Screen pixels per canvas unit on the screen as it is now.
  float ScaleFactor() const;
  // A canvas under another canvas is part of that one: it scales and draws with it.
  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // Lays out every RectTransform below (including inactive ones, so an object shown later is
  // already in place).
  void Layout();
  // The same for what changed since the last time: a new scale lays everything out again.
  void LayoutChanged();

  void OnEnable() override;
  void OnDisable() override;

 private:
  RectTransform& Rect();

  float laidOutScale_ = 0;
};

}  // namespace iron
