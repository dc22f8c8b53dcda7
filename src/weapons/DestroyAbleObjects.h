// DestroyAbleObjects: blasts apart an object already built of loose rigid pieces (a pile of
// bricks) on its first frame, pushing each piece once away from this object, and removes it
// shortly after.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class DestroyAbleObjects : public Script {
 public:
  static constexpr float kUpwardsModifier = 5;
  static constexpr float kRemoveAfter = 2.5f;

  float radius = 5;
  float power = 10;
  Ref<GameObject> destroyableObj;

  void Start() override;
  void AddForce_Obj(GameObject* obj);
};

}  // namespace iron
