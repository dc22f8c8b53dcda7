/*
 * Books the object's return to the pool, `Time` seconds after each hand-out.
 */
#include "weapons/Despawn.h"

#include "platform/packages/ObjectPool.h"

namespace iron {

void Despawn::OnSpawned() { ObjectPool::Despawn(gameObject(), Time); }

const MethodTable& Despawn::Methods() const {
  static const MethodTable table{{Method<&Despawn::OnSpawned>("OnSpawned")}, &Script::Methods()};
  return table;
}

}  // namespace iron
