/*
 * Builds a scene's navigation mesh, answers point and path queries on it, and moves the registered
 * agents with a Detour crowd. Join registers an agent, Place gives it a crowd slot and Unplace
 * takes it away; a member without a slot waits. A frame first carries outside moves and changed
 * settings into the crowd, then steps it, then writes positions and headings back. slot_.written
 * holds the transform position last seen or set here, which tells moves by other code from the
 * crowd's own. The crowd works on the mesh, so it is made after it and dropped before it.
 */
#include "platform/navigation/NavigationSystem.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

// A frame longer than this moves agents as if it were this long: a hitch must not make the
// crowd jump corridors, where this version of the library is fragile.
constexpr float kMaxCrowdStep = 0.1f;
// A transform this far (squared) from where the crowd put it was moved by other code.
constexpr float kMovedSquared = 1e-6f;
// Below this speed an agent keeps its heading rather than turning to where it drifts.
constexpr float kTurnSpeed = 0.1f;
// The one avoidance preset in use: MakeCrowd tunes it and ParametersFor assigns it to the agents.
constexpr int kAvoidanceQuality = 0;

struct Point {
  float v[3];
  explicit Point(Vector3 p) : v{p.x, p.y, p.z} {}
};

Vector3 ToVector(const float* p) { return {p[0], p[1], p[2]}; }

// Replaces NaN, infinities and values below the minimum: Usable(-2, 8) gives 8, while Usable(0, 8)
// gives 0, since the minimum itself passes.
float Usable(float value, float fallback, float minimum = 0) {
  return std::isfinite(value) && value >= minimum ? value : fallback;
}

std::string Milliseconds(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", ms);
  return text;
}

}  // namespace

