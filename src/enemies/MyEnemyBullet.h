// MyEnemyBullet: a pooled agent bullet that puts itself back: it switches its object off on
// its first collision, or 4 s after it was fired. It deals no damage of its own.
#pragma once

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class Rigidbody;

class MyEnemyBullet : public Script {
 public:
  static constexpr float kLifetime = 4;

  std::int32_t giveDamage = 0;

  void Start() override;
  void OnEnable() override;
  void OnCollisionEnter(Collision& collision) override;

 private:
  Coroutine SwitchOffLater();

  Ref<Rigidbody> rb;
  CoroutineHandle timer_;
};

}  // namespace iron
