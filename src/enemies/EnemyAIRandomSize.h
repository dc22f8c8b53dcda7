// EnemyAIRandomSize: gives a spawned enemy one of three sizes on its first frame, and moves its
// aim point (what the player's side aims at) to match the size drawn.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class Transform;

class EnemyAIRandomSize : public Script {
 public:
  static constexpr int kSizes = 3;
  // A scale of 0 leaves the enemy at the size it was built.
  static constexpr std::array<float, kSizes> kDefaultScales{0, 0.32f, 0.38f};
  static constexpr std::array<Vector3, kSizes> kDefaultAimPoints{
      Vector3{0.248f, 1.83f, 1.55f}, Vector3{0.248f, 2.19f, 2.19f}, Vector3{0.248f, 2.85f, 1.55f}};

  Ref<Transform> LookAt;
  // Per size class: the uniform scale and the aim point's local position. A model built at
  // another scale than the one these were made for gives its own.
  std::array<float, kSizes> scales = kDefaultScales;
  std::array<Vector3, kSizes> aimPoints = kDefaultAimPoints;

  int Size() const { return size; }

  void Start() override;

 private:
  std::int32_t size = 0;
};

}  // namespace iron