// True from a target request until the crowd's updates have settled its path. Until then the
// corridor does not lead to the target, so its length says nothing.
bool NavigationSystem::IsPending(const dtCrowdAgent& agent) {
  return agent.targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
         agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         agent.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

void NavigationSystem::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

NavigationSystem::NavigationSystem(Scene& scene) : scene_(scene) {}

NavigationSystem::~NavigationSystem() = default;

// ---- building ----

void NavigationSystem::EnsureBuilt() {
  // Tests the attempt, not the result, so a failed build is not repeated by each query and frame.
  if (!attempted_) Build();
}

void NavigationSystem::Rebuild() {
  // The crowd goes with the old mesh; the agents keep their destinations for the new one.
  for (const auto& ref : members_) {
    // The slots vanish with the crowd, so only the index is cleared. Unplace would clear moving
    // too, and Build could not tell which agents to send on.
    if (NavMeshAgent* agent = ref.get()) agent->slot_.index = -1;
  }
  crowd_.reset();
  mesh_.reset();
  Build();
}

void NavigationSystem::GatherSources(NavMeshGeometry& out) const {
  NavMeshSource::CollectFrom(scene_, out);
  out.Append(extra_);
}

// Mesh, query and crowd stand or fall together: when one step fails all three are dropped, so a
// crowd that exists implies a query that is ready.
void NavigationSystem::Build() {
  // Set before the work, because SetDestination below calls EnsureBuilt, which would otherwise
  // start a second build inside this one.
  attempted_ = true;
  NavMeshGeometry geometry;
  GatherSources(geometry);
  built_ = SanitizedSettings(settings);
  mesh_ = NavMeshBuilder::Build(geometry, built_, report_);
  // The order matters: query and crowd both need the mesh, and the chain stops at the first
  // failure.
  if (!mesh_ || !query_.Init(mesh_.get()) || !MakeCrowd()) {
    crowd_.reset();
    query_.Reset();
    mesh_.reset();
    Debug::LogError("Navigation mesh of scene '" + scene_.Name() + "' could not be built");
    return;
  }
  Debug::Log("Navigation mesh of scene '" + scene_.Name() + "' built in " +
             Milliseconds(report_.milliseconds) + " ms: " + std::to_string(report_.tiles) +
             " tiles, " + std::to_string(report_.polygons) + " polygons");
  if (!geometry.HasWalkable()) {
    Debug::LogWarning("Nothing in scene '" + scene_.Name() +
                      "' is marked as walkable ground: agents have no mesh to walk on");
  }
  // Agents enabled before the mesh existed, or carried over a rebuild, take their places.
  for (const auto& ref : members_) {
    NavMeshAgent* agent = ref.get();
    if (agent == nullptr) continue;
    const bool wasMoving = agent->slot_.moving;
    // The destination is projected again rather than reused, since polygon references of an old
    // mesh mean nothing in the new one.
    if (Place(*agent, agent->transform()->Position()) && wasMoving) {
      SetDestination(*agent, agent->destination_);
    }
  }
}

bool NavigationSystem::MakeCrowd() {
  crowd_.reset(dtAllocCrowd());
  // The crowd sizes its neighbour grid and its placement search by this largest radius; a built
  // radius of 0.5 gives 1.
  const float maxRadius = built_.agentRadius * 2;
  if (!crowd_ || !crowd_->init(built_.maxAgents, maxRadius, mesh_.get())) {
    crowd_.reset();
    return false;
  }
  // The preset is copied, changed in four fields and handed back, so its other values stay as the
  // library set them.
  dtObstacleAvoidanceParams avoidance = *crowd_->getObstacleAvoidanceParams(kAvoidanceQuality);
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 7;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 3;
  crowd_->setObstacleAvoidanceParams(kAvoidanceQuality, &avoidance);
  // slots_ is indexed like the crowd's agents, and filterMasks_ like its filters. Filter 0 is all
  // areas, which FilterFor falls back on when the filters run out.
  slots_.assign(static_cast<std::size_t>(built_.maxAgents), {});
  filterMasks_.assign(1, NavMesh::AllAreas);
  *crowd_->getEditableFilter(0) = NavMeshQuery::FilterFor(NavMesh::AllAreas);
  return true;
}

// ---- queries ----

bool NavigationSystem::SamplePosition(Vector3 position, NavMeshHit& hit, float maxDistance,
                                      int areaMask) {
  // Cleared first, so a failed call leaves no earlier hit behind.
  hit = {};
  if (!position.IsFinite() || std::isnan(maxDistance)) {
    Debug::LogWarning(
        "NavMesh.SamplePosition was given a position or distance that is not a number");
    return false;
  }
  EnsureBuilt();
  NavMeshQuery::Nearest nearest;
  if (!query_.NearestPoint(position, maxDistance, areaMask, nearest)) return false;
  hit.position = nearest.point;
  hit.distance = nearest.distance;
  // A mask is a bit, not the area's number: area 3 gives 8.
  hit.mask = 1 << nearest.area;
  hit.hit = true;
  return true;
}

// A partial path returns true as well; path.status tells it from a complete one. Without a built
// mesh the status stays PathInvalid.
bool NavigationSystem::CalculatePath(Vector3 from, Vector3 to, int areaMask, NavMeshPath& path) {
  path.corners.clear();
  path.status = NavMeshPathStatus::PathInvalid;
  if (!from.IsFinite() || !to.IsFinite()) {
    Debug::LogWarning("NavMesh.CalculatePath was given an end that is not a number");
    return false;
  }
  EnsureBuilt();
  path.status = query_.FindPath(from, to, areaMask, built_.snapDistance, path.corners);
  return path.status != NavMeshPathStatus::PathInvalid;
}

// Counts occupied crowd slots, not members, so agents waiting off the mesh are left out.
int NavigationSystem::AgentsOnMesh() const {
  return static_cast<int>(std::count_if(
      slots_.begin(), slots_.end(), [](const Ref<NavMeshAgent>& s) { return s.get() != nullptr; }));
}

// ---- agents joining and leaving ----

void NavigationSystem::Join(NavMeshAgent& agent) {
  // An index of 0 or more means the agent is already registered, so a second Join changes nothing.
  if (agent.slot_.member >= 0) return;
  agent.slot_.member = static_cast<int>(members_.size());
  members_.emplace_back(&agent);
  agent.slot_.written = agent.transform()->Position();
  agent.destination_ = agent.slot_.written;
  // Without a mesh the agent is only listed, and Build places it later.
  if (IsBuilt()) Place(agent, agent.slot_.written);
}

// Removes in constant time by moving the last member into the gap and telling it its new index.
// When member 1 of 0 to 3 leaves, member 3 becomes member 1 and the list shrinks to three; order
// is not kept.
void NavigationSystem::Leave(NavMeshAgent& agent) {
  const int member = agent.slot_.member;
  if (member < 0) return;
  Unplace(agent);
  const std::size_t last = members_.size() - 1;
  if (static_cast<std::size_t>(member) != last) {
    members_[static_cast<std::size_t>(member)] = members_[last];
    if (NavMeshAgent* moved = members_[static_cast<std::size_t>(member)].get()) {
      moved->slot_.member = member;
    }
  }
  members_.pop_back();
  agent.slot_.member = -1;
}

// Finds or sets up the crowd filter for an area mask; agents with equal masks share one. A filter
// is not given back when its agents leave: the list starts over only with a new crowd. The crowd
// must exist.
int NavigationSystem::FilterFor(int areaMask) {
  for (std::size_t i = 0; i < filterMasks_.size(); ++i) {
    if (filterMasks_[i] == areaMask) return static_cast<int>(i);
  }
  if (filterMasks_.size() >= static_cast<std::size_t>(DT_CROWD_MAX_QUERY_FILTER_TYPE)) {
    if (!warnedFilters_) {
      Debug::LogWarning("More than " + std::to_string(DT_CROWD_MAX_QUERY_FILTER_TYPE) +
                        " different agent area masks in scene '" + scene_.Name() +
                        "': the rest walk on all areas");
      warnedFilters_ = true;
    }
    return 0;
  }
  const int slot = static_cast<int>(filterMasks_.size());
  filterMasks_.push_back(areaMask);
  *crowd_->getEditableFilter(slot) = NavMeshQuery::FilterFor(areaMask);
  return slot;
}

// Builds the crowd's parameters and notes in the slot what was applied. SyncParameters compares
// against these notes, so fallbacks and minimums must be the same in both places, or an agent
// would be updated again each frame. The speed is passed in because it may be a braking limit
// below agent.speed.
dtCrowdAgentParams NavigationSystem::ParametersFor(NavMeshAgent& agent, float maxSpeed) {
  auto& slot = agent.slot_;
  slot.appliedSpeed = maxSpeed;
  slot.appliedAcceleration = Usable(agent.acceleration, 8.0f);
  slot.appliedRadius = Usable(agent.radius, built_.agentRadius, 0.01f);
  slot.appliedHeight = Usable(agent.height, built_.agentHeight, 0.01f);
  // The mask asked for is noted even when FilterFor falls back to filter 0, so the comparison
  // still finds it unchanged.
  slot.appliedMask = agent.areaMask;
  dtCrowdAgentParams params{};
  params.radius = slot.appliedRadius;
  params.height = slot.appliedHeight;
  params.maxAcceleration = slot.appliedAcceleration;
  params.maxSpeed = maxSpeed;
  // Both ranges grow with the agent: a radius of 0.5 looks for neighbours within 6 and for
  // shortcuts within 15.
  params.collisionQueryRange = params.radius * 12.0f;
  params.pathOptimizationRange = params.radius * 30.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                       DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  params.obstacleAvoidanceType = kAvoidanceQuality;
  params.queryFilterType = static_cast<unsigned char>(FilterFor(agent.areaMask));
  params.userData = &agent;
  return params;
}

// Takes a crowd slot at the mesh point nearest to position and moves the transform there. On
// failure the agent stays a member without a slot. An agent that still holds a slot must go
// through Unplace first, or the old slot would stay taken.
bool NavigationSystem::Place(NavMeshAgent& agent, Vector3 position) {
  auto& slot = agent.slot_;
  // Noted even if placing fails: FollowTransform then tries again only once the transform has
  // moved, not on every frame.
  slot.written = agent.transform()->Position();
  if (!crowd_) return false;
  NavMeshQuery::Nearest nearest;
  // The crowd only snaps within a few radii of the mesh: the point is projected first, so the
  // agent lands where the mesh is nearest, or not at all.
  if (!query_.NearestPoint(position, built_.snapDistance, agent.areaMask, nearest)) {
    if (!slot.warnedOffMesh) {
      Debug::LogWarning("NavMeshAgent on '" + agent.name() +
                        "' is not on the navigation mesh; it waits until it is warped onto it");
      slot.warnedOffMesh = true;
    }
    return false;
  }
  const Point at(nearest.point);
  const dtCrowdAgentParams params = ParametersFor(agent, Usable(agent.speed, 0));
  const int index = crowd_->addAgent(at.v, &params);
  if (index < 0) {
    if (!warnedFull_) {
      Debug::LogWarning("The navigation crowd of scene '" + scene_.Name() + "' is full (" +
                        std::to_string(built_.maxAgents) + " agents): '" + agent.name() +
                        "' stays off the mesh");
      warnedFull_ = true;
    }
    return false;
  }
  slots_[static_cast<std::size_t>(index)] = Ref<NavMeshAgent>(&agent);
  slot.index = index;
  // Once back on the mesh, the agent may be warned about again when it next fails to find a place.
  slot.warnedOffMesh = false;
  agent.transform()->SetPosition(nearest.point);
  // Read back from the transform, so the next comparison uses the value the transform really
  // reports.
  slot.written = agent.transform()->Position();
  return true;
}

// Also accepts an agent without a slot. It clears moving but keeps destination_, so a caller that
// wants to resume the walk must read moving beforehand.
void NavigationSystem::Unplace(NavMeshAgent& agent) {
  auto& slot = agent.slot_;
  slot.moving = false;
  if (slot.index < 0 || !crowd_) {
    slot.index = -1;
    return;
  }
  crowd_->removeAgent(slot.index);
  // The crowd keeps its slots' memory; nothing there may point at a component any more.
  crowd_->getEditableAgent(slot.index)->params.userData = nullptr;
  slots_[static_cast<std::size_t>(slot.index)].Reset();
  slot.index = -1;
}

// The gate to the crowd's data: null unless the agent has an index, the crowd exists, the slot is
// held by this very agent and the crowd has it active. The check against slots_ keeps a stale
// index from reaching another agent.
const dtCrowdAgent* NavigationSystem::CrowdAgentOf(const NavMeshAgent& agent) const {
  const int index = agent.slot_.index;
  if (index < 0 || !crowd_ || slots_[static_cast<std::size_t>(index)].get() != &agent) {
    return nullptr;
  }
  const dtCrowdAgent* crowdAgent = crowd_->getAgent(index);
  return crowdAgent != nullptr && crowdAgent->active ? crowdAgent : nullptr;
}

// ---- commands ----

bool NavigationSystem::SetDestination(NavMeshAgent& agent, Vector3 target) {
  auto& slot = agent.slot_;
  if (!target.IsFinite()) {
    if (!slot.warnedBadTarget) {
      Debug::LogWarning("NavMeshAgent on '" + agent.name() +
                        "' was sent to a point that is not a number");
      slot.warnedBadTarget = true;
    }
    return false;
  }
  EnsureBuilt();
  // An agent off the mesh gets false, and the target is not remembered for later.
  if (CrowdAgentOf(agent) == nullptr) return false;
  NavMeshQuery::Nearest nearest;
  if (!query_.NearestPoint(target, built_.snapDistance, agent.areaMask, nearest)) {
    // A target with no mesh near it also ends the current walk, so the agent does not carry on to
    // its old destination.
    ResetPath(agent);
    return false;
  }
  const Point at(nearest.point);
  // This only files the request; the path is found during crowd updates, and IsPending covers the
  // time between.
  if (!crowd_->requestMoveTarget(slot.index, nearest.polygon, at.v)) return false;
  // The projected point is kept, not the one asked for, so it can differ from target by up to
  // snapDistance.
  agent.destination_ = nearest.point;
  slot.moving = true;
  return true;
}

// Ends the walk but keeps the slot and destination_. With moving off, SpeedLimit gives 0 and the
// next SyncParameters passes that on.
void NavigationSystem::ResetPath(NavMeshAgent& agent) {
  agent.slot_.moving = false;
  if (CrowdAgentOf(agent) != nullptr) crowd_->resetMoveTarget(agent.slot_.index);
}

bool NavigationSystem::Warp(NavMeshAgent& agent, Vector3 position) {
  if (!position.IsFinite()) {
    Debug::LogWarning("NavMeshAgent on '" + agent.name() +
                      "' was warped to a point that is not a number");
    return false;
  }
  if (agent.slot_.member < 0) return false;
  EnsureBuilt();
  // The crowd must never have an agent's position written: a warp is a fresh agent.
  Unplace(agent);
  // Unplace has cleared moving, so a warp ends any walk. If no place is found, the transform stays
  // where it was but the old slot is already gone.
  if (!Place(agent, position)) return false;
  agent.destination_ = agent.slot_.written;
  return true;
}

// Sets the actual, the avoidance-adjusted and the desired velocity alike, so the crowd holds no
// older value that disagrees. A non-finite velocity, or an agent without a slot, is ignored.
void NavigationSystem::SetVelocity(NavMeshAgent& agent, Vector3 velocity) {
  if (!velocity.IsFinite() || CrowdAgentOf(agent) == nullptr) return;
  dtCrowdAgent* crowdAgent = crowd_->getEditableAgent(agent.slot_.index);
  const Point v(velocity);
  dtVcopy(crowdAgent->vel, v.v);
  dtVcopy(crowdAgent->nvel, v.v);
  dtVcopy(crowdAgent->dvel, v.v);
}

float NavigationSystem::RemainingDistance(const NavMeshAgent& agent) const {
  const dtCrowdAgent* crowdAgent = CrowdAgentOf(agent);
  if (crowdAgent == nullptr || !agent.slot_.moving) return 0;
  // Infinity rather than 0, so that a caller waiting for a small distance does not take a fresh
  // request for an arrival.
  if (IsPending(*crowdAgent)) return INFINITY;
  if (crowdAgent->targetState != DT_CROWDAGENT_TARGET_VALID) return 0;
  return query_.CorridorLength(crowdAgent->corridor, scratch_);
}

// ---- the frame ----

void NavigationSystem::FollowTransform(NavMeshAgent& agent) {
  const Vector3 now = agent.transform()->Position();
  // The limit of 1e-6 is squared, so moves of up to about 0.001 units pass as rounding.
  if ((now - agent.slot_.written).SqrMagnitude() <= kMovedSquared) return;
  // Must be read before Unplace clears it. Unlike a warp, a move by other code resumes the walk
  // from the new place.
  const bool wasMoving = agent.slot_.moving;
  Unplace(agent);
  if (Place(agent, now) && wasMoving) SetDestination(agent, agent.destination_);
}

// The speed the crowd may use now: 0 when stopped or without a walk, otherwise the agent's own
// speed, lowered on the approach when it has a stopping distance.
float NavigationSystem::SpeedLimit(const NavMeshAgent& agent,
                                   const dtCrowdAgent& crowdAgent) const {
  const float speed = Usable(agent.speed, 0);
  if (agent.isStopped || !agent.slot_.moving) return 0;
  const float stoppingDistance = Usable(agent.stoppingDistance, 0);
  const int corners = crowdAgent.ncorners;
  // Arriving at the destination itself, the crowd's own slowing down is enough.
  if (stoppingDistance <= 0 || crowdAgent.targetState != DT_CROWDAGENT_TARGET_VALID ||
      corners == 0 || (crowdAgent.cornerFlags[corners - 1] & DT_STRAIGHTPATH_END) == 0) {
    return speed;
  }
  // The end is in sight: brake so as to stop at the stopping distance.
  float remaining = 0;
  // Adds up the way from the agent through the crowd's known corners. The end flag tested above
  // means the last corner is the target, so the sum is the whole remaining way.
  const float* from = crowdAgent.npos;
  for (int i = 0; i < corners; ++i) {
    remaining += dtVdist(from, &crowdAgent.cornerVerts[i * 3]);
    from = &crowdAgent.cornerVerts[i * 3];
  }
  const float toGo = remaining - stoppingDistance;
  if (toGo <= 0) return 0;
  // From v * v = 2 * a * d, the highest speed that can still brake to 0 within toGo. With
  // acceleration 8, 1 unit left allows 4 and 0.25 allows 2, so an agent with speed 3.5 starts
  // braking at about 0.77.
  return std::min(speed, std::sqrt(2.0f * Usable(agent.acceleration, 8.0f) * toGo));
}

// Passes settings on only when one has changed. It needs the corners of the last crowd update,
// through SpeedLimit, to work out the current speed.
void NavigationSystem::SyncParameters(NavMeshAgent& agent) {
  const dtCrowdAgent* crowdAgent = CrowdAgentOf(agent);
  if (crowdAgent == nullptr) return;
  const auto& slot = agent.slot_;
  const float limit = SpeedLimit(agent, *crowdAgent);
  // The speed has a tolerance because braking recalculates it from frame to frame; the other
  // values are compared exactly with what was applied.
  const bool same = std::fabs(limit - slot.appliedSpeed) < 1e-3f &&
                    slot.appliedAcceleration == Usable(agent.acceleration, 8.0f) &&
                    slot.appliedRadius == Usable(agent.radius, built_.agentRadius, 0.01f) &&
                    slot.appliedHeight == Usable(agent.height, built_.agentHeight, 0.01f) &&
                    slot.appliedMask == agent.areaMask;
  if (same) return;
  const dtCrowdAgentParams params = ParametersFor(agent, limit);
  crowd_->updateAgentParameters(slot.index, &params);
}

void NavigationSystem::ApplyCrowdMove(NavMeshAgent& agent, float dt) {
  const dtCrowdAgent* crowdAgent = CrowdAgentOf(agent);
  if (crowdAgent == nullptr) return;
  Transform* transform = agent.transform();
  const Vector3 position = ToVector(crowdAgent->npos);
  const Vector3 velocity = ToVector(crowdAgent->vel);
  if (!position.IsFinite() || !velocity.IsFinite()) {
    // Never hand the game a broken position: start the agent afresh where it last was.
    Unplace(agent);
    Place(agent, agent.slot_.written);
    return;
  }
  transform->SetPosition(position);
  // The vertical part is dropped so that a slope does not tilt the agent.
  const Vector3 heading(velocity.x, 0, velocity.z);
  if (heading.SqrMagnitude() > kTurnSpeed * kTurnSpeed && agent.angularSpeed > 0) {
    const Quaternion goal = Quaternion::LookRotation(heading);
    // A quaternion and its negative are the same rotation, so the test below takes the absolute
    // value of the dot product.
    const Quaternion now = transform->Rotation();
    // Walking straight on, the heading is already right: most agents most frames.
    if (std::fabs(Quaternion::Dot(now, goal)) < 1 - 1e-7f) {
      // Turns by at most angularSpeed * dt: a speed of 120 over 0.05 seconds allows 6.
      transform->SetRotation(
          Quaternion::RotateTowards(now, goal, Usable(agent.angularSpeed, 0) * dt));
    }
  }
  // Noted after the move, so FollowTransform does not take the crowd's own step for one made by
  // other code.
  agent.slot_.written = transform->Position();
}

void NavigationSystem::AnimationStep() {
  EnsureBuilt();
  if (!crowd_) return;
  const float dt = std::clamp(Time::DeltaTime(), 0.0f, kMaxCrowdStep);
  // Runs for the whole list before the crowd steps. FollowTransform comes first because it may
  // give the agent a new slot, which SyncParameters then has to work on.
  for (std::size_t i = 0; i < members_.size(); ++i) {
    NavMeshAgent* agent = members_[i].get();
    if (agent == nullptr) continue;
    FollowTransform(*agent);
    SyncParameters(*agent);
  }
  // When no time has passed, outside moves and settings have still gone in, but the crowd is not
  // stepped and transforms are not written back.
  if (dt <= 0) return;
  crowd_->update(dt, nullptr);
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (NavMeshAgent* agent = members_[i].get()) ApplyCrowdMove(*agent, dt);
  }
}

}  // namespace iron
