// Keeps a scene's ground robots at full strength: each place that has lost its robot (killed,
// or carried off by the storm) gets a fresh one from the stock at the next check, so the
// reference level does the same work from its first minute to its last.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class GameObject;

class EnemyRefill : public Script {
 public:
  std::vector<Ref<GameObject>> stock;  // the robots copied, in turn round the places
  std::vector<Vector3> places;
  float checkEvery = 1;  // seconds

  void Start() override;
  void Update() override;

  int Refills() const { return refills_; }

 private:
  void Fill(std::size_t place);

  std::vector<Ref<GameObject>> live_;
  float sinceCheck_ = 0;
  int refills_ = 0;
};

}  // namespace iron
