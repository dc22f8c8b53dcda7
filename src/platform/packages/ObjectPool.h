// ObjectPool: named pools of reusable objects, so bullets, impacts and effects that come and go
// many times a second are switched on and off instead of made and destroyed. A pool holds one
// or more templates; Spawn hands out an idle copy (making one when none is idle) and tells it
// "OnSpawned" by name; Despawn takes it back, now or after a delay, telling it "OnDespawned".
// Pools belong to the active scene and end with it.
#pragma once

#include <string_view>

#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace iron {

class GameObject;
class Transform;

class ObjectPool {
 public:
  // Adds `templ` to the pool of that name (made when missing) with `preload` idle copies made
  // at once. Adding the same template again only makes more copies.
  static void AddPool(std::string_view name, Ref<GameObject> templ, int preload = 0);
  static bool HasPool(std::string_view name);

  // A copy of the pool's first template at the pose, active, told "OnSpawned"; nullptr and a
  // log line for a pool that does not exist.
  static GameObject* Spawn(std::string_view name, Vector3 position, Quaternion rotation);
  // A copy of `templ` from the named pool, which takes the template on when it lacks it.
  static GameObject* Spawn(std::string_view name, const GameObject* templ, Vector3 position,
                           Quaternion rotation, Transform* parent = nullptr);

  // Takes a spawned copy back: told "OnDespawned", switched off and kept for the next Spawn.
  // With a delay (game time) it goes back then, unless it was taken back and handed out again
  // meanwhile. An object no pool handed out is destroyed instead, with a log line.
  static void Despawn(GameObject* object, float delay = 0);

  // True while `object` is a pool's copy that is handed out.
  static bool IsSpawned(const GameObject* object);
  // Copies of the named pool that are idle, waiting to be handed out.
  static int IdleCount(std::string_view name);
};

}  // namespace iron
