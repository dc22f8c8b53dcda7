/*
 * Follows the one pointer that pressed first and turns its distance from the rectangle's centre
 * into a value of length 0 to 1. Press and drag both go through MoveTo, and Apply then keeps the
 * stored value, the two axes and the knob in step.
 */
#include "platform/packages/TouchJoystick.h"

#include "platform/core/GameObject.h"
#include "platform/packages/TouchInput.h"

namespace iron {

TouchJoystick::TouchJoystick(const TouchJoystick& other)
    : Behaviour(other),
      IPointerDownHandler(other),
      IDragHandler(other),
      IPointerUpHandler(other),
      horizontalAxis(other.horizontalAxis),
      verticalAxis(other.verticalAxis),
      movementRange(other.movementRange),
      knob(other.knob) {}

void TouchJoystick::Awake() {
  TouchInput::RegisterAxis(horizontalAxis);
  TouchInput::RegisterAxis(verticalAxis);
}

void TouchJoystick::OnDisable() {
  // Forgetting the pointer makes its remaining drags count for nothing; the axes must be zeroed
  // too, because SetAxis values last.
  pointer_ = kNoPointer;
  Apply({});
}

void TouchJoystick::OnPointerDown(PointerEventData& eventData) {
  if (pointer_ != kNoPointer) return;
  pointer_ = eventData.pointerId;
  MoveTo(eventData.position);
}

void TouchJoystick::OnDrag(PointerEventData& eventData) {
  if (eventData.pointerId == pointer_) MoveTo(eventData.position);
}

void TouchJoystick::OnPointerUp(PointerEventData& eventData) {
  if (eventData.pointerId != pointer_) return;
  pointer_ = kNoPointer;
  Apply({});
}

void TouchJoystick::MoveTo(Vector2 screenPoint) {
  const RectTransform* rect = GetComponent<RectTransform>();
  if (rect == nullptr || movementRange <= 0) return;
  // Pointer positions are in pixels: range 100 at scale 2 allows 200, so 300 to the right is cut
  // to 200 and gives 1.
  const float rangePixels = movementRange * rect->ScaleFactor();
  const Vector2 offset =
      Vector2::ClampMagnitude(screenPoint - rect->ScreenRect().Center(), rangePixels);
  Apply(offset / rangePixels);
}

void TouchJoystick::Apply(Vector2 value) {
  value_ = value;
  TouchInput::SetAxis(horizontalAxis, value.x);
  TouchInput::SetAxis(verticalAxis, value.y);
  if (RectTransform* k = knob.get()) k->SetAnchoredPosition(value * movementRange);
}

}  // namespace iron
