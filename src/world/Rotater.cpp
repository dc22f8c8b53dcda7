/*
 * Pushes rotX through SetRotX on every update, overriding pitch changes made in between.
 */
#include "world/Rotater.h"

namespace iron {

void Rotater::Update() {
  if (TestRotation* target = rotatee.get()) target->SetRotX(rotX);
}

}  // namespace iron
