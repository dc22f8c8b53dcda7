// DragonFlight: flies the player's dragon on the moving keys and stick: forward and back along
// its heading, turning left and right (the look pad and the mouse turn it too), climbing on
// "Jump" and diving on key C, faster while "Sprint" is held. It keeps its height when nothing
// is pressed, never climbs past `ceiling` and leans its model into turns and climbs. At the
// start it lifts off by itself to `takeoffHeight` above where it stood (unless told to dive).
// While the body is kinematic (the breath holds it in the air) it does nothing.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class Animator;
class Rigidbody;
class Transform;

class DragonFlight : public Script {
 public:
  float speed = 16;        // metres per second at full stick
  float sprintSpeed = 28;
  float turnSpeed = 100;   // degrees per second at full stick
  float lookTurn = 6;      // degrees per unit of "Mouse X"
  float climbSpeed = 9;
  float acceleration = 14; // metres per second, per second
  float ceiling = 60;      // highest it climbs (world height)
  float wingBeatLift = 8;  // what one strong wing beat adds upward, m/s
  float takeoffHeight = 6;
  Ref<Transform> model;    // the part that leans; the body stays level
  Ref<Animator> anim;      // told "Forward" (0..1) for the wings' pace

  void Start() override;
  void FixedUpdate() override;

  // A strong beat of the wings (the jump clip's event): a surge upward.
  void WingBeat();

  const MethodTable& Methods() const override;

 private:
  Rigidbody* Body();
  void Lean(float turn, float climb, float dt);

  float Climb();

  float yaw_ = 0;
  float takeoffTo_ = 0;
  bool takingOff_ = true;
  bool takeoffSet_ = false;
  float bank_ = 0;
  float pitch_ = 0;
  bool warned_ = false;
};

}  // namespace iron
