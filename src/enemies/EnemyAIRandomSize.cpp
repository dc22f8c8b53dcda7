/*
 * One drawn index, 0 to 2, selects both the scale and the aim point, so the two arrays must stay
 * paired.
 */
#include "enemies/EnemyAIRandomSize.h"

#include "platform/core/Transform.h"
#include "platform/services/Random.h"

namespace iron {

void EnemyAIRandomSize::Start() {
  size = Random::Range(0, kSizes);
  const auto i = static_cast<std::size_t>(size);
  if (scales[i] > 0) transform()->SetLocalScale(Vector3::one() * scales[i]);
  if (Transform* aim = LookAt.get()) aim->SetLocalPosition(aimPoints[i]);
}

}  // namespace iron
