/*
 * Runs a ground enemy as a state machine inside one coroutine. UpdateEnum calls the method for
 * AttackState, waits and looks again; those methods pick the next state through UpdateState, where
 * the StateConditions list may redirect the request. The usual path is Idle, Rampage, Patrol,
 * Chase, Attack and back to Chase, led by the target that View reports. RecieveDamage works
 * outside the loop and calls Dead itself when Health runs out. The special attack ends the loop by
 * clearing isStarted, and StopFireThrow starts it again.
 */
#include "enemies/BaseBehaviour.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "enemies/AIHitBoxDamage.h"
#include "enemies/FieldOfView.h"
#include "enemies/NavSteering.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/ConstantForce.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/Pack.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Debug.h"
#include "platform/services/Random.h"
#include "platform/ui/Image.h"
#include "platform/ui/Tween.h"
#include "player/Handler.h"

namespace iron {

namespace {

constexpr Name kAttackNumber = "AttackNumber";
constexpr Name kAttackEnter = "AttackEnter";
constexpr Name kAttackExit = "AttackExit";
constexpr Name kMeleeAttack = "MeleeAttack";
constexpr Name kMeleeAttackExit = "MeleeAttackExit";
constexpr Name kWalk = "Walk";
constexpr Name kPunch = "Punch";
constexpr Name kKick = "Kick";
constexpr Name kHitStateName = "Hit";
constexpr Name kSpecialAttack = "SpecialAttack";
constexpr Name kResetAnimator = "ResetAnimator";
constexpr Name kStopFireThrow = "StopFireThrow";
// Indexed by AnimationNameAttack, so the order must follow that enum: ClipName 2 means Attack3.
constexpr Name kAttackStates[] = {"Attack1", "Attack2", "Attack3"};
constexpr float kHealthBarTween = 0.25f;
constexpr float kDropHeight = 3;

// Problems an enemy reports once each.
enum Warning : std::uint32_t {
  // Each value is one bit of warned_, so a new problem needs a free bit. Once kNoBar (16) is set,
  // WarnOnce drops that line but lets the others through.
  kNoView = 1u << 0,
  kNoAgent = 1u << 1,
  kNoAnimator = 1u << 2,
  kNoPelvis = 1u << 3,
  kNoBar = 1u << 4,
  kBadState = 1u << 5,
  kRedirectLoop = 1u << 6,
  kNoHandler = 1u << 7,
  kNoBlast = 1u << 8,
  kNoPickup = 1u << 9,
  kNoCapsule = 1u << 10,
  kBadDamage = 1u << 11,
  kNoHitBoxCollider = 1u << 12,
};

// The default decimal text of an amount: 300 prints as "300", 12.5 as "12.5".
std::string DecimalText(float amount) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, amount);
  return std::string(buffer, result.ptr);
}

// The name of `text`, keeping `known` when it already is that name: robots brought into play
// in the middle of a fight hash nothing, and a state renamed by the scene is hashed once.
Name NameFor(const std::string& text, Name known) {
  return known.text() == text ? known : Name::Intern(text);
}

}  // namespace

void BaseBehaviour::Awake() {
  Anim = GetComponent<Animator>();
  Agent = GetComponent<NavMeshAgent>();
  if (Animator* anim = Anim.get()) anim->speed = AnimationSpeed;
  WaitDelay = WaitForSeconds{UpdateDelay};
  if (NavMeshAgent* agent = Agent.get()) agent->speed = Speed;
  View = GetComponent<FieldOfView>();
  if (FieldOfView* view = View.get()) view->viewRadius = DetectionRange;
  // An animated enemy without a Pelvis simply has no ragdoll; one that is not animated still goes
  // in, so that SetUpRagdoll can warn.
  if (!useAnimation || Pelvis) SetUpRagdoll();
  timer = wanderTimer;
  idleName_ = NameFor(IdleState, idleName_);
  walkName_ = NameFor(WalkState, walkName_);
  deadName_ = NameFor(DeadState, deadName_);
  specialName_ = NameFor(SpecialState, specialName_);
  hitName_ = NameFor(HitState, hitName_);
}

void BaseBehaviour::SetUpRagdoll() {
  Transform* pelvis = Pelvis.get();
  if (pelvis == nullptr) {
    WarnOnce(kNoPelvis, "Enemy '" + gameObject()->name +
                            "' has no Pelvis for its ragdoll in the inspector !");
    return;
  }
  body.clear();
  Col.clear();
  for (Rigidbody* rb : pelvis->gameObject()->GetComponentsInChildren<Rigidbody>(true)) {
    body.emplace_back(rb);
  }
  for (Collider* c : pelvis->gameObject()->GetComponentsInChildren<Collider>(true)) {
    Col.emplace_back(c);
  }
  if (auto* push = pelvis->gameObject()->GetComponent<ConstantForce>()) push->SetEnabled(false);
  RagdollActive(false);
}

