// FieldOfView: the eyes of a ground enemy. While enabled it looks, every hundredth of a second,
// for colliders on the target layers within a radius and inside a cone around the enemy's
// forward direction, and publishes what it found: one target (with the point shooters aim at)
// or, in list mode, every target not hidden behind an obstacle.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class Collider;
class Transform;

class FieldOfView : public Script {
 public:
  static constexpr float kSearchInterval = 0.01f;

  bool GiveSingleTarget = true;
  float viewRadius = 0;
  float viewAngle = 0;  // full opening of the cone, degrees
  int targetMask = 0;
  int obstacleMask = 0;
  std::vector<Ref<Transform>> visibleTargets;
  Ref<Transform> Target;
  Ref<Transform> LookAt;  // the child of Target tagged "LookAt"

  void OnEnable() override;
  void OnDisable() override;

  // A horizontal direction at `angleInDegrees`, measured from this object's heading unless
  // the angle is already global.
  Vector3 DirFromAngle(float angleInDegrees, bool angleIsGlobal) const;

  // The angle in degrees between `forward` and the way from `origin` to `point`; a point on
  // top of the origin has a bearing of 0.
  static float Bearing(Vector3 origin, Vector3 forward, Vector3 point);
  // Inside the cone: strictly less than half the opening.
  bool InCone(Vector3 point) const;

 private:
  Coroutine FindTargetsWithDelay();
  void FindVisibleTarget();
  void FindVisibleTargets();
  void StartSearch();

  WaitForSeconds Sec{kSearchInterval};
  CoroutineHandle search_;
  // What the last search's sphere overlapped; kept only for its room, emptied after each use.
  std::vector<Collider*> overlaps_;
};

}  // namespace iron
