/*
 * Drives one agent: its setup, its senses, its choice of behaviour each frame and its fighting.
 * Setup gathers components, waypoints and a detection sphere, plus a pool of inactive bullets for
 * a shooter. The trigger callbacks pick currentTarget and set the chase, flee and follow flags,
 * which AgentMovements reads on each update to run a single behaviour. Attacks arrive outside that
 * loop: a named event reaches ApplyDamage, which fires or strikes at currentTarget, and other
 * events clear the isAttacking and isStaying flags that hold movement back. Once isAlive is false,
 * triggers, hit frames and damage are ignored.
 */
#include "enemies/AIManager.h"

#include <variant>

#include "enemies/BulletScript.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Debug.h"
#include "platform/ui/Image.h"
#include "player/PlayerHealthManager.h"
#include "weapons/BulletManager.h"

namespace iron {

namespace {

constexpr Name kWalk = "Walk";
constexpr Name kRun = "Run";
constexpr Name kIdle = "Idle";
constexpr Name kGetHit = "GetHit";
constexpr Name kDeath = "Death";
constexpr float kMinimumAcceleration = 8;
constexpr float kExplosionHeight = 3;
// Frozen rotation on every axis and frozen height: the crowd or the waypoints move the agent.
constexpr int kUpright = 116;

enum Warning : std::uint32_t { kNoBar = 1u << 0 };

}  // namespace

void AIManager::Start() {
  SetProperties();
  // A shooter without a bullet template says so once, and strikes nothing.
  if (basicProps.canShoot) SpawnBullets();
}

// The order matters: the mesh agent and the waypoints must be in place before SetDestination picks
// the first goal further down.
void AIManager::SetProperties() {
  GameObject* self = gameObject();
  if (UsesNavMesh() && GetComponent<NavMeshAgent>() == nullptr) self->AddComponent<NavMeshAgent>();
  // This also picks up a mesh agent that came with the object in waypoint mode, so a non-null
  // agent does not prove that the mesh is in use; test UsesNavMesh() or go through MeshAgent().
  if (auto* a = GetComponent<NavMeshAgent>()) {
    agent = a;
    a->stoppingDistance = 0;
    a->speed = basicProps.walkSpeed;
  }
  auto* body = GetComponent<Rigidbody>();
  if (body == nullptr) body = self->AddComponent<Rigidbody>();
  if (GetComponent<Animator>() == nullptr) self->AddComponent<Animator>();
  if (IsWayPointMode() || basicProps.movementType == MovementType::NavmeshWayPoints) {
    if (const GameObject* group = basicProps.waypointsGroup.get()) {
      for (Transform* point : group->transform()->Children()) wayPoins.push_back(point->Position());
    } else {
      Debug::Log("Waypoints are not assigned");
    }
  }
  agentAnimator = GetComponent<Animator>();
  body->SetConstraints(kUpright);
  isAlive = true;

  // The sphere is a child on the ignore-raycast layer, so that rays cast through the scene do not
  // stop at the agent's own detection volume.
  GameObject* sphere = self->scene()->CreateGameObject(kTriggerName, transform());
  sphere->SetLayer(Physics::IgnoreRaycastLayer);
  auto* trigger = sphere->AddComponent<SphereCollider>();
  trigger->SetRadius(detectionProps.targetMaxDetectionRange);
  trigger->SetIsTrigger(true);

  if (basicProps.behaviourType != BehaviourType::Companion) {
    PlayState(kWalk);
    SetDestination();
    if (UsesNavMesh()) StartCoroutine(PositionTracker());
  } else if (basicProps.conpanionTarget) {
    // Set only when a lead is assigned. A companion without one stays idle, since it neither
    // wanders nor has setFollow, and the companion filter in Qualifies does not apply to it.
    basicProps.isCompaion = true;
    PlayState(kWalk);
    setFollow = true;
    currentTarget = basicProps.conpanionTarget;
  } else {
    Debug::Log("Companion target reference not assigned");
    PlayState(kIdle);
  }
  FillBar();
}

// Fills the pool that FireVolley draws on. Copies are made once and kept inactive until fired, so
// spawnBullets caps how many can be in flight at the same time.
void AIManager::SpawnBullets() {
  const WeaponProperties& weapon = basicProps.weaponProperties;
  const GameObject* bullet = weapon.myBullet.get();
  if (bullet == nullptr) {
    Debug::Log("Null Bullet Reference");
    return;
  }
  // The parent object is looked up by name and shared by the agents that use it, while
  // agentBullets lists only the copies this agent made.
  GameObject* pooler = GameObject::Find(kPoolerName);
  if (pooler == nullptr) pooler = gameObject()->scene()->CreateGameObject(kPoolerName);
  for (int i = 0; i < weapon.spawnBullets; ++i) {
    GameObject* copy = Instantiate(bullet, pooler->transform());
    if (copy == nullptr) continue;
    agentBullets.emplace_back(copy);
    if (auto* manager = copy->GetComponent<BulletManager>()) {
      manager->GetValues(transform(), basicProps.agentDamage);
    }
    if (auto* homing = copy->GetComponent<BulletScript>()) homing->pooled = true;
    copy->SetActive(false);
  }
}

// Null means either an index outside the pool or a bullet that has since been removed from the
// scene.
GameObject* AIManager::PooledBullet(int index) const {
  if (index < 0 || index >= PooledBullets()) return nullptr;
  return agentBullets[static_cast<std::size_t>(index)].get();
}

void AIManager::FillBar() {
  Image* bar = basicProps.agentHealtBar.get();
  if (bar == nullptr) {
    WarnOnce(kNoBar, "Agent '" + gameObject()->name + "' has no health bar in the inspector !");
    return;
  }
  // The bar takes a fraction: 45 health gives 0.45. The scale is fixed at 100, not at the health
  // the agent started with.
  bar->SetFillAmount(static_cast<float>(basicProps.agentHealth) / 100.0f);
}

void AIManager::Update() { AgentMovements(); }

// Steps by speed times frame time and stops exactly on the goal: at speed 2 a 0.02 s frame moves
// at most 0.04 units.
void AIManager::MoveTowards(Vector3 goal, float speed) {
  Transform* t = transform();
  t->SetPosition(Vector3::MoveTowards(t->Position(), goal, speed * Time::DeltaTime()));
}

// The branches are in priority order and at most one runs: chase, wander, flee, follow. A living
// non-companion with neither chase nor flee set returns from the wander branch, so the setFollow
// that SetValuesOnTriggerExit leaves on it has no effect.
void AIManager::AgentMovements() {
  // Checked every frame, so a lower acceleration set elsewhere lasts no longer than the next
  // update.
  if (NavMeshAgent* a = agent.get(); a != nullptr && a->acceleration < kMinimumAcceleration) {
    a->acceleration = kMinimumAcceleration;
  }
  using S = AgentProperties::States;
  const BehaviourType kind = basicProps.behaviourType;
  const bool hunter = kind == BehaviourType::Aggresive || kind == BehaviourType::Companion;
  if (setChase && isAlive && hunter) {
    basicProps.currentState = S::Chase;
    Chase();
    // Read after Chase(), so the step goes toward the target as that call left it, and is skipped
    // if there is none.
    GameObject* t = currentTarget.get();
    if (IsWayPointMode() && !isAttacking && t != nullptr) {
      MoveTowards(t->transform()->Position(), basicProps.runSpeed);
    }
    return;
  }
  if (!setChase && !setFlee && isAlive && kind != BehaviourType::Companion) {
    basicProps.currentState = S::Wander;
    Wander();
    if (!IsWayPointMode() || isStaying) return;
    const Animator* anim = agentAnimator.get();
    // The speed follows the animation state now showing on layer 0, which keeps the ground covered
    // in step with the legs.
    const bool running = anim != nullptr && anim->GetCurrentAnimatorStateInfo(0).IsName(kRun);
    MoveTowards(currDestination, running ? basicProps.runSpeed : basicProps.walkSpeed);
    LookTowards(currDestination, *transform());
    // The body turns first, so the point 8 units ahead of it uses the new heading and the turret
    // swings back to face forward.
    if (GameObject* turret = basicProps.weaponProperties.rotateAbleWeapon.get()) {
      LookTowards(transform()->Position() + transform()->Forward() * 8, *turret->transform());
    }
    return;
  }
  if (setFlee && isAlive && (kind == BehaviourType::Aggresive || kind == BehaviourType::Coward)) {
    basicProps.currentState = S::Flee;
    Flee();
    if (IsWayPointMode() && !isStaying) MoveTowards(currDestination, basicProps.runSpeed);
    return;
  }
  if (setFollow) {
    basicProps.currentState = S::Follow;
    Follow();
    GameObject* t = currentTarget.get();
    if (IsWayPointMode() && !stopFollowing && t != nullptr) {
      MoveTowards(t->transform()->Position(), basicProps.runSpeed);
    }
  }
}

// ---- detection ----

bool AIManager::Qualifies(GameObject& candidate) {
  // A companion's shots hurt agents only: it leaves the ground robots to the player.
  if (basicProps.isCompaion && candidate.GetComponentInParent<AIManager>() == nullptr) return false;
  // A waypoint agent has no mesh to be reached over, so only mesh agents ask. The sight cone is
  // tested last, and only when isFOV is on.
  if (UsesNavMesh() && !IsOnNavMesh(candidate)) return false;
  return !detectionProps.isFOV || FieldOFView(candidate);
}

// The mode test is needed besides the null test, because agent can be set in waypoint mode too.
void AIManager::RunTowardTarget() {
  if (!UsesNavMesh()) return;
  if (NavMeshAgent* a = agent.get()) a->speed = basicProps.runSpeed;
}

void AIManager::EnterAsHunter(GameObject& other) {
  // With a fixed target, the collider that entered only has to share its tag; the agent then goes
  // after the fixed object itself, and no lock is taken.
  if (GameObject* fixed = detectionProps.enemyTarget.get()) {
    if (!other.CompareTag(fixed->Tag())) return;
    if (detectionProps.isFOV && !FieldOFView(other)) return;
    distanceAssigned = isStaying = false;
    currentTarget = fixed;
    setChase = true;
    setFlee = false;
    RunTowardTarget();
    if (UsesNavMesh()) currDestination = other.transform()->Position();
    return;
  }
  for (const std::string& tag : detectionProps.enemyTags) {
    if (!other.CompareTag(tag) || other.CompareTag(gameObject()->Tag())) continue;
    if (!Qualifies(other)) return;
    distanceAssigned = isStaying = false;
    setChase = true;
    setFlee = false;
    const bool dynamic = detectionProps.detectionType == DetectionType::Dynamic;
    // FirstDetected keeps the target it locked, while Dynamic moves to each new arrival. If A
    // enters and then B, the first mode still chases A and the second now chases B. The chase
    // flags above are refreshed in both cases.
    if (!dynamic && targetLocked) continue;
    currentTarget = &other;
    if (!dynamic) {
      targetLocked = true;
      PlayState(kRun);
    }
    if (UsesNavMesh()) currDestination = other.transform()->Position();
  }
}

void AIManager::EnterAsCoward(GameObject& other) {
  if (GameObject* fixed = detectionProps.enemyTarget.get()) {
    if (!other.CompareTag(fixed->Tag())) return;
    if (detectionProps.isFOV && !FieldOFView(other)) return;
    distanceAssigned = setChase = false;
    setFlee = true;
    currentTarget = fixed;
    RunTowardTarget();
    return;
  }
  // On entry by tag a coward asks for neither a path nor a clear view, unlike a hunter. The lock
  // keeps it running from the first arrival until the lock is released.
  if (targetLocked) return;
  for (const std::string& tag : detectionProps.enemyTags) {
    if (!other.CompareTag(tag)) continue;
    distanceAssigned = setChase = false;
    targetLocked = setFlee = true;
    currentTarget = &other;
    RunTowardTarget();
    return;
  }
}

void AIManager::OnTriggerEnter(Collider& other) {
  if (!isAlive) return;
  GameObject* o = other.gameObject();
  switch (basicProps.behaviourType) {
    case BehaviourType::Aggresive:
    case BehaviourType::Companion: EnterAsHunter(*o); break;
    case BehaviourType::Coward: EnterAsCoward(*o); break;
    case BehaviourType::Indepandent: break;
  }
}

// Catches what entry turned down: an object that was out of the sight cone or unreachable when it
// came in is taken on a later call, provided nothing is locked. Fixed targets are left to the
// enter and exit callbacks.
void AIManager::OnTriggerStay(Collider& other) {
  const BehaviourType kind = basicProps.behaviourType;
  if (!isAlive || kind == BehaviourType::Indepandent || detectionProps.enemyTarget ||
      detectionProps.enemyTags.empty() || targetLocked) {
    return;
  }
  GameObject* o = other.gameObject();
  for (const std::string& tag : detectionProps.enemyTags) {
    if (!o->CompareTag(tag)) continue;
    if (!Qualifies(*o)) return;
    setChase = kind != BehaviourType::Coward;
    setFlee = !setChase;
    distanceAssigned = false;
    currentTarget = o;
    targetLocked = true;
    RunTowardTarget();
    return;
  }
}

void AIManager::OnTriggerExit(Collider& other) {
  if (!isAlive) return;
  GameObject* o = other.gameObject();
  if (const GameObject* fixed = detectionProps.enemyTarget.get()) {
    if (o->CompareTag(fixed->Tag())) SetValuesOnTriggerExit(*o);
    return;
  }
  if (detectionProps.enemyTags.empty()) return;
  const GameObject* held = currentTarget.get();
  if (held == nullptr || !o->CompareTag(held->Tag())) return;
  const BehaviourType kind = basicProps.behaviourType;
  const bool dynamic = detectionProps.detectionType == DetectionType::Dynamic;
  // A companion lets an enemy go as a hunter does, and falls back in behind its lead.
  const bool hunter = kind == BehaviourType::Aggresive || kind == BehaviourType::Companion;
  // A hunter in Dynamic mode is let through without the lock, because its entry code takes a
  // target without setting one.
  const bool holds = (kind == BehaviourType::Coward && targetLocked) ||
                     (hunter && (dynamic || targetLocked));
  if (holds) SetValuesOnTriggerExit(*o);
}

// Ends an engagement. A mesh hunter halts where it stands if the target cannot be reached;
// otherwise, when not in mid-chase, it walks to the target's present position. A coward on the
// mesh skips this and only has its flags cleared.
void AIManager::SetValuesOnTriggerExit(GameObject& refTarget) {
  NavMeshAgent* a = MeshAgent();
  if (IsWayPointMode()) {
    PlayState(kWalk);
  } else if (basicProps.behaviourType != BehaviourType::Coward && a != nullptr) {
    if (!IsOnNavMesh(refTarget)) {
      currDestination = transform()->Position();
      a->SetDestination(currDestination);
    } else if (!isChasing && currentTarget) {
      currDestination = currentTarget->transform()->Position();
      a->SetDestination(currDestination);
      a->speed = basicProps.walkSpeed;
      PlayState(kWalk);
      a->isStopped = false;
    }
  }
  setChase = setFlee = isAttacking = targetLocked = isStaying = false;
  setFollow = true;
  // This has to come after the walk above, which still needs the lost enemy in currentTarget and
  // would otherwise head for the lead.
  if (basicProps.isCompaion) currentTarget = basicProps.conpanionTarget;
}

// ---- the hit frame and the other animation events ----

void AIManager::ApplyDamage(const MessageArg& arg) {
  // Only a message without an argument counts as the hit frame; one of the same name that carries
  // a value is ignored and cannot set off an attack.
  if (!std::holds_alternative<std::monostate>(arg)) return;
  if (!isAlive) return;
  if (basicProps.canShoot) {
    FireVolley();
  } else {
    Strike();
  }
}

// Hands out bullets in rotation, so the one reused is the one fired longest ago. With 3 bullets
// and bulletIndex at 2, it returns the last and wraps to 0. After one full round without a live
// bullet it gives null.
GameObject* AIManager::NextBullet() {
  const int count = PooledBullets();
  // A bullet something else removed is passed over; the rest are used in turn.
  for (int tries = 0; tries < count; ++tries) {
    if (bulletIndex >= count) bulletIndex = 0;
    GameObject* bullet = agentBullets[static_cast<std::size_t>(bulletIndex)].get();
    ++bulletIndex;
    if (bulletIndex >= count) bulletIndex = 0;
    if (bullet != nullptr) return bullet;
  }
  return nullptr;
}

void AIManager::FireVolley() {
  int live = 0;
  for (const Ref<GameObject>& b : agentBullets) live += b ? 1 : 0;
  // Removed bullets do not count. Below the minimum the whole volley is dropped, muzzle flashes
  // included.
  if (live < kMinimumVolleyPool) return;
  WeaponProperties& weapon = basicProps.weaponProperties;
  for (const Ref<Transform>& point : weapon.bulletPoints) {
    const Transform* muzzle = point.get();
    if (muzzle == nullptr) continue;
    GameObject* bullet = NextBullet();
    if (bullet == nullptr) return;
    bullet->SetActive(true);
    auto* body = bullet->GetComponent<Rigidbody>();
    // A reused bullet may still carry the speed of its last flight, so it is stopped before being
    // moved to the muzzle and launched afresh. Homing is aimed last, from the new position.
    if (body != nullptr) body->SetVelocity(Vector3::zero());
    bullet->transform()->SetPositionAndRotation(muzzle->Position(), muzzle->Rotation());
    if (body != nullptr) body->SetVelocity(muzzle->Forward() * weapon.bulletForce);
    GameObject* t = currentTarget.get();
    if (auto* homing = bullet->GetComponent<BulletScript>(); homing != nullptr && t != nullptr) {
      homing->Aim(*t);
    }
  }
  for (const Ref<ParticleSystem>& flash : weapon.myMuzzles) {
    if (ParticleSystem* p = flash.get()) {
      // Stopping first lets a flash still running from the previous volley start over.
      p->Stop();
      p->Play();
    }
  }
}

void AIManager::Strike() {
  const GameObject* t = currentTarget.get();
  if (t == nullptr) return;
  // The health component may sit on a parent of the object held as target. A target without one
  // there takes nothing from a melee blow.
  if (auto* health = t->GetComponentInParent<PlayerHealthManager>()) {
    health->GetDamage(basicProps.agentDamage);
  }
}

// Until this event arrives, a chasing waypoint agent stands still, since AgentMovements skips its
// step while isAttacking is set.
void AIManager::AfterAttack() { isAttacking = false; }

// Undoes the isStaying that GetDamage set, and also clears isAttacking, so an attack cut short by
// the hit does not leave the agent stuck.
void AIManager::AfterGetHit() { distanceAssigned = isStaying = isAttacking = false; }

void AIManager::AfterIdle() { isStaying = false; }

void AIManager::HideBody() { gameObject()->SetActive(false); }

void AIManager::FinalDeath() { gameObject()->SetActive(false); }

// ---- damage ----

void AIManager::GetDamage(int refDamage, Transform* target) {
  if (!isAlive) return;
  isStaying = true;
  basicProps.agentHealth -= refDamage;
  FillBar();
  StopAgent();
  if (target != nullptr) currentTarget = target->gameObject();
  if (basicProps.agentHealth > 0) {
    PlayState(kGetHit);
    return;
  }
  Die();
}

void AIManager::Die() {
  // Cleared first, so any call that comes back in while the agent is dying finds it dead and Die
  // cannot run twice.
  isAlive = false;
  PlayState(kDeath);
  if (const GameObject* blast = basicProps.explosionParticles.get()) {
    // The blast is created without the agent as its parent, so it goes on playing after the agent
    // is deactivated below.
    GameObject* copy = Instantiate(blast, transform()->Position() + Vector3::up() * kExplosionHeight,
                                   transform()->Rotation());
    if (auto* particle = copy != nullptr ? copy->GetComponent<ParticleSystem>() : nullptr) {
      particle->Play();
    }
  }
  gameObject()->SetActive(false);
}

// Each warning owns one bit of warned_. FillBar runs on every hit, so without this a missing bar
// would be logged each time.
void AIManager::WarnOnce(std::uint32_t bit, const std::string& line) {
  if ((warned_ & bit) != 0) return;
  warned_ |= bit;
  Debug::LogWarning(line);
}

// These strings are what animation events and messages call by, so renaming a method must leave
// its string as it is. "GetDamage" leads to GetDamageMessage, not to the two-argument method. The
// table is built once and linked to the base class's table.
const MethodTable& AIManager::Methods() const {
  static const MethodTable table{{Method<&AIManager::ApplyDamage>("ApplyDamage"),
                                  Method<&AIManager::GetDamageMessage>("GetDamage"),
                                  Method<&AIManager::AfterAttack>("AfterAttack"),
                                  Method<&AIManager::AfterGetHit>("AfterGetHit"),
                                  Method<&AIManager::AfterIdle>("AfterIdle"),
                                  Method<&AIManager::HideBody>("HideBody"),
                                  Method<&AIManager::FinalDeath>("FinalDeath")},
                                 &Script::Methods()};
  return table;
}

}  // namespace iron
