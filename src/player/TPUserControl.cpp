#include "player/TPUserControl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/KeyCode.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/packages/TouchInput.h"
#include "platform/render/Camera.h"
#include "platform/services/Debug.h"
#include "weapons/aimNshoot.h"

namespace iron {

void TPUserControl::Start() {
  if (Camera* view = Camera::main()) {
    m_Cam = view->transform();
  } else {
    Debug::LogWarning(kNoCameraWarning);
  }
  m_Character = GetComponent<ThirdPersonCharacter>();
}

void TPUserControl::Update() {
  // A press between two physics steps waits for the next one.
  if (!m_Jump) m_Jump = TouchInput::GetButtonDown("Jump");
}

void TPUserControl::FixedUpdate() {
  ThirdPersonCharacter* character = m_Character.get();
  if (character == nullptr) {
    if (!warned_) {
      Debug::LogWarning("TPUserControl on " + gameObject()->name +
                        ": no ThirdPersonCharacter on the same object; the robot can't move");
    }
    warned_ = true;
    return;
  }
  const float turn = TouchInput::GetAxis("Joystick Move X");
  const float forward = TouchInput::GetAxis("Joystick Move Y");
  const bool crouch = TouchInput::GetKey(KeyCode::C);
  // The robot's own axes: the stick steers the robot, not the view.
  m_Move = forward * transform()->Forward() + turn * transform()->Right();
  m_Move = character->SprintScaled(m_Move, TouchInput::GetButton("Sprint"));
  if (aimNshoot::Aiming()) {
    // In the aim view the robot keeps its heading, which the touch pad turns, and steps the
    // way the stick points.
    character->ResetAnimator();
    character->StrafeMotion(turn, forward);
  } else {
    character->Move(m_Move, crouch, m_Jump);
  }
  m_Jump = false;
}

}  // namespace iron
