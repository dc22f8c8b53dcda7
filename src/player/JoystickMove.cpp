#include "player/JoystickMove.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"

namespace iron::JoyPad::Input {

namespace {
// Where the pointer is taken to be: a little below and left of the finger's centre.
constexpr Vector2 kPointerOffset{2, 2};
}  // namespace

void JoystickMove::Awake() {
  if (instance && instance.get() != this) {
    Destroy(gameObject());
    return;
  }
  instance = this;
}

void JoystickMove::Start() {
  _r = R * (static_cast<float>(Screen::width()) / kReferenceWidth);
  const Vector3 at = transform()->Position();
  centerPos = {at.x, at.y};
  started_ = true;
}

void JoystickMove::OnDrag(PointerEventData& eventData) {
  if (!started_) return;
  UpdateKnob(eventData.position - kPointerOffset);
}

void JoystickMove::OnEndDrag(PointerEventData&) { Release(); }

// A stick hidden with its panel lets go, so it does not steer when the panel comes back.
void JoystickMove::OnDisable() { Release(); }

void JoystickMove::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

void JoystickMove::Release() {
  if (started_) {
    UpdateKnob(centerPos);
  } else {
    _h = _v = 0;
  }
}

void JoystickMove::UpdateKnob(Vector2 p) {
  const Vector2 d = p - centerPos;
  const float length = d.Magnitude();
  if (length > _r && length > 0) p = centerPos + d / length * _r;
  transform()->SetPosition({p.x, p.y, 0});
  _h = std::clamp(p.x - centerPos.x, -kLimit, kLimit);
  _v = std::clamp(p.y - centerPos.y, -kLimit, kLimit);
}

}  // namespace iron::JoyPad::Input
