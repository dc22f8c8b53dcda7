// The animal form's on-screen fire button: `Fire` is true while a pointer is down on it. The
// rolling controller polls the one live button through `instance`.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/ui/PointerHandlers.h"

namespace iron::JoyPad::Input {

class JoystickFire : public Script, public IPointerDownHandler, public IPointerUpHandler {
 public:
  static inline Ref<JoystickFire> instance;

  bool Fire() const { return _fire; }

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 private:
  bool _fire = false;
};

}  // namespace iron::JoyPad::Input
