// FireBall: the fire the dragon throws and the robot hurls. It flies straight along its own
// facing, or, named "FireThrowing", stays where it is as the volume of a flame breath. What
// enters it burns: objects on `_Mask` take its damage (an agent 100 more through GetDamage)
// and the ball bursts; a traffic car is wrecked; a ship or an enemy takes 100. A spent ball goes
// at the end of the frame, so everything it touched in that step is burnt.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class FireBall : public Script {
 public:
  static constexpr const char* kFlameVolume = "FireThrowing";
  static constexpr int kAgentDamage = 100;
  static constexpr int kTaggedDamage = 100;

  std::int32_t _Mask = 0;
  std::string AttackName;
  int EnemyDamageAmount = 0;
  float MoveSpeed = 0;
  Ref<GameObject> PlasmaParticle;
  bool IsDestroyAble = true;

  bool IsFlameVolume() const { return AttackName == kFlameVolume; }

  void Update() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void BurnMasked(GameObject& struck);
  void WreckTrafficCar(GameObject& struck);
  void HitTagged(GameObject& struck);
  void Remove();

  bool removed_ = false;  // it stops where it is spent
};

}  // namespace iron
