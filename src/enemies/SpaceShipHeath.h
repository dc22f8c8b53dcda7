// SpaceShipHeath: a flying ship's health. Hits from the player's weapons wear it down and show
// on the bar over the ship; the hit that empties it blows the ship up, pays the player the air
// kill once (however many hits land in that frame) and takes the ship off the radar.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class Collider;
class Collision;
class GameObject;
class WorldSpaceBar;

class SpaceShipHeath : public Script {
 public:
  // Replaced at death by the blast the game controller picks.
  Ref<GameObject> ExplosionParticle;
  // Full health, for the bar.
  float MaxHealth = 300;
  float Currenthalth = 300;
  Ref<WorldSpaceBar> bar;

  void RecieveDamage(float damage);
  bool IsDestroyed() const { return destroyed_; }

  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(Collision& collision) override;
  const MethodTable& Methods() const override;

 private:
  void Explode();
  void StayKinematic();
  void WarnOnce(std::uint32_t bit, const std::string& line);

  // The ship is already on its way out: later hits of the same frame change nothing.
  bool destroyed_ = false;
  std::uint32_t warned_ = 0;
};

}  // namespace iron
