// Queries of the active scene's navigation mesh: the nearest point of the mesh to a position,
// and the path between two points as a list of corners.
#pragma once

#include <vector>

#include "platform/math/Vector3.h"

namespace iron {

struct NavMeshHit {
  Vector3 position;
  float distance = 0;
  int mask = 0;  // the area bit of the polygon hit
  bool hit = false;
};

enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

struct NavMeshPath {
  NavMeshPathStatus status = NavMeshPathStatus::PathInvalid;
  std::vector<Vector3> corners;
  void ClearCorners() { corners.clear(); }
};

class NavMesh {
 public:
  static constexpr int AllAreas = -1;

  // The nearest point of the mesh within `maxDistance` of `sourcePosition`, on the areas of
  // `areaMask`. False, with `hit` cleared, when there is none.
  static bool SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask);
  // The path from `sourcePosition` to `targetPosition`, each end moved onto the mesh when it
  // lies near it. True for a complete or a partial path (one that ends as near the target as
  // the mesh allows); false, with status PathInvalid and no corners, when either end is off
  // the mesh.
  static bool CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask,
                            NavMeshPath& path);
};

}  // namespace iron
