// AreaBlast: the robot's area attacks (the super punch's landing blast and the punch's big
// blast). Everything within the radius is visited once per blast, by the object that owns its
// body (a traffic car or a compound prop is one visit however many colliders it has): traffic
// cars crash, wreckable things shatter, the rest take damage, props come loose, and every body
// is thrown outwards.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

namespace iron {

class GameObject;

struct AreaBlast {
  static constexpr int kDamage = 100;
  static constexpr float kUpwardsModifier = 5;

  // Runs the blast at `centre`; returns the traffic cars it crashed, for callers that switch
  // them off later.
  static std::vector<Ref<GameObject>> Explode(Vector3 centre, float radius, float power);
};

}  // namespace iron
