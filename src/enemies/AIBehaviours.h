// AIBehaviours: the movement behaviours of a navigation agent, configured by plain setting
// records: wander between random points or waypoints, chase a target and attack it, flee from
// it, follow a companion's lead. The agent's controller (AIManager) picks one each frame from
// the behaviour flags; an agent moves through its NavMeshAgent, or in waypoint mode by moving
// its own transform, and eases its heading toward what it looks at with a limited pitch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"
#include "platform/navigation/NavMesh.h"

namespace iron {

class Animator;
class GameObject;
class Image;
class NavMeshAgent;
class ParticleSystem;
class Transform;

// What a shooting agent fires and from where.
struct WeaponProperties {
  Ref<GameObject> myBullet;  // template of one pooled bullet
  std::vector<Ref<ParticleSystem>> myMuzzles;
  std::vector<Ref<ParticleSystem>> hitEffects;
  std::vector<Ref<Transform>> bulletPoints;  // the muzzles, one bullet each per volley
  std::vector<Ref<Transform>> shellPoints;
  std::int32_t spawnBullets = 0;  // the size of the agent's bullet pool
  float bulletForce = 0;          // launch speed
  Ref<Animator> gunAnimator;
  Ref<GameObject> rotateAbleWeapon;  // a turret aimed apart from the body
};

struct AgentProperties {
  enum class MovementType : std::int32_t { Navmesh = 0, NavmeshWayPoints = 1, WayPoints = 2 };
  enum class States : std::int32_t { None = 0, Wander = 1, Flee = 2, Chase = 3, Follow = 4 };
  enum class BehaviourType : std::int32_t { Aggresive = 0, Coward = 1, Companion = 2, Indepandent = 3 };

  static constexpr const char* kAggresiveInfo =
      "Agent with Aggresive behaviour would attack any target comes in his radius";
  static constexpr const char* kCowardInfo =
      "Agent with Coward Behaviour would instantly flee form any target comes in his radius";
  static constexpr const char* kCompanionInfo =
      "Agent with Companion Behaviour would follow the player and attack along with player to "
      "enemies";
  static constexpr const char* kIndepandentInfo =
      "Agent with Indepandent Behaviour overrides target detection and would only wander freely";

  std::string agentName = "Agent";
  std::int32_t agentLevel = 1;
  std::int32_t agentHealth = 100;  // 100 fills the bar
  Ref<Image> agentHealtBar;
  std::int32_t agentDamage = 10;  // one melee hit, or one bullet
  float walkSpeed = 1;
  float runSpeed = 2;
  float wanderDistance = 10;
  float stopDistance = 1;
  float attackDistance = 4;
  float yawAngle = 15;  // the largest pitch, up or down, the agent turns to
  MovementType movementType = MovementType::Navmesh;
  Ref<GameObject> waypointsGroup;  // its children, in order, are the waypoints
  bool canStay = false;
  bool canShoot = false;
  Ref<GameObject> explosionParticles;
  WeaponProperties weaponProperties;
  BehaviourType behaviourType = BehaviourType::Aggresive;
  std::string information = kAggresiveInfo;
  Ref<GameObject> conpanionTarget;
  States currentState = States::None;
  bool isCompaion = false;
  bool isWayPoint = false;

  // Keep the derived fields in step with an edited movement or behaviour type.
  void MovementTypeChanged();
  void BehaviourInfoChanged();
};

struct EnemyDetectionProperties {
  enum class DetectionType : std::int32_t { FirstDetected = 0, Dynamic = 1 };

  std::vector<std::string> enemyTags;
  // A fixed target: when set, only objects with its tag count.
  Ref<GameObject> enemyTarget;
  DetectionType detectionType = DetectionType::FirstDetected;
  float targetMinDetectionRange = 13;
  float targetMaxDetectionRange = 15;  // the detection sphere and the sight ray
  float targetChaseDistance = 20;
  float fleeDistance = 40;
  bool chaseEnemy = false;  // false: attack from where it stands
  bool isFOV = false;
  float fovAngle = 0;  // full opening of the sight cone, degrees
};

class AIBehaviours : public Script {
 public:
  using MovementType = AgentProperties::MovementType;
  using BehaviourType = AgentProperties::BehaviourType;
  using DetectionType = EnemyDetectionProperties::DetectionType;

  AgentProperties basicProps;
  EnemyDetectionProperties detectionProps;

  bool setsWander = false;
  bool setChase = false;
  bool setFlee = false;
  bool setFollow = false;

  // A new point to go to: a random mesh point near the agent, or a random waypoint.
  void SetDestination();
  // The nearest mesh point within `distanceToRun`, or `position` itself when there is none.
  Vector3 SamplePosition(Vector3 position, float distanceToRun);
  void Chase();
  void Flee();
  void Wander();
  void Follow();

  // For the scene's display and for tests.
  GameObject* CurrentTarget() const { return currentTarget.get(); }
  Vector3 CurrentDestination() const { return currDestination; }
  bool IsAlive() const { return isAlive; }
  bool IsAttacking() const { return isAttacking; }
  bool IsStaying() const { return isStaying; }
  bool IsTargetLocked() const { return targetLocked; }
  const std::vector<Vector3>& WayPoints() const { return wayPoins; }

 protected:
  // Seconds a reachability answer stands for a target that has not moved, and how far either
  // end may move before the path is asked for again.
  static constexpr float kReachableFor = 0.5f;
  static constexpr float kReachableSlack = 1.0f;

  bool IsWayPointMode() const { return basicProps.movementType == MovementType::WayPoints; }
  bool UsesNavMesh() const { return !IsWayPointMode(); }
  // The mesh agent, or null in waypoint mode (which never commands it).
  NavMeshAgent* MeshAgent() const;
  void StopAgent();
  void MoveAgent(float speed);
  // Sends the agent to `goal` unless it is already on its way there.
  void SteerTo(Vector3 goal, float speed);
  void PlayState(Name state);
  bool IsTargetTag(const GameObject& object) const;

  void SetAcceleration();
  void LookTowards(Vector3 lookPosition, Transform& _Target);
  Coroutine PositionTracker();
  bool FieldOFView(const GameObject& target);
  bool IsOnNavMesh(const GameObject& refObject);

  Ref<NavMeshAgent> agent;
  Ref<GameObject> currentTarget;
  bool distanceAssigned = false;
  bool isStaying = false;
  bool isAlive = false;
  bool isAttacking = false;
  bool targetLocked = false;
  bool inSight = false;
  bool isChasing = false;
  bool isReachable = false;
  bool stopFollowing = false;
  Vector3 prevDestination;
  Vector3 currDestination;
  Ref<Animator> agentAnimator;
  std::vector<Vector3> wayPoins;
  NavMeshPath navMeshPath;

 private:
  void SetFleeDistance();
  static Vector3 ProjectPointOnPlane(Vector3 planeNormal, Vector3 planePoint, Vector3 point);
  // Drops the target it was running to; a companion goes back to its lead.
  void DropTarget();

  float checkingDelay = 3;
  float maxAngle = 15;
  float damping = 10;
  float stoppingDelta = 0.2f;
  NavMeshHit NavMeshHitInfo;

  // The last reachability answer, so a chase does not plan a path every frame.
  struct Reach {
    Ref<GameObject> target;
    Vector3 from, to;
    double at = -1;
    bool result = false;
  } reach_;
};

}  // namespace iron
