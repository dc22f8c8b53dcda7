// The robot form's input: the touch-input layer's move stick walks the robot along its own
// facing through the third-person character on the same object, "Sprint" runs, "Jump" jumps
// and C crouches.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class ThirdPersonCharacter;
class Transform;

class TPUserControl : public Script {
 public:
  static constexpr const char* kNoCameraWarning =
      "Warning: no main camera found. Third person character needs a Camera tagged "
      "\"MainCamera\", for camera-relative controls.";

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  Vector3 Move() const { return m_Move; }
  bool JumpRequested() const { return m_Jump; }

 private:
  Ref<ThirdPersonCharacter> m_Character;
  Ref<Transform> m_Cam;
  Vector3 m_Move;
  bool m_Jump = false;
  bool warned_ = false;
};

}  // namespace iron
