/*
 * Computes a rectangle's place on the screen from its anchors, pivot, size and offset, and writes
 * the pivot point to the Transform. A frame builds on the parent's frame, so layout runs from the
 * top down, and reading a stale frame through Current first updates the rectangles it depends on.
 * A setter lays out the subtree at once; a moved Transform only marks it, and LayoutMarked later
 * follows the markedBelow_ flags down. writtenLocal_ holds the position layout last wrote, which
 * is how a script's move is noticed.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/render/Screen.h"
#include "platform/services/Debug.h"
#include "platform/ui/Canvas.h"

namespace iron {

namespace {

RectTransform::Rect ScreenArea() {
  return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

bool Near(Vector3 a, Vector3 b) {
  constexpr float kTolerance = 1e-3f;
  return std::fabs(a.x - b.x) < kTolerance && std::fabs(a.y - b.y) < kTolerance &&
         std::fabs(a.z - b.z) < kTolerance;
}

// The RectTransforms right below `t`: layout passes through plain objects between two.
template <class F>
void ForEachChildRect(const Transform& t, F&& visit) {
  for (Transform* child : t.Children()) {
    if (auto* rect = child->gameObject()->GetComponent<RectTransform>()) {
      visit(*rect);
    } else {
      ForEachChildRect(*child, visit);
    }
  }
}

}  // namespace

// writtenLocal_ is copied so that a move made to the source but not yet taken in still counts in
// the copy. The frame and the marks are not, since they belong to a place under a particular
// parent.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      sizeDelta_(other.sizeDelta_),
      anchoredPosition_(other.anchoredPosition_),
      writtenLocal_(other.writtenLocal_) {}

Canvas* RectTransform::GetCanvas() const { return GetComponentInParent<Canvas>(); }

float RectTransform::ScaleFactor() const { return Current().scale; }

bool RectTransform::IsCanvasRoot() const {
  const Canvas* canvas = GetComponent<Canvas>();
  return canvas != nullptr && canvas->IsRootCanvas();
}

RectTransform* RectTransform::LayoutParent() const {
  for (Transform* t = transform()->Parent(); t != nullptr; t = t->Parent()) {
    if (auto* rect = t->gameObject()->GetComponent<RectTransform>()) return rect;
  }
  return nullptr;
}

// The generation makes rectangles stale after a screen change without anyone having to mark them.
bool RectTransform::Stale() const {
  return marked_ || screenGeneration_ != Screen::Generation();
}

const RectTransform::Frame& RectTransform::Current() const {
  if (Stale()) const_cast<RectTransform*>(this)->LayoutSelf();
  return frame_;
}

// The anchors span a box inside the parent in screen pixels; sizeDelta grows it and the offset
// moves it, both in canvas units. For a 3840x2160 parent at (0, 0) with scale 2, anchors and pivot
// at 0.5, sizeDelta (200, 100) and offset (10, 0): lo and hi are (1920, 1080), size is (400, 200),
// the pivot point is (1940, 1080) and the corner (1740, 980).
RectTransform::Frame RectTransform::Compute(Vector2 anchoredPosition) const {
  if (IsCanvasRoot()) {
    // A root canvas covers the screen, whatever its own anchors and size say.
    const Rect screen = ScreenArea();
    return {screen, screen.Min() + Mul(Vector2(screen.width, screen.height), pivot_),
            GetComponent<Canvas>()->ScaleFactor()};
  }
  Rect parent = ScreenArea();
  float scale = 1;
  if (const RectTransform* above = LayoutParent()) {
    const Frame& frame = above->Current();
    parent = frame.rect;
    scale = frame.scale;
  } else if (Canvas* canvas = GetCanvas()) {
    scale = canvas->RootCanvas()->ScaleFactor();
  }
  const Vector2 parentSize{parent.width, parent.height};
  const Vector2 lo = parent.Min() + Mul(parentSize, anchorMin_);
  const Vector2 hi = parent.Min() + Mul(parentSize, anchorMax_);
  const Vector2 size = (hi - lo) + sizeDelta_ * scale;
  const Vector2 pivotPoint = lo + Mul(hi - lo, pivot_) + anchoredPosition * scale;
  const Vector2 corner = pivotPoint - Mul(size, pivot_);
  return {{corner.x, corner.y, std::max(0.0f, size.x), std::max(0.0f, size.y)}, pivotPoint,
          scale};
}

// While the Transform stands where layout wrote it, the stored value holds. Otherwise its distance
// from the laid out pivot point is added in canvas units: 30 pixels at scale 2 add 15.
Vector2 RectTransform::AnchoredPosition() const {
  if (!writtenLocal_ || IsCanvasRoot()) return anchoredPosition_;
  if (Near(transform()->LocalPosition(), *writtenLocal_)) return anchoredPosition_;
  // A script moved the object itself: that move is where the object now is.
  const Frame laidOut = Compute(anchoredPosition_);
  const Vector3 now = transform()->Position();
  const float scale = laidOut.scale;
  return anchoredPosition_ +
         (Vector2(now.x, now.y) - laidOut.pivotPoint) / (scale > 0 ? scale : 1.0f);
}

Vector2 RectTransform::Size() const {
  const Frame& f = Current();
  return Vector2(f.rect.width, f.rect.height) / (f.scale > 0 ? f.scale : 1.0f);
}

RectTransform::Rect RectTransform::ScreenRect() const { return Current().rect; }

void RectTransform::LayoutSelf() {
  // Cleared first: computing reads the parent's frame, never this one.
  marked_ = false;
  screenGeneration_ = Screen::Generation();
  // Takes in a script's move before the Transform is written. writtenLocal_ is renewed below, so
  // the same move is not counted twice.
  anchoredPosition_ = AnchoredPosition();
  frame_ = Compute(anchoredPosition_);
  const Vector3 target{frame_.pivotPoint.x, frame_.pivotPoint.y, 0};
  Transform* t = transform();
  if (!Near(t->Position(), target)) {
    // Tells OnTransformMoved that this move is layout's own; otherwise it would mark the rectangle
    // just laid out.
    writing_ = true;
    t->SetPosition(target);
    writing_ = false;
  }
  writtenLocal_ = t->LocalPosition();
  t->WatchLayout(this);
}

void RectTransform::LayoutSubtree() {
  LayoutSelf();
  ForEachChildRect(*transform(), [](RectTransform& rect) { rect.LayoutSubtree(); });
}

void RectTransform::LayoutMarked() {
  const bool stale = Stale();
  if (!stale && !markedBelow_) return;
  markedBelow_ = false;
  if (stale) LayoutSelf();
  ForEachChildRect(*transform(), [](RectTransform& rect) { rect.LayoutMarked(); });
}

// A marked rectangle has only marked ones below it, so marking stops at the first it meets.
void RectTransform::MarkBelow() {
  if (marked_) return;
  marked_ = true;
  ForEachChildRect(*transform(), [](RectTransform& rect) { rect.MarkBelow(); });
}

void RectTransform::FlagUpward() {
  // Stops at the first ancestor already flagged, taking those above it to be flagged too.
  for (RectTransform* above = LayoutParent(); above != nullptr && !above->markedBelow_;
       above = above->LayoutParent()) {
    above->markedBelow_ = true;
  }
}

void RectTransform::MarkForLayout() {
  MarkBelow();
  FlagUpward();
}

void RectTransform::Awake() { MarkForLayout(); }

void RectTransform::OnTransformMoved() {
  if (!writing_) MarkForLayout();
}

bool RectTransform::Accept(Vector2 v, const char* what) const {
  if (std::isfinite(v.x) && std::isfinite(v.y)) return true;
  Debug::LogError(std::string("RectTransform of '") + name() + "': " + what +
                  " must be finite numbers; kept as it was");
  return false;
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }

// Passing AnchoredPosition() instead of the stored field keeps a script's move, which Set would
// otherwise drop along with writtenLocal_.
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Set(min, max, pivot_, AnchoredPosition(), sizeDelta_);
}

void RectTransform::SetPivot(Vector2 v) {
  Set(anchorMin_, anchorMax_, v, AnchoredPosition(), sizeDelta_);
}

void RectTransform::SetSizeDelta(Vector2 v) {
  Set(anchorMin_, anchorMax_, pivot_, AnchoredPosition(), v);
}

void RectTransform::SetAnchoredPosition(Vector2 v) {
  Set(anchorMin_, anchorMax_, pivot_, v, sizeDelta_);
}

void RectTransform::Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                        Vector2 anchoredPosition, Vector2 sizeDelta) {
  // All five are checked before any is stored, so one bad value leaves the rectangle unchanged and
  // starts no layout.
  if (!Accept(anchorMin, "anchorMin") || !Accept(anchorMax, "anchorMax") ||
      !Accept(pivot, "pivot") || !Accept(anchoredPosition, "anchoredPosition") ||
      !Accept(sizeDelta, "sizeDelta")) {
    return;
  }
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  pivot_ = pivot;
  anchoredPosition_ = anchoredPosition;
  sizeDelta_ = sizeDelta;
  // The new anchored position wins over any move made to the Transform before it.
  writtenLocal_.reset();
  LayoutSubtree();
}

}  // namespace iron
