// TouchButton: an on-screen button that holds a touch-input button (by name) and/or a key down
// while any pointer presses it, for controls the game polls rather than listens to.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/input/KeyCode.h"
#include "platform/ui/PointerHandlers.h"

namespace iron {

class TouchButton final : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
 public:
  std::string buttonName;
  KeyCode key = KeyCode::None;

  TouchButton() = default;
  // A copy is released, whatever the original was doing.
  TouchButton(const TouchButton& other);

  bool IsPressed() const { return !pointers_.empty(); }

  void Awake() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 private:
  void Release();
  std::vector<int> pointers_;
};

}  // namespace iron