// True hands the limbs to physics; false makes the bodies kinematic and switches their colliders
// off, leaving the pose to the animator.
void BaseBehaviour::RagdollActive(bool value) {
  for (const Ref<Rigidbody>& rb : body) {
    if (Rigidbody* r = rb.get()) r->SetIsKinematic(!value);
  }
  for (const Ref<Collider>& c : Col) {
    if (Collider* collider = c.get()) collider->SetEnabled(value);
  }
}

// Whatever Health holds at each enabling becomes MaxHealth, so the bar starts full: Health 250
// gives 250 / 250. At zero Health the fill is 0, avoiding the division.
void BaseBehaviour::OnEnable() {
  // Must come before StartLoop, since UpdateEnum ends as soon as it finds isStarted false.
  isStarted = true;
  StartLoop();
  RetrieveAllCollider();
  DisableAllCollider();
  MaxHealth = Health;
  if (Image* fg = FG.get()) fg->SetFillAmount(MaxHealth > 0 ? Health / MaxHealth : 0);
}

// The old loop may still be asleep in a wait and would carry on once isStarted is true again, so
// it is stopped before its handle is replaced.
void BaseBehaviour::StartLoop() {
  StopCoroutine(loop_);
  loop_ = StartCoroutine(UpdateEnum());
}

void BaseBehaviour::StopStateLoop() {
  isStarted = false;
  StopCoroutine(loop_);
  loop_ = {};
}

// A state chosen during a step takes effect only after that step's wait. Idle, Rampage, Patrol,
// Chase and Dead call StopAttack first, so the animator leaves its attack whichever of them
// follows.
Coroutine BaseBehaviour::UpdateEnum() {
  while (isStarted) {
    switch (AttackState) {
      case State::Idle:
        StopAttack();
        Idle();
        co_await WaitDelay;
        break;
      case State::Rampage:
        StopAttack();
        Rampage();
        co_await WaitDelay;
        break;
      case State::Patrol:
        StopAttack();
        Patrol();
        co_await WaitDelay;
        break;
      case State::Chase:
        StopAttack();
        Chase();
        co_await WaitDelay;
        break;
      case State::Attack:
        StartAttack();
        co_await WaitForSeconds{Random::Range(1.0f, AttackDelay)};
        break;
      case State::MeleeAttack:
        co_await WaitForSeconds{Random::Range(1.0f, MeleeAttackDelay)};
        break;
      case State::Dead:
        StopAttack();
        Dead();
        co_await WaitDelay;
        break;
      default:
        WarnOnce(kBadState, "Enemy '" + gameObject()->name + "' is in an unknown state " +
                                std::to_string(static_cast<int>(AttackState)));
        // Without this wait an unknown state would spin the loop without ever yielding.
        co_await WaitDelay;
        break;
    }
  }
}

// Makes one hop, using the first entry that matches and has value false. With the entries Chase
// (false) and Attack (true), a request for Chase becomes Attack, while a request for Attack stays
// as it is.
bool BaseBehaviour::ChangeState(State& next) const {
  const std::size_t count = StateConditions.size();
  // An entry that matches while it is the last one has nothing to redirect to.
  for (std::size_t i = 0; i + 1 < count; ++i) {
    const UsingState& entry = StateConditions[i];
    if (entry.StateToWork == next && !entry.value) {
      next = StateConditions[i + 1].StateToWork;
      return true;
    }
  }
  return false;
}

void BaseBehaviour::UpdateState(State NextState) {
  // Redirections chain; a list whose entries send requests round in a circle would never
  // settle, so after as many hops as it has entries the enemy keeps the state it is in.
  State next = NextState;
  // With three entries Patrol, Chase, Patrol, all false, a request bounces between the two states;
  // the fourth redirect finds hops at 3 and returns, leaving AttackState untouched.
  for (std::size_t hops = 0; ChangeState(next); ++hops) {
    if (hops >= StateConditions.size()) {
      WarnOnce(kRedirectLoop, "Enemy '" + gameObject()->name +
                                  "': its StateConditions redirect in a circle; state kept");
      return;
    }
  }
  AttackState = next;
}

