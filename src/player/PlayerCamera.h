// The animal form's camera rig: it trails the body tagged "Player" with a quick critically
// damped follow and turns, more slowly, to the head's rotation.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class Transform;

class PlayerCamera : public Script {
 public:
  static constexpr float kFollowSmoothTime = 0.05f;
  static constexpr float kTurnRate = 2;

  Ref<Transform> head;

  void Awake() override;
  void LateUpdate() override;

  Transform* PlayerBody() const { return PlayerBody_.get(); }

 private:
  Ref<Transform> PlayerBody_;
  Vector3 dempVector;
  bool warned_ = false;
};

}  // namespace iron
