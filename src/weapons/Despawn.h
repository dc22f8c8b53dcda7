// Sends a pooled object (an impact, a flash) back to pool "VBullet" a while after the pool
// handed it out.
#pragma once

#include "platform/core/Script.h"

namespace iron {

class Despawn : public Script {
 public:
  float Time = 2;

  void OnSpawned();
  const MethodTable& Methods() const override;
};

}  // namespace iron
