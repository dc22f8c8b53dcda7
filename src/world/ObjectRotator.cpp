/*
 * Keeps a running angle and rewrites the local angles from those saved in Start, replacing just
 * the chosen axis, which turns from rotateDegree and not from its placed angle.
 */
#include "world/ObjectRotator.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace iron {

void ObjectRotator::Start() { OriginalRotate = transform()->LocalEulerAngles(); }

void ObjectRotator::Update() {
  // fmod holds the angle within one turn and keeps its sign: 350 plus 20 gives 10, -350 minus 20
  // gives -10.
  rotateDegree = std::fmod(rotateDegree + RotarSpeed * Time::DeltaTime(), 360.0f);
  Vector3 euler = OriginalRotate;
  switch (RotateAxis) {
    case Axis::X: euler.x = rotateDegree; break;
    case Axis::Y: euler.y = rotateDegree; break;
    case Axis::Z: euler.z = rotateDegree; break;
  }
  transform()->SetLocalEulerAngles(euler);
}

}  // namespace iron