void BaseBehaviour::PlayState(Name state) {
  if (Animator* anim = Anim.get()) anim->Play(state);
}

// A non-null result proves that View is set, so callers holding a target use View untested.
Transform* BaseBehaviour::SeenTarget() const {
  const FieldOfView* view = View.get();
  return view != nullptr ? view->Target.get() : nullptr;
}

void BaseBehaviour::Idle() {
  PlayState(idleName_);
  UpdateState(State::Rampage);
}

void BaseBehaviour::Rampage() {
  // A full timer makes the next Patrol step pick a point at once.
  timer = wanderTimer;
  UpdateState(State::Patrol);
}

// Movement and sight are handled apart: without an agent the enemy can still notice a target, and
// without a View it goes on wandering but does not ask for Chase.
void BaseBehaviour::Patrol() {
  NavMeshAgent* agent = Agent.get();
  if (agent == nullptr) {
    WarnOnce(kNoAgent, "Enemy '" + gameObject()->name + "' has no NavMeshAgent !");
  } else {
    agent->SetEnabled(true);
    if (agent->isStopped) agent->isStopped = false;
  }
  PlayState(walkName_);
  timer += Time::DeltaTime();
  if (timer >= wanderTimer) {
    if (agent != nullptr) {
      agent->speed = Speed;
      // If no mesh point is found the old destination stands, and the timer reset below still
      // delays the next try.
      if (auto point = RandomNavSphere(transform()->Position(), wanderRadius, NavMesh::AllAreas)) {
        agent->SetDestination(*point);
      }
    }
    timer = 0;
  }
  if (View.get() == nullptr) {
    WarnOnce(kNoView, "Enemy '" + gameObject()->name + "' has no FieldOfView !");
    return;
  }
  if (SeenTarget() != nullptr) UpdateState(State::Chase);
}

std::optional<Vector3> BaseBehaviour::RandomNavSphere(Vector3 origin, float dist, int layermask) {
  const Vector3 point = Random::insideUnitSphere() * dist + origin;
  NavMeshHit hit;
  if (!NavMesh::SamplePosition(point, hit, dist, layermask)) return std::nullopt;
  return hit.position;
}

void BaseBehaviour::Chase() {
  NavMeshAgent* agent = Agent.get();
  if (agent != nullptr && agent->isStopped) agent->isStopped = false;
  Transform* seen = SeenTarget();
  if (seen == nullptr) {
    // The full timer lets Patrol choose a new destination at once instead of walking on to the
    // target's last position.
    timer = wanderTimer;
    UpdateState(State::Patrol);
    if (FieldOfView* view = View.get()) view->SetEnabled(true);
    return;
  }
  PlayState(walkName_);
  const Vector3 goal = seen->Position();
  if (agent != nullptr) {
    agent->speed = Speed;
    FollowTo(*agent, goal);
  }
  // With AttackRange 20, a distance of 19 starts the attack and Attack gives up only above 20, so
  // at exactly 20 neither switches. View goes off here, and Attack turns it on again when
  // returning to Chase.
  if (Vector3::Distance(transform()->Position(), goal) < AttackRange) {
    UpdateState(State::Attack);
    View->SetEnabled(false);
  } else {
    UpdateState(State::Chase);
  }
}

void BaseBehaviour::FollowTo(NavMeshAgent& agent, Vector3 goal) { NavSteering::SteerTo(agent, goal); }

// Runs on each pass in the Attack state but sets the bools only when AttackEnter is off. The
// delayed ResetAnimator clears AttackEnter, so a later pass can enter again.
void BaseBehaviour::StartAttack() {
  Animator* anim = Anim.get();
  if (anim != nullptr && !anim->GetBool(kAttackEnter)) {
    anim->SetBool(kAttackEnter, true);
    anim->SetBool(kAttackExit, false);
  }
  Attack();
  const int clips = anim != nullptr ? anim->GetCurrentAnimatorClipInfoCount(0) : 0;
  Invoke(kResetAnimator, static_cast<float>(clips));
}

