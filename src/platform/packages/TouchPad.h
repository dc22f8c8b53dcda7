// TouchPad: an on-screen look area. Dragging a pointer over it feeds two touch-input axes with
// the motion of each frame (`sensitivity` axis units per canvas unit moved), as a mouse feeds
// "Mouse X" and "Mouse Y"; with no motion they read 0.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/ui/PointerHandlers.h"

namespace iron {

class TouchPad final : public Behaviour, public IPointerDownHandler, public IDragHandler {
 public:
  std::string horizontalAxis = "Mouse X";
  std::string verticalAxis = "Mouse Y";
  float sensitivity = 0.1f;

  void Awake() override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
};

}  // namespace iron
