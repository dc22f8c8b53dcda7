/*
 * Passes an agent's orders to the scene's NavigationSystem and reads its state back from the
 * Detour crowd. OnEnable joins the system and OnDisable leaves it; in between, orders go through
 * System() and state queries mostly through CrowdAgent(). Either can be null, and callers then
 * fall back to a neutral answer such as false, zero velocity or the object's own position.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavigationSystem.h"

namespace iron {

NavigationSystem* NavMeshAgent::System() const {
  return gameObject()->scene()->FindSystem<NavigationSystem>();
}

const dtCrowdAgent* NavMeshAgent::CrowdAgent() const {
  const NavigationSystem* system = System();
  return system != nullptr ? system->CrowdAgentOf(*this) : nullptr;
}

void NavMeshAgent::OnEnable() { gameObject()->scene()->GetSystem<NavigationSystem>().Join(*this); }

void NavMeshAgent::OnDisable() {
  if (NavigationSystem* system = System()) system->Leave(*this);
}

bool NavMeshAgent::SetDestination(Vector3 target) {
  NavigationSystem* system = System();
  // A member below zero means the agent is not in the system's list, so an order given before it
  // joins is refused here.
  return system != nullptr && slot_.member >= 0 && system->SetDestination(*this, target);
}

void NavMeshAgent::ResetPath() {
  if (NavigationSystem* system = System()) system->ResetPath(*this);
}

bool NavMeshAgent::Warp(Vector3 position) {
  NavigationSystem* system = System();
  return system != nullptr && system->Warp(*this, position);
}

Vector3 NavMeshAgent::velocity() const {
  const dtCrowdAgent* agent = CrowdAgent();
  return agent != nullptr ? Vector3(agent->vel[0], agent->vel[1], agent->vel[2]) : Vector3::zero();
}

void NavMeshAgent::SetVelocity(Vector3 velocity) {
  if (NavigationSystem* system = System()) system->SetVelocity(*this, velocity);
}

bool NavMeshAgent::hasPath() const {
  const dtCrowdAgent* agent = CrowdAgent();
  return agent != nullptr && slot_.moving && agent->targetState == DT_CROWDAGENT_TARGET_VALID &&
         agent->corridor.getPathCount() > 0;
}

bool NavMeshAgent::pathPending() const {
  const dtCrowdAgent* agent = CrowdAgent();
  return agent != nullptr && slot_.moving && NavigationSystem::IsPending(*agent);
}

NavMeshPathStatus NavMeshAgent::pathStatus() const {
  if (!hasPath()) return NavMeshPathStatus::PathInvalid;
  // hasPath has just found the crowd entry, so the pointer needs no second null check.
  return CrowdAgent()->partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

float NavMeshAgent::remainingDistance() const {
  const NavigationSystem* system = System();
  return system != nullptr ? system->RemainingDistance(*this) : 0.0f;
}

Vector3 NavMeshAgent::steeringTarget() const {
  const dtCrowdAgent* agent = CrowdAgent();
  if (agent == nullptr || !slot_.moving) return transform()->Position();
  // The first corner is the next one to reach; with none, the destination stands in for it.
  if (agent->ncorners > 0) {
    return {agent->cornerVerts[0], agent->cornerVerts[1], agent->cornerVerts[2]};
  }
  return destination_;
}

bool NavMeshAgent::isOnNavMesh() const {
  const dtCrowdAgent* agent = CrowdAgent();
  return agent != nullptr && agent->state != DT_CROWDAGENT_STATE_INVALID;
}

}  // namespace iron