void BaseBehaviour::Attack() {
  NavMeshAgent* agent = Agent.get();
  if (agent != nullptr) agent->speed = 0;
  // The upper bound is left out, giving 1 or 2.
  AttackNumber = Random::Range(1, 3);
  if (Animator* anim = Anim.get()) anim->SetInteger(kAttackNumber, AttackNumber);
  // Chase undoes both this stop and the zero speed.
  if (agent != nullptr && agent->Enabled()) agent->isStopped = true;
  // The IsInvoking test keeps repeated passes from queuing a second special attack while one is
  // pending.
  if (useSpecial && !IsInvoking(kSpecialAttack)) Invoke(kSpecialAttack, SpecialAttackDelay);
  Transform* seen = SeenTarget();
  if (seen == nullptr || !seen->gameObject()->ActiveInHierarchy()) {
    UpdateState(State::Chase);
    if (FieldOfView* view = View.get()) view->SetEnabled(true);
    return;
  }
  LookAtCustom(*seen);
  if (Vector3::Distance(transform()->Position(), seen->Position()) > AttackRange) {
    UpdateState(State::Chase);
    View->SetEnabled(true);
    ResetAnimator();
  }
}

// AttackExit also marks that the attack was already left, so the loop can call this on every pass
// and change nothing after the first.
void BaseBehaviour::StopAttack() {
  Animator* anim = Anim.get();
  if (anim == nullptr || anim->GetBool(kAttackExit)) return;
  anim->SetBool(kAttackExit, true);
  anim->SetBool(kAttackEnter, false);
}

void BaseBehaviour::ResetAnimator() {
  AttackNumber = 0;
  Animator* anim = Anim.get();
  if (anim == nullptr) return;
  anim->SetInteger(kAttackNumber, 0);
  anim->SetBool(kAttackEnter, false);
}

void BaseBehaviour::StartMeleeAttack() {
  Animator* anim = Anim.get();
  if (anim != nullptr && !anim->GetBool(kMeleeAttack)) {
    anim->SetBool(kMeleeAttack, true);
    anim->SetBool(kMeleeAttackExit, false);
  }
  _MaleeAttack();
}

void BaseBehaviour::StopMeleeAttack() {
  Animator* anim = Anim.get();
  if (anim == nullptr || anim->GetBool(kMeleeAttackExit)) return;
  anim->SetBool(kMeleeAttackExit, true);
  anim->SetBool(kMeleeAttack, false);
}

// There are three distance bands. With the defaults 3 and 8, the enemy faces the target and walks
// at 5, leaves melee for Attack at 9, and strikes at 2 or at exactly 3 or 8.
void BaseBehaviour::_MaleeAttack() {
  Transform* seen = SeenTarget();
  if (seen == nullptr) return;
  Animator* anim = Anim.get();
  NavMeshAgent* agent = Agent.get();
  const float d = Vector3::Distance(transform()->Position(), seen->Position());
  if (StayFromPlayer < d && d < MeleeAttackRange) {
    LookAtCustom(*seen);
    if (agent != nullptr) agent->speed = Speed;
    if (anim != nullptr) anim->SetBool(kWalk, true);
    return;
  }
  if (d > MeleeAttackRange) {
    StopMeleeAttack();
    UpdateState(State::Attack);
    View->SetEnabled(false);
  } else {
    View->SetEnabled(true);
    if (anim != nullptr) anim->SetBool(kWalk, false);
    if (agent != nullptr) agent->speed = Speed;
    AttackNumber = Random::Range(1, 3);
    if (anim != nullptr) anim->SetTrigger(AttackNumber == 1 ? kPunch : kKick);
  }
  // Reached after a strike or on leaving melee; the walking band has returned by now and queues
  // nothing.
  if (useSpecial && !IsInvoking(kSpecialAttack)) Invoke(kSpecialAttack, SpecialAttackDelay);
}

// Takes the enemy out of the loop while the special animation plays: UpdateEnum ends at its next
// check of isStarted, and StopFireThrow brings it back.
void BaseBehaviour::SpecialAttack() {
  StopAttack();
  isStarted = false;
  PlayState(specialName_);
  GiveDamage(SpecialDamage);
  Invoke(kStopFireThrow, kSpecialEndFallback);
}

void BaseBehaviour::StartFireThrow() {
  if (ParticleSystem* particle = SpecialParticle.get()) particle->Play();
}

void BaseBehaviour::StopFireThrow() {
  // Cancelled first, so a fallback still pending cannot go off during a later special attack and
  // end it early.
  CancelInvoke(kStopFireThrow);
  if (ParticleSystem* particle = SpecialParticle.get()) particle->Stop();
  if (isStarted) return;  // the special attack's end was already reported
  isStarted = true;
  StartLoop();
}

void BaseBehaviour::GiveDamage(float Damage) { Debug::Log("Damage" + DecimalText(Damage)); }

void BaseBehaviour::Damage(float Amount) { RecieveDamage(Amount); }

