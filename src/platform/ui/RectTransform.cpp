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

// Layout passes through plain objects between two rect transforms.
void LayoutBelow(const Transform& t) {
  for (Transform* child : t.Children()) {
    if (auto* rect = child->gameObject()->GetComponent<RectTransform>()) {
      rect->LayoutSubtree();
    } else {
      LayoutBelow(*child);
    }
  }
}

}  // namespace

Canvas* RectTransform::GetCanvas() const { return GetComponentInParent<Canvas>(); }

float RectTransform::ScaleFactor() const {
  Canvas* canvas = GetCanvas();
  return canvas != nullptr ? canvas->RootCanvas()->ScaleFactor() : 1.0f;
}

bool RectTransform::IsCanvasRoot() const {
  const Canvas* canvas = GetComponent<Canvas>();
  return canvas != nullptr && canvas->IsRootCanvas();
}

RectTransform::Rect RectTransform::ParentRect() const {
  for (Transform* t = transform()->Parent(); t != nullptr; t = t->Parent()) {
    if (auto* rect = t->gameObject()->GetComponent<RectTransform>()) return rect->ScreenRect();
  }
  return ScreenArea();
}

RectTransform::Frame RectTransform::Compute(Vector2 anchoredPosition) const {
  if (IsCanvasRoot()) {
    const Rect screen = ScreenArea();
    return {screen, screen.Min() + Mul(Vector2(screen.width, screen.height), pivot_)};
  }
  const Rect parent = ParentRect();
  const Vector2 parentSize{parent.width, parent.height};
  const Vector2 lo = parent.Min() + Mul(parentSize, anchorMin_);
  const Vector2 hi = parent.Min() + Mul(parentSize, anchorMax_);
  const float scale = ScaleFactor();
  const Vector2 size = (hi - lo) + sizeDelta_ * scale;
  const Vector2 pivotPoint = lo + Mul(hi - lo, pivot_) + anchoredPosition * scale;
  const Vector2 corner = pivotPoint - Mul(size, pivot_);
  return {{corner.x, corner.y, std::max(0.0f, size.x), std::max(0.0f, size.y)}, pivotPoint};
}

Vector2 RectTransform::AnchoredPosition() const {
  if (!writtenLocal_ || IsCanvasRoot()) return anchoredPosition_;
  if (Near(transform()->LocalPosition(), *writtenLocal_)) return anchoredPosition_;
  // A script moved the object itself: that move is where the object now is.
  const Vector2 laidOut = Compute(anchoredPosition_).pivotPoint;
  const Vector3 now = transform()->Position();
  const float scale = ScaleFactor();
  return anchoredPosition_ + (Vector2(now.x, now.y) - laidOut) / (scale > 0 ? scale : 1.0f);
}

Vector2 RectTransform::Size() const {
  const Rect r = Compute(AnchoredPosition()).rect;
  const float scale = ScaleFactor();
  return Vector2(r.width, r.height) / (scale > 0 ? scale : 1.0f);
}

RectTransform::Rect RectTransform::ScreenRect() const { return Compute(AnchoredPosition()).rect; }

void RectTransform::LayoutSelf() {
  anchoredPosition_ = AnchoredPosition();
  const Frame frame = Compute(anchoredPosition_);
  const Vector3 target{frame.pivotPoint.x, frame.pivotPoint.y, 0};
  if (!Near(transform()->Position(), target)) transform()->SetPosition(target);
  writtenLocal_ = transform()->LocalPosition();
}

void RectTransform::LayoutSubtree() {
  LayoutSelf();
  LayoutBelow(*transform());
}

bool RectTransform::Accept(Vector2 v, const char* what) const {
  if (std::isfinite(v.x) && std::isfinite(v.y)) return true;
  Debug::LogError(std::string("RectTransform of '") + name() + "': " + what +
                  " must be finite numbers; kept as it was");
  return false;
}

void RectTransform::SetAnchorMin(Vector2 v) { SetAnchors(v, anchorMax_); }
void RectTransform::SetAnchorMax(Vector2 v) { SetAnchors(anchorMin_, v); }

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
