// What the form weapons do to what they strike, shared by the rounds and the beam: a traffic
// car is crashed and shattered, a wreckable prop shattered, each once however often it is hit.
#pragma once

#include <string_view>

namespace iron {

class GameObject;

struct WeaponHits {
  // `object` or the nearest of its parents that carries the tag.
  static GameObject* TaggedUpwards(const GameObject* object, std::string_view tag);
  // Crashes and shatters the traffic car `struck` belongs to; false when it belongs to none.
  static bool WreckTrafficCar(GameObject* struck);
  // Shatters the prop `struck` belongs to when it can be shattered.
  static bool WreckProp(GameObject* struck);
};

}  // namespace iron
