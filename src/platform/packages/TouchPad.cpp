/*
 * Converts each drag's pixel motion to canvas units and adds it to the axes' deltas, so several
 * drags in one frame sum up.
 */
#include "platform/packages/TouchPad.h"

#include "platform/core/GameObject.h"
#include "platform/packages/TouchInput.h"
#include "platform/ui/RectTransform.h"

namespace iron {

void TouchPad::Awake() {
  TouchInput::RegisterAxis(horizontalAxis);
  TouchInput::RegisterAxis(verticalAxis);
}

// Taking the press keeps it from reaching whatever lies under the pad.
void TouchPad::OnPointerDown(PointerEventData&) {}

void TouchPad::OnDrag(PointerEventData& eventData) {
  const RectTransform* rect = GetComponent<RectTransform>();
  const float scale = rect != nullptr && rect->ScaleFactor() > 0 ? rect->ScaleFactor() : 1.0f;
  // With scale 2 and sensitivity 0.1, 40 pixels are 20 canvas units and add 2 to the axis.
  const Vector2 moved = eventData.delta / scale * sensitivity;
  TouchInput::AddAxisDelta(horizontalAxis, moved.x);
  TouchInput::AddAxisDelta(verticalAxis, moved.y);
}

}  // namespace iron
