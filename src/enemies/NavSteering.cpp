/*
 * Asks for a new path only when the agent has none or the goal has strayed.
 */
#include "enemies/NavSteering.h"

#include "platform/navigation/NavMeshAgent.h"

namespace iron {

bool NavSteering::SteerTo(NavMeshAgent& agent, Vector3 goal) {
  Vector3 off = agent.destination() - goal;
  off.y = 0;
  // A pending path counts, so a request still being computed is not restarted.
  const bool planned = agent.hasPath() || agent.pathPending();
  if (planned && off.SqrMagnitude() <= kRepathDistance * kRepathDistance) return false;
  agent.SetDestination(goal);
  return true;
}

}  // namespace iron
