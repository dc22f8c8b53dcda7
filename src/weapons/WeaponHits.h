// What the player's weapons do to what they strike, shared by the rounds, the beam and the
// rolling attack: damage by message to the thing and its parents ("RecieveDamage" for enemies,
// ships and structures, "GetDamage" for the navigation agents), a traffic car crashed and
// shattered, a wreckable prop shattered, each once however often it is hit.
#pragma once

#include <string_view>

namespace iron {

class GameObject;

struct WeaponHits {
  // Sends the damage up from `struck`; a receiver that removes `struck` ends it.
  static void Hurt(GameObject& struck, float amount);
  // `object` or the nearest of its parents that carries the tag.
  static GameObject* TaggedUpwards(const GameObject* object, std::string_view tag);
  // Crashes and shatters the traffic car `struck` belongs to; false when it belongs to none.
  static bool WreckTrafficCar(GameObject* struck);
  // Shatters the prop `struck` belongs to when it can be shattered.
  static bool WreckProp(GameObject* struck);
};

}  // namespace iron