void BaseBehaviour::ApplyDamage(float Amount) { RecieveDamage(Amount); }

void BaseBehaviour::TakeDamage(const Pack& pack) { RecieveDamage(static_cast<float>(pack.damage)); }

// Ignores the height difference, so the enemy stays upright when the target stands higher or
// lower.
void BaseBehaviour::LookAtCustom(const Transform& Target) {
  Vector3 way = Target.Position() - transform()->Position();
  way.y = 0;
  // Straight above or below there is no heading to turn to: keep the one it has.
  if (way.SqrMagnitude() < 1e-8f) return;
  transform()->SetRotation(Quaternion::LookRotation(way));
}

void BaseBehaviour::RecieveDamage(float DamageAmount) {
  // A NaN would spread to Health, fail the Health > 0 test and count as death; minus infinity
  // would leave the enemy with endless health.
  if (!std::isfinite(DamageAmount)) {
    WarnOnce(kBadDamage, "Enemy '" + gameObject()->name + "' was sent a damage that is not a number");
    return;
  }
  // A blow that lands after the fatal one stops here, so it neither replays the hit nor lowers
  // Health further.
  if (Health <= 0 || isDead) return;
  if (Animator* anim = Anim.get()) {
    const AnimatorStateInfo current = anim->GetCurrentAnimatorStateInfo(0);
    // A hit never cuts the special attack short: its end restarts the loop.
    if (!current.IsName(kHitStateName) && !current.IsName(specialName_)) anim->Play(hitName_);
  }
  Health -= DamageAmount;
  if (Image* fg = FG.get()) {
    // The bar shows the share left: with MaxHealth 100, a first blow of 30 slides it to 0.7.
    Tween::FillAmount(*fg, MaxHealth > 0 ? Health / MaxHealth : 0, kHealthBarTween);
  }
  if (Health > 0) return;
  if (auto* marker = GetComponent<MiniMapItem>()) marker->Hide();
  StopAttack();
  // Called directly because the loop may be asleep, or ended by the special attack. When the loop
  // reaches the Dead state later, isDead makes its own call return at once.
  Dead();
  UpdateState(State::Dead);
}

void BaseBehaviour::Dead() {
  if (isDead) return;
  // Set before the event below, so a listener that deals more damage cannot start the death again.
  isDead = true;
  // Must run before the blast is created, because it chooses expliosionParticles from the
  // Handler's list.
  PayAndDrop();
  EventDead.Invoke();
  if (GameObject* blast = expliosionParticles.get()) {
    GameObject* copy = Instantiate(blast, transform()->Position() + Vector3::up() * kDropHeight,
                                   transform()->Rotation());
    if (auto* particle = copy != nullptr ? copy->GetComponent<ParticleSystem>() : nullptr) {
      particle->Play();
    }
  }
  if (auto* capsule = GetComponent<CapsuleCollider>()) {
    capsule->SetEnabled(false);
  } else {
    WarnOnce(kNoCapsule, "Enemy '" + gameObject()->name + "' has no capsule collider");
  }
  if (FieldOfView* view = View.get()) view->SetEnabled(false);
  if (NavMeshAgent* agent = Agent.get()) agent->SetEnabled(false);
  DisableAllCollider();
  HideHealthBar();
  PlayState(deadName_);
  StartCoroutine(DelayCall(DelayTime));
}

namespace {
// A uniformly random entry of `list`, or null when it is empty.
GameObject* RandomEntry(const std::vector<Ref<GameObject>>& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))].get();
}
}  // namespace

// Without a Handler nothing is paid or dropped and expliosionParticles keeps its value. An empty
// Blast_Particle list sets it to null, so Dead creates no blast.
void BaseBehaviour::PayAndDrop() {
  Handler* handler = Handler::Instance.get();
  if (handler == nullptr) {
    WarnOnce(kNoHandler, "Enemy '" + gameObject()->name + "' died with no Handler in the scene");
    return;
  }
  if (handler->Blast_Particle.empty()) {
    WarnOnce(kNoBlast, "Handler has no Blast_Particle in the inspector !");
  }
  expliosionParticles = RandomEntry(handler->Blast_Particle);
  handler->EnemyReward();
  if (GameObject* pickup = RandomEntry(handler->PickableItem)) {
    Instantiate(pickup, transform()->Position() + Vector3::up() * kDropHeight,
                Quaternion::identity());
  } else {
    WarnOnce(kNoPickup, "Handler has no PickableItem in the inspector !");
  }
}

