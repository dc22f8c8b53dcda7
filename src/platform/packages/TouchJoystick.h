// TouchJoystick: an on-screen stick. A pointer pressed on its rectangle and dragged moves the
// knob up to `movementRange` canvas units from the centre and feeds two touch-input axes with
// the offset as -1..1; letting go centres both. One pointer steers it at a time.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/RectTransform.h"

namespace iron {

class TouchJoystick final : public Behaviour,
                            public IPointerDownHandler,
                            public IDragHandler,
                            public IPointerUpHandler {
 public:
  std::string horizontalAxis = "Joystick Move X";
  std::string verticalAxis = "Joystick Move Y";
  float movementRange = 100;
  // Moved with the stick when set: a child laid out from the stick's centre.
  Ref<RectTransform> knob;

  TouchJoystick() = default;
  // A copy is at rest, whatever the original was doing.
  TouchJoystick(const TouchJoystick& other);

  Vector2 Value() const { return value_; }

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 private:
  static constexpr int kNoPointer = -1000;
  void MoveTo(Vector2 screenPoint);
  void Apply(Vector2 value);

  int pointer_ = kNoPointer;
  Vector2 value_;
};

}  // namespace iron
