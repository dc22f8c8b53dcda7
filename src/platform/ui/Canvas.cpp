/*
 * Works out how many screen pixels one canvas unit covers and starts the layout of the rectangles
 * under a canvas. The scale is computed on request, and the last one laid out is remembered, so a
 * change to a public field shows up as a difference in LayoutChanged. Enabling and disabling add
 * and remove the canvas in the scene's EventSystem, which then asks for its layout.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Screen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

namespace iron {

float Canvas::ScaleFactor() const {
  const float refW = referenceResolution.x > 0 ? referenceResolution.x : 1920.0f;
  const float refH = referenceResolution.y > 0 ? referenceResolution.y : 1080.0f;
  const float byWidth = static_cast<float>(Screen::width()) / refW;
  const float byHeight = static_cast<float>(Screen::height()) / refH;
  if (screenMatchMode == ScreenMatchMode::Expand) return std::min(byWidth, byHeight);
  const float m =
      std::clamp(std::isfinite(matchWidthOrHeight) ? matchWidthOrHeight : 0.0f, 0.0f, 1.0f);
  // With ratios 2 and 0.5 and m = 0.5 this gives 2^(0.5 - 0.5) = 1, where a plain average would
  // give 1.25.
  return std::exp2(std::log2(byWidth) * (1 - m) + std::log2(byHeight) * m);
}

bool Canvas::IsRootCanvas() const {
  const Transform* parent = transform()->Parent();
  return parent == nullptr || parent->gameObject()->GetComponentInParent<Canvas>() == nullptr;
}

Canvas* Canvas::RootCanvas() {
  // The walk goes on to the very top: with A over B over C, C finds B and then A. With no canvas
  // above, the result is this one, so it is not null.
  Canvas* root = this;
  for (Transform* t = transform()->Parent(); t != nullptr; t = t->Parent()) {
    if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
  }
  return root;
}

RectTransform& Canvas::Rect() {
  RectTransform* rect = GetComponent<RectTransform>();
  return rect != nullptr ? *rect : *gameObject()->AddComponent<RectTransform>();
}

void Canvas::Layout() {
  laidOutScale_ = ScaleFactor();
  Rect().LayoutSubtree();
}

void Canvas::LayoutChanged() {
  RectTransform& rect = Rect();
  if (const float scale = ScaleFactor(); scale != laidOutScale_) {
    laidOutScale_ = scale;
    rect.MarkForLayout();
  }
  rect.LayoutMarked();
}

void Canvas::OnEnable() { gameObject()->scene()->GetSystem<EventSystem>().AddCanvas(this); }

void Canvas::OnDisable() {
  if (EventSystem* events = gameObject()->scene()->FindSystem<EventSystem>()) {
    events->RemoveCanvas(this);
  }
}

}  // namespace iron
