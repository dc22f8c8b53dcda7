/*
 * Awake looks the body up once by tag, and LateUpdate eases the rig towards that body's position
 * and the head's rotation, or warns once and holds still if either is missing.
 */
#include "player/PlayerCamera.h"

#include "core/Tags.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/services/Debug.h"

namespace iron {

void PlayerCamera::Awake() {
  if (GameObject* player = GameObject::FindWithTag(Tags::playerTag)) {
    PlayerBody_ = player->transform();
  }
}

void PlayerCamera::LateUpdate() {
  Transform* body = PlayerBody_.get();
  if (body == nullptr || !head) {
    if (!warned_) {
      Debug::LogWarning("PlayerCamera on " + gameObject()->name + ": " +
                        (body == nullptr ? "no object tagged \"Player\"" : "no head") +
                        " to follow; the camera stays where it is");
      warned_ = true;
    }
    return;
  }
  const float dt = Time::DeltaTime();
  // dempVector carries the damping's velocity from frame to frame, so nothing else should reset it
  // mid-follow.
  transform()->SetPosition(Vector3::SmoothDamp(transform()->Position(), body->Position(),
                                               dempVector, kFollowSmoothTime, dt));
  // At 0.02 s a frame the factor is 2 * 0.02 = 0.04, so 4% of the remaining turn is made.
  transform()->SetRotation(
      Quaternion::Slerp(transform()->Rotation(), head->Rotation(), kTurnRate * dt));
}

}  // namespace iron
