// Health on "RecieveDamage": on the player's forms it lowers the shared player health; with
// `Enemy` set it is an enemy structure's own health, and the structure explodes into its wreck
// when its bar is empty.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class GameObject;
class Image;

class Healthmanager : public Script {
 public:
  static constexpr float kWreckHeight = 3;

  bool Enemy = false;
  Ref<Image> HealthBar;
  Ref<GameObject> ExplosionParticle;
  Ref<GameObject> destroyBody;
  float MaxHealth = 100;
  float Currenthalth = 100;

  void RecieveDamage(float damage);

  bool Destroyed() const { return destroyed_; }

  const MethodTable& Methods() const override;

 private:
  void Explode();
  bool destroyed_ = false;
};

}  // namespace iron