// Switches off the parent of FG, so the whole bar goes and not just its filling.
void BaseBehaviour::HideHealthBar() {
  Image* fg = FG.get();
  Transform* bar = fg != nullptr ? fg->transform()->Parent() : nullptr;
  if (bar == nullptr) {
    WarnOnce(kNoBar, "Enemy '" + gameObject()->name + "' has no health bar (FG) in the inspector !");
    return;
  }
  bar->gameObject()->SetActive(false);
}

// The script is disabled last, after the wreck is placed and the listeners of DelayedEventDead
// have run.
Coroutine BaseBehaviour::DelayCall(float delay) {
  co_await WaitForSeconds{delay};
  if (GameObject* wreck = deadBody.get()) {
    Instantiate(wreck, transform()->Position() + Vector3::up() * kDropHeight,
                transform()->Rotation());
  }
  DelayedEventDead.Invoke();
  SetEnabled(false);
}

void BaseBehaviour::Wander() {
  throw std::logic_error("BaseBehaviour::Wander is not implemented: ground enemies patrol");
}

void BaseBehaviour::RetrieveAllCollider() {
  HitBoxDamageCache.clear();
  HitBox.clear();
  for (AIHitBoxDamage* box : GetComponentsInChildren<AIHitBoxDamage>()) {
    HitBoxDamageCache.emplace_back(box);
    Collider* collider = box->GetComponent<Collider>();
    if (collider == nullptr) {
      WarnOnce(kNoHitBoxCollider, "Hit box '" + box->gameObject()->name + "' has no collider");
    }
    // Added even when null, so both lists stay in step: an index that GiveIndex finds in
    // HitBoxDamageCache names the same box for HitBoxAt.
    HitBox.emplace_back(collider);
  }
}

void BaseBehaviour::DisableAllCollider() {
  for (const Ref<Collider>& box : HitBox) {
    if (Collider* collider = box.get()) collider->SetEnabled(false);
  }
}

// Returns the first entry whose attack state is the one in Info: with Attack2 then Attack1 in the
// table, state Attack1 gives 1. A 0 can mean the first entry or no match.
int BaseBehaviour::GiveIndex(const AnimatorStateInfo& Info) const {
  for (std::size_t i = 0; i < BaseAttackAnimationOverrideController.size(); ++i) {
    // A negative ClipName turns into a huge unsigned number, so the single size test rejects it
    // too.
    const auto clip = static_cast<std::size_t>(BaseAttackAnimationOverrideController[i].ClipName);
    if (clip < std::size(kAttackStates) && Info.IsName(kAttackStates[clip])) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

int BaseBehaviour::GiveIndex(ColliderType Type) const {
  for (std::size_t i = 0; i < HitBoxDamageCache.size(); ++i) {
    const AIHitBoxDamage* box = HitBoxDamageCache[i].get();
    if (box != nullptr && box->Type == Type) return static_cast<int>(i);
  }
  return 0;
}

Collider* BaseBehaviour::HitBoxAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= HitBox.size()) return nullptr;
  return HitBox[static_cast<std::size_t>(index)].get();
}

void BaseBehaviour::WarnOnce(std::uint32_t bit, const std::string& line) {
  if ((warned_ & bit) != 0) return;
  warned_ |= bit;
  Debug::LogWarning(line);
}

// SpecialAttack, ResetAnimator and StopFireThrow are also started by Invoke through the Name
// constants above, so a renamed entry needs its constant changed as well.
const MethodTable& BaseBehaviour::Methods() const {
  static const MethodTable table{
      {Method<&BaseBehaviour::RecieveDamage>("RecieveDamage"),
       Method<&BaseBehaviour::ApplyDamage>("ApplyDamage"),
       Method<&BaseBehaviour::Damage>("Damage"),
       Method<&BaseBehaviour::GiveDamage>("GiveDamage"),
       Method<&BaseBehaviour::SpecialAttack>("SpecialAttack"),
       Method<&BaseBehaviour::ResetAnimator>("ResetAnimator"),
       Method<&BaseBehaviour::StartFireThrow>("StartFireThrow"),
       Method<&BaseBehaviour::StopFireThrow>("StopFireThrow"),
       Method<&BaseBehaviour::StartAttack>("StartAttack"),
       Method<&BaseBehaviour::StopAttack>("StopAttack"),
       Method<&BaseBehaviour::StartMeleeAttack>("StartMeleeAttack"),
       Method<&BaseBehaviour::StopMeleeAttack>("StopMeleeAttack")},
      &Script::Methods()};
  return table;
}

}  // namespace iron
