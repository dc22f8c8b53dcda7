/*
 * Feeds four configured vectors, two in world axes and two in the body's, to the rigid body on
 * each fixed step.
 */
#include "platform/packages/ConstantForce.h"

#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"

namespace iron {

void ConstantForce::FixedUpdate() {
  Rigidbody* body = GetComponent<Rigidbody>();
  if (body == nullptr) {
    if (!warnedNoBody_) {
      Debug::LogWarning("ConstantForce on '" + gameObject()->name + "' has no Rigidbody to push");
      warnedNoBody_ = true;
    }
    return;
  }
  // All four are checked before any is applied, so one bad vector holds back the rest.
  for (Vector3 v : {force, relativeForce, torque, relativeTorque}) {
    if (v.IsFinite()) continue;
    if (!warnedValue_) {
      Debug::LogWarning("ConstantForce on '" + gameObject()->name + "': value " + Text(v) +
                        " is not a number, not applied");
      warnedValue_ = true;
    }
    return;
  }
  // Good values re-arm this warning, while the one for a missing body stays spent.
  warnedValue_ = false;
  if (force != Vector3::zero()) body->AddForce(force);
  if (relativeForce != Vector3::zero()) body->AddRelativeForce(relativeForce);
  if (torque != Vector3::zero()) body->AddTorque(torque);
  if (relativeTorque != Vector3::zero()) body->AddRelativeTorque(relativeTorque);
}

}  // namespace iron
