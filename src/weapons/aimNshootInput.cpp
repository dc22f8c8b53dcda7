/*
 * Looks up the controller once at start, then on each update copies the touch state into its
 * _inputs through AssignValue, leaving the controller to act on it.
 */
#include "weapons/aimNshootInput.h"

#include "platform/core/GameObject.h"
#include "platform/packages/TouchInput.h"
#include "platform/services/Debug.h"
#include "weapons/aimNshoot.h"

namespace iron {

void aimNshootInput::Start() {
  controller_ = GetComponent<aimNshoot>();
  if (!controller_) {
    Debug::LogError("GameObject " + gameObject()->name +
                    " doesn't contain aimNshoot script while aimNshootInput has a requirement");
  }
}

void aimNshootInput::Update() {
  aimNshoot* controller = controller_.get();
  // A missing controller was already logged in Start, so the frame is skipped silently.
  if (controller == nullptr) return;
  controller->_inputs.AssignValue(TouchInput::GetButtonDown("Zoom"), TouchInput::GetButtonDown("Fire"),
                                  TouchInput::GetAxis("Mouse X"), TouchInput::GetAxis("Mouse Y"));
}

}  // namespace iron
