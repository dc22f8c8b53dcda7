/*
 * Answers the static navigation queries by passing them unchanged to the NavigationSystem of
 * whichever scene is active at the moment of the call, so nothing is kept here between calls and
 * the results follow a change of scene.
 */
#include "platform/navigation/NavMesh.h"

#include "platform/core/SceneManager.h"
#include "platform/navigation/NavigationSystem.h"

namespace iron {

namespace {
NavigationSystem& ActiveNavigation() {
  return SceneManager::GetActiveScene().GetSystem<NavigationSystem>();
}
}  // namespace

bool NavMesh::SamplePosition(Vector3 sourcePosition, NavMeshHit& hit, float maxDistance,
                             int areaMask) {
  return ActiveNavigation().SamplePosition(sourcePosition, hit, maxDistance, areaMask);
}

bool NavMesh::CalculatePath(Vector3 sourcePosition, Vector3 targetPosition, int areaMask,
                            NavMeshPath& path) {
  return ActiveNavigation().CalculatePath(sourcePosition, targetPosition, areaMask, path);
}

}  // namespace iron
