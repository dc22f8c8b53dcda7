/*
 * Moves an enemy or companion through wandering, chasing, fleeing and following, and answers
 * whether a target can be seen or reached. The steps share currentTarget, currDestination and a
 * set of flags: a step picks a destination, passes it to the agent and plays the matching
 * animation. Agent access goes through MeshAgent, so without a nav mesh the same steps still
 * update flags, facing and animation. Some flags, such as isAttacking, are set here but not
 * cleared by the step that sets them.
 */
#include "enemies/AIBehaviours.h"

#include <cmath>

#include "enemies/NavSteering.h"
#include "enemies/RandomPick.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Random.h"

namespace iron {

namespace {

constexpr Name kWalk = "Walk";
constexpr Name kRun = "Run";
constexpr Name kIdle = "Idle";
constexpr Name kAttack = "Attack";
// The sight ray runs at chest height, so it never grazes the street it stands on.
constexpr float kEyeHeight = 1.0f;
constexpr float kStuckDistance = 1.0f;

}  // namespace

void AgentProperties::MovementTypeChanged() { isWayPoint = movementType != MovementType::Navmesh; }

// Must run after behaviourType changes. Each case assigns isCompaion, so switching away from
// Companion clears it again.
void AgentProperties::BehaviourInfoChanged() {
  switch (behaviourType) {
    case BehaviourType::Aggresive: information = kAggresiveInfo, isCompaion = false; break;
    case BehaviourType::Coward: information = kCowardInfo, isCompaion = false; break;
    case BehaviourType::Companion: information = kCompanionInfo, isCompaion = true; break;
    case BehaviourType::Indepandent: information = kIndepandentInfo, isCompaion = false; break;
  }
}

// Folds two questions into one null test: whether this agent uses the mesh, and whether the agent
// component is still there.
NavMeshAgent* AIBehaviours::MeshAgent() const { return UsesNavMesh() ? agent.get() : nullptr; }

void AIBehaviours::StopAgent() {
  NavMeshAgent* a = MeshAgent();
  if (a == nullptr) return;
  a->SetVelocity(Vector3::zero());
  a->isStopped = true;
}

void AIBehaviours::MoveAgent(float speed) {
  NavMeshAgent* a = MeshAgent();
  if (a == nullptr) return;
  a->speed = speed;
  a->isStopped = false;
}

void AIBehaviours::SteerTo(Vector3 goal, float speed) {
  NavMeshAgent* a = MeshAgent();
  if (a == nullptr) return;
  MoveAgent(speed);
  NavSteering::SteerTo(*a, goal);
}

void AIBehaviours::PlayState(Name state) {
  if (Animator* anim = agentAnimator.get()) anim->Play(state);
}

// A fixed target is matched by its tag, not by identity, so another object with the same tag
// passes too; enemyTags counts only when no fixed target is set.
bool AIBehaviours::IsTargetTag(const GameObject& object) const {
  if (const GameObject* fixed = detectionProps.enemyTarget.get()) return object.CompareTag(fixed->Tag());
  for (const std::string& tag : detectionProps.enemyTags) {
    if (object.CompareTag(tag)) return true;
  }
  return false;
}

void AIBehaviours::SetDestination() {
  if (wayPoins.empty()) {
    const Vector3 probe =
        transform()->Position() + Random::insideUnitSphere() * basicProps.wanderDistance;
    NavMeshHit hit;
    // Nowhere on the mesh near the probe: the agent keeps the point it had rather than
    // setting off for the world's origin.
    if (!NavMesh::SamplePosition(probe, hit, basicProps.wanderDistance, NavMesh::AllAreas)) return;
    currDestination = hit.position;
  } else {
    currDestination = RandomPick::From(wayPoins);
  }
  if (NavMeshAgent* a = MeshAgent()) {
    a->speed = basicProps.walkSpeed;
    a->SetDestination(currDestination);
  }
}

Vector3 AIBehaviours::SamplePosition(Vector3 position, float distanceToRun) {
  NavMeshHit hit;
  return NavMesh::SamplePosition(position, hit, distanceToRun, NavMesh::AllAreas) ? hit.position
                                                                                  : position;
}

void AIBehaviours::Wander() {
  const float arrive = basicProps.stopDistance + stoppingDelta;
  // Wander does not clear isStaying itself: a resting agent stays put until DropTarget, a failed
  // IsOnNavMesh or other code resets the flag.
  if (isStaying || Vector3::Distance(transform()->Position(), currDestination) > arrive) return;
  if (basicProps.canStay && Random::Range(1, 3) == 1) {
    StopAgent();
    isStaying = true;
    PlayState(kIdle);
    return;
  }
  // Lifts the stop left by an earlier rest; SetDestination sets speed and goal but leaves
  // isStopped alone.
  MoveAgent(basicProps.walkSpeed);
  SetDestination();
  PlayState(kWalk);
}

void AIBehaviours::DropTarget() {
  setChase = isStaying = targetLocked = false;
  // Taken before the target is cleared, so the agent heads for the place where it last knew the
  // target to be.
  if (GameObject* t = currentTarget.get()) currDestination = t->transform()->Position();
  currentTarget = nullptr;
  if (basicProps.isCompaion) {
    // A companion falls back to the one it accompanies, and Follow then runs towards
    // currentTarget.
    currentTarget = basicProps.conpanionTarget;
    setFollow = true;
  } else if (isChasing) {
    isChasing = false;
  } else {
    PlayState(kWalk);
  }
}

void AIBehaviours::Chase() {
  GameObject* t = currentTarget.get();
  if (t != nullptr) {
    const Vector3 at = t->transform()->Position();
    if (GameObject* turret = basicProps.weaponProperties.rotateAbleWeapon.get()) {
      // Level with the turret: a barrel aimed at the target's feet would shoot the street.
      Transform* gun = turret->transform();
      const Vector3 level{at.x, gun->Position().y, at.z};
      // With the target straight above or below the turret the levelled point coincides with it
      // and gives no direction to look in.
      if ((level - gun->Position()).SqrMagnitude() > 1e-6f) gun->LookAt(level);
    } else {
      LookTowards(at - Vector3::up(), *transform());
    }
  }
  // A target that left play, or that this agent does not hunt, is let go once the blow that
  // is under way has landed.
  if (t == nullptr || !t->ActiveInHierarchy() || !IsTargetTag(*t)) {
    if (!isAttacking) DropTarget();
    return;
  }
  // An agent that does not chase attacks from where it stands, whatever the distance.
  if (!detectionProps.chaseEnemy) {
    if (isAttacking) return;
    StopAgent();
    PlayState(kAttack);
    isAttacking = true;
    return;
  }
  const Vector3 goal = t->transform()->Position();
  const float d = Vector3::Distance(transform()->Position(), goal);
  // With attackDistance 2 and stoppingDelta 0.5 the blow starts at 2.5 units or nearer.
  // isAttacking then keeps later calls from restarting the animation.
  if (d <= basicProps.attackDistance + stoppingDelta) {
    isChasing = false;
    if (isAttacking) return;
    PlayState(kAttack);
    isAttacking = true;
    if (UsesNavMesh() && IsOnNavMesh(*t)) StopAgent();
    return;
  }
  if (isAttacking) return;
  isChasing = true;
  if (UsesNavMesh()) {
    MoveAgent(basicProps.runSpeed);
    // A target the mesh can't reach is not run after; the agent walks to a fresh destination
    // instead, which replaces the run speed set just above.
    if (!IsOnNavMesh(*t)) {
      MoveAgent(basicProps.walkSpeed);
      SetDestination();
      PlayState(kWalk);
      return;
    }
    currDestination = goal;
    SteerTo(goal, basicProps.runSpeed);
  }
  PlayState(kRun);
}

// Runs from point to point. The first call picks a point and starts the run; on arrival another is
// picked, and clearing distanceAssigned makes the next call begin a new leg with a new
// prevDestination.
void AIBehaviours::Flee() {
  GameObject* t = currentTarget.get();
  if (t == nullptr || !t->ActiveInHierarchy()) {
    currentTarget = nullptr;
    setFlee = false;
    return;
  }
  if (!distanceAssigned) {
    SetFleeDistance();
    prevDestination = currDestination;
    distanceAssigned = true;
    PlayState(kRun);
    if (NavMeshAgent* a = MeshAgent()) {
      MoveAgent(basicProps.runSpeed);
      a->SetDestination(currDestination);
    }
  }
  if (Vector3::Distance(transform()->Position(), currDestination) <=
      basicProps.stopDistance + stoppingDelta) {
    SetFleeDistance();
    // Cornered: running on would end where it stands, so it wanders off instead.
    if ((currDestination - prevDestination).SqrMagnitude() < 1e-10f) {
      SetDestination();
      prevDestination = currDestination;
    } else {
      distanceAssigned = false;
    }
    if (NavMeshAgent* a = MeshAgent()) {
      MoveAgent(basicProps.runSpeed);
      a->SetDestination(currDestination);
    }
  }
  LookTowards(currDestination, *transform());
}

void AIBehaviours::SetFleeDistance() {
  const GameObject* t = currentTarget.get();
  if (t == nullptr) return;
  const Vector3 away = transform()->Position() - t->transform()->Position();
  // Standing exactly on the target gives no direction away from it, so the present heading is
  // kept.
  if (away.SqrMagnitude() > 1e-8f) {
    Quaternion look = Quaternion::LookRotation(away);
    look.x = 0;
    // Clearing x breaks the quaternion's unit length, so it is normalised before use.
    transform()->SetRotation(look.Normalized());
  }
  const float run = detectionProps.fleeDistance;
  const Vector3 probe = transform()->Position() + transform()->Forward() * run;
  NavMeshHit hit;
  // The search radius equals the run length: with fleeDistance 10 the probe lies 10 units ahead
  // and mesh within 10 units of it will do. Near a wall that can be the spot the agent already
  // stands on, which is the case Flee checks for.
  if (NavMesh::SamplePosition(probe, hit, run, NavMesh::AllAreas)) {
    currDestination = hit.position;
  } else {
    SetDestination();
  }
}

void AIBehaviours::Follow() {
  GameObject* t = currentTarget.get();
  if (t != nullptr) LookTowards(t->transform()->Position(), *transform());
  const GameObject* lead = basicProps.conpanionTarget.get();
  // The agent moves only while its lead is active, though the goal it runs to is currentTarget.
  if (lead == nullptr || !lead->ActiveInHierarchy() || t == nullptr) return;
  const Vector3 goal = t->transform()->Position();
  if (Vector3::Distance(transform()->Position(), goal) <= basicProps.stopDistance + stoppingDelta) {
    stopFollowing = true;
    PlayState(kIdle);
    StopAgent();
    return;
  }
  stopFollowing = false;
  SteerTo(goal, basicProps.runSpeed);
  PlayState(kRun);
}

// With the up vector as normal this replaces the point's height by the plane's: (3, 5, 4) on a
// plane through (0, 1, 0) becomes (3, 1, 4). A normal of almost no length returns the point
// unchanged.
Vector3 AIBehaviours::ProjectPointOnPlane(Vector3 planeNormal, Vector3 planePoint, Vector3 point) {
  const float length = planeNormal.Magnitude();
  const Vector3 n = length > 0.00001f ? planeNormal / length : Vector3::zero();
  return point - n * Vector3::Dot(planeNormal, point - planePoint);
}

// Turns _Target part of the way towards a point, with the pitch held within yawAngle degrees.
// Direction and limit are measured from this agent's position, even when _Target is another
// transform.
void AIBehaviours::LookTowards(Vector3 lookPosition, Transform& _Target) {
  const Vector3 p = transform()->Position();
  const Vector3 flat = ProjectPointOnPlane(Vector3::up(), p, lookPosition);
  const float h = Vector3::Distance(p, flat);
  float dy = lookPosition.y - p.y;
  const float pitch = std::atan2(dy, h) * Mathf::Rad2Deg;
  if (std::fabs(pitch) > basicProps.yawAngle) {
    // Seen from the origin, (3, 5, 4) is 5 away on the flat and 5 up, a pitch of 45 degrees. With
    // yawAngle 30 the rise is cut to 5 * tan(30), about 2.89, and the sign keeps a downward look
    // downward.
    dy = h * std::tan(basicProps.yawAngle * Mathf::Deg2Rad) * (pitch < 0 ? -1.0f : 1.0f);
  }
  const Vector3 way{lookPosition.x - p.x, dy, lookPosition.z - p.z};
  if (way.SqrMagnitude() < 1e-8f) return;
  const Quaternion wanted = Quaternion::LookRotation(way);
  // The share turned depends on the frame time: 0.02 s with damping 5 covers a tenth of the
  // remaining angle, so the turn slows as it nears its goal.
  _Target.SetRotation(Quaternion::Slerp(_Target.Rotation(), wanted, Time::DeltaTime() * damping));
}

bool AIBehaviours::FieldOFView(const GameObject& target) {
  const Vector3 eye = transform()->Position() + Vector3::up() * kEyeHeight;
  const Vector3 to = target.transform()->Position() + Vector3::up() * kEyeHeight - eye;
  // fovAngle is the full cone, so 90 sees less than 45 degrees to either side. Testing it first
  // spares the ray for targets outside it.
  if (Vector3::Angle(transform()->Forward(), to) >= detectionProps.fovAngle / 2) return false;
  RaycastHit hit;
  if (!Physics::Raycast(eye, to, hit, detectionProps.targetMaxDetectionRange)) return false;
  const Collider* collider = hit.collider.get();
  if (collider == nullptr) return false;
  const Rigidbody* body = hit.rigidbody.get();
  // The hit collider may sit on a child object; it still counts when its rigidbody belongs to the
  // target.
  return collider->gameObject() == &target || (body != nullptr && body->gameObject() == &target);
}

// Not a plain query: a negative answer also resets the pursuit flags. The path result is reused
// while it is recent, concerns the same target and neither end has moved by kReachableSlack, as
// calculating a path on each call would be costly.
bool AIBehaviours::IsOnNavMesh(const GameObject& refObject) {
  const Vector3 from = transform()->Position();
  const Vector3 to = refObject.transform()->Position();
  const double now = Time::TimeAsDouble();
  Reach& r = reach_;
  const bool fresh = r.target.get() == &refObject && now - r.at < kReachableFor &&
                     (r.from - from).SqrMagnitude() < kReachableSlack * kReachableSlack &&
                     (r.to - to).SqrMagnitude() < kReachableSlack * kReachableSlack;
  if (!fresh) {
    r = {Ref<GameObject>(const_cast<GameObject*>(&refObject)), from, to, now,
         NavMesh::CalculatePath(from, to, NavMesh::AllAreas, navMeshPath)};
  }
  isReachable = r.result;
  if (r.result) return true;
  // Runs for a remembered failure too, and also drops an isAttacking that Chase has only just set.
  setChase = isStaying = isAttacking = targetLocked = false;
  return false;
}

void AIBehaviours::SetAcceleration() {
  NavMeshAgent* a = MeshAgent();
  if (a == nullptr || !a->hasPath()) return;
  const Vector3 way = a->steeringTarget() - transform()->Position();
  // Grows with the turn still to make: 30 degrees off the path with angularSpeed 120 gives 3600.
  a->acceleration = Vector3::Angle(transform()->Forward(), way) * a->angularSpeed;
}

// Watches for an agent that moved no more than kStuckDistance during one checkingDelay and sends
// it elsewhere. The loop ends for good once isAlive is false, so an agent brought back to life
// needs it started again.
Coroutine AIBehaviours::PositionTracker() {
  while (isAlive) {
    const Vector3 was = transform()->Position();
    co_await WaitForSeconds{checkingDelay};
    // The agent may have died during the wait, and must not be set walking then.
    if (!isAlive) break;
    const bool stuck = Vector3::Distance(was, transform()->Position()) <= kStuckDistance;
    // Standing still is expected while resting, and a chase picks its own goals, so neither counts
    // as stuck.
    if (stuck && !isStaying && !setChase) {
      SetDestination();
      PlayState(kWalk);
      MoveAgent(basicProps.walkSpeed);
    }
  }
}

}  // namespace iron
