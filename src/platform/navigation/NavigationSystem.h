// NavigationSystem: a scene's navigation mesh, its queries and its crowd of agents. The mesh
// is built from the scene's NavMeshSource objects and any geometry code adds, on the scene's
// first frame or at the first query before it; the crowd moves the enabled NavMeshAgents in
// the frame's animation step, after the animators.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/FrameSystem.h"
#include "platform/core/Ref.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshGeometry.h"
#include "platform/navigation/NavMeshQuery.h"

class dtCrowd;
struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace iron {

class NavMeshAgent;
class Scene;

class NavigationSystem final : public FrameSystem {
 public:
  explicit NavigationSystem(Scene& scene);
  ~NavigationSystem() override;
  NavigationSystem(const NavigationSystem&) = delete;
  NavigationSystem& operator=(const NavigationSystem&) = delete;

  int Order() const override { return 10; }
  void FrameStart() override { EnsureBuilt(); }
  void AnimationStep() override;

  // Read when the mesh is built.
  NavMeshBuildSettings settings;
  // Geometry added by code rather than by NavMeshSource objects.
  NavMeshGeometry& ExtraGeometry() { return extra_; }

  // Builds the mesh unless it is built already.
  void EnsureBuilt();
  // Builds the mesh again from the scene as it is now; agents stay where they are and keep
  // their destinations.
  void Rebuild();
  bool IsBuilt() const { return crowd_ != nullptr; }
  const NavMeshBuildReport& LastBuild() const { return report_; }

  bool SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance, int areaMask);
  bool CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path);

  // Agents in the crowd now.
  int AgentsOnMesh() const;
  // The library's own objects, for tools and comparisons.
  const dtNavMesh* DetourMesh() const { return mesh_.get(); }
  dtCrowd* DetourCrowd() { return crowd_.get(); }

 private:
  friend class NavMeshAgent;
  struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const;
  };

  // Called by the agents.
  void Join(NavMeshAgent& agent);
  void Leave(NavMeshAgent& agent);
  bool SetDestination(NavMeshAgent& agent, Vector3 target);
  void ResetPath(NavMeshAgent& agent);
  bool Warp(NavMeshAgent& agent, Vector3 position);
  void SetVelocity(NavMeshAgent& agent, Vector3 velocity);
  const dtCrowdAgent* CrowdAgentOf(const NavMeshAgent& agent) const;
  // The crowd is still searching for the agent's path.
  static bool IsPending(const dtCrowdAgent& agent);
  float RemainingDistance(const NavMeshAgent& agent) const;

  void Build();
  void GatherSources(NavMeshGeometry& out) const;
  bool MakeCrowd();
  bool Place(NavMeshAgent& agent, Vector3 position);
  void Unplace(NavMeshAgent& agent);
  // A move of the agent's transform by other code: the agent goes there, path and all.
  void FollowTransform(NavMeshAgent& agent);
  void SyncParameters(NavMeshAgent& agent);
  void ApplyCrowdMove(NavMeshAgent& agent, float dt);
  dtCrowdAgentParams ParametersFor(NavMeshAgent& agent, float maxSpeed);
  float SpeedLimit(const NavMeshAgent& agent, const dtCrowdAgent& crowdAgent) const;
  int FilterFor(int areaMask);

  Scene& scene_;
  NavMeshGeometry extra_;
  NavMeshBuildSettings built_;  // the settings the current mesh was made with
  NavMeshBuildReport report_;
  NavMeshPtr mesh_;
  mutable NavMeshQuery query_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::vector<Ref<NavMeshAgent>> members_;  // enabled agents, on the mesh or waiting for it
  std::vector<Ref<NavMeshAgent>> slots_;    // by crowd index
  std::vector<int> filterMasks_;            // by crowd query filter
  bool attempted_ = false;
  bool warnedFilters_ = false;
  bool warnedFull_ = false;
  mutable std::vector<Vector3> scratch_;
};

}  // namespace iron
