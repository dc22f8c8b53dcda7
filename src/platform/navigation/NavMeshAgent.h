// NavMeshAgent: walks its object over the scene's navigation mesh to a destination, turning
// toward where it goes and steering around the other agents. The scene's navigation system
// moves it after the frame's scheduled calls; moving its transform from other code places
// it there.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavMesh.h"

struct dtCrowdAgent;

namespace iron {

class NavigationSystem;

class NavMeshAgent : public Behaviour {
 public:
  // Read every frame, so a change takes effect on the next one.
  float speed = 3.5f;           // metres per second
  float angularSpeed = 120.0f;  // degrees per second
  float acceleration = 8.0f;    // metres per second squared, speeding up and braking
  float stoppingDistance = 0;   // brakes to a stop this far before the destination
  float radius = 0.5f;          // for avoidance between agents
  float height = 2.0f;
  int areaMask = NavMesh::AllAreas;
  // Brakes to a halt and holds there, keeping the path; clearing it walks on.
  bool isStopped = false;

  // Sends the agent to the nearest mesh point to `target`. False, and the agent stays where
  // it is without a path, when the target is off the mesh or the agent is not on it.
  bool SetDestination(Vector3 target);
  Vector3 destination() const { return destination_; }
  void ResetPath();
  // Moves the agent at once to the nearest mesh point to `position`, without a path.
  bool Warp(Vector3 position);

  Vector3 velocity() const;
  // Zero stops the agent at once; any other value is where it heads from this frame on.
  void SetVelocity(Vector3 velocity);
  bool hasPath() const;
  bool pathPending() const;
  NavMeshPathStatus pathStatus() const;
  // Along the path to the destination; 0 without a path, infinite while it is computed.
  float remainingDistance() const;
  // The corner the agent is heading for now.
  Vector3 steeringTarget() const;
  bool isOnNavMesh() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;

  // The agent's place in the crowd: native state a copy must not inherit.
  struct CrowdSlot {
    int index = -1;   // crowd agent, -1 while off the mesh
    int member = -1;  // place in the system's list of enabled agents
    Vector3 written;  // where the system last put the transform
    bool moving = false;
    bool warnedOffMesh = false;
    bool warnedBadTarget = false;
    // What the crowd was last told, so unchanged settings cost nothing per frame.
    float appliedSpeed = -1, appliedAcceleration = -1, appliedRadius = -1, appliedHeight = -1;
    int appliedMask = 0;
    CrowdSlot() = default;
    CrowdSlot(const CrowdSlot&) {}
    CrowdSlot& operator=(const CrowdSlot&) { return *this; }
  } slot_;
  Vector3 destination_;

  NavigationSystem* System() const;
  // This agent's crowd entry, or null while it is off the mesh.
  const dtCrowdAgent* CrowdAgent() const;
};

}  // namespace iron
