// BaseBehaviour: the brain of a ground enemy on the navigation mesh. A timed loop steps the
// current state (idle, patrol to random points, chase what the field of view found, attack,
// die); damage comes in by name from the player's weapons and shows on the health bar; at
// death the enemy pays the player, drops a pickup, blows up and later leaves a wreck. It also
// keeps the enemy's attack hit boxes, which its attack states arm.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "enemies/AIBehaviourInterface.h"
#include "enemies/ColliderType.h"
#include "enemies/State.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class AIHitBoxDamage;
class Animator;
class Collider;
class FieldOfView;
class GameObject;
class Image;
struct Pack;
class NavMeshAgent;
class ParticleSystem;
class Rigidbody;
class Transform;

class BaseBehaviour : public Script, public AIBehaviourInterface<float> {
 public:
  // The loop's states (the engine's component bookkeeping has a State of its own).
  using State = iron::State;

  // The text of a value's name is the name of an attack state of the enemy's animator.
  enum class AnimationNameAttack : std::int32_t { Attack1 = 0, Attack2 = 1, Attack3 = 2 };

  // One attack animation: which hit box it strikes with and how hard.
  struct AnimationOverrideBaseAttack {
    AnimationNameAttack ClipName = AnimationNameAttack::Attack1;
    ColliderType Type = ColliderType::RightHand;
    std::string Clip;  // kept for the scene's records; the animator plays by state name
    float Damage = 0;
  };

  // An entry of the redirection list: a request for StateToWork goes, while `value` is false,
  // to the state of the entry that follows it.
  struct UsingState {
    State StateToWork = State::Idle;
    State NextState = State::Idle;
    bool value = false;
  };

  // A wait after the last step of the special attack before the loop resumes by itself, in
  // case the special animation was cut short and never reported its end.
  static constexpr float kSpecialEndFallback = 6.0f;

  State AttackState = State::Idle;
  float UpdateDelay = 0;
  bool once = false;
  float AnimationSpeed = 1;
  Ref<Animator> Anim;
  int EnemyLayerMask = 0;
  int EnemyLayer = 10;
  float Speed = 1;
  Ref<NavMeshAgent> Agent;
  float DetectionRange = 200;
  float AttackRange = 20;
  float MeleeAttackRange = 8;
  float StayFromPlayer = 3;
  float AttackDelay = 3;
  float MeleeAttackDelay = 2.5f;
  Ref<FieldOfView> View;
  std::vector<AnimationOverrideBaseAttack> BaseAttackAnimationOverrideController;
  std::string IdleState = "Idle";
  std::string WalkState = "Walk";
  std::string DeadState = "Dead";
  std::string SpecialState = "Special";
  std::string HitState = "Hit";
  int AttackNumber = 0;
  bool useSpecial = false;
  float SpecialDamage = 300;
  Ref<ParticleSystem> SpecialParticle;
  float SpecialAttackDelay = 2;
  std::vector<UsingState> StateConditions;
  std::vector<Ref<Collider>> HitBox;
  std::vector<Ref<AIHitBoxDamage>> HitBoxDamageCache;
  Ref<Image> FG;
  float Health = 100;
  bool isDead = false;
  Ref<Transform> Pelvis;
  bool useAnimation = false;
  Event<> EventDead;
  float DelayTime = 2;
  Ref<GameObject> deadBody;
  Event<> DelayedEventDead;
  float wanderRadius = 0;
  float wanderTimer = 0;
  Ref<GameObject> expliosionParticles;

  void Awake() override;
  void OnEnable() override;

  // The loop's steps, in the order every enemy brain has them.
  void Idle() override;
  void Rampage() override;
  void Patrol() override;
  void Chase() override;
  void Attack() override;
  void Dead() override;
  void RecieveDamage(float DamageAmount) override;
  // Ground enemies wander through Patrol; asking for this is a mistake in the scene.
  void Wander() override;

  void _MaleeAttack();
  void StartAttack();
  void StopAttack();
  void StartMeleeAttack();
  void StopMeleeAttack();
  void SpecialAttack();
  void StartFireThrow();
  void StopFireThrow();
  void GiveDamage(float Damage);
  void Damage(float Amount);
  void ApplyDamage(float Amount);
  void TakeDamage(const Pack& pack);

  // The entry of the attack table for the state being entered; 0 when none names it.
  int GiveIndex(const AnimatorStateInfo& Info) const;
  // The first hit box of that kind; 0 when none is.
  int GiveIndex(ColliderType Type) const;
  // The collider of hit box `index`, or null when there is none.
  Collider* HitBoxAt(int index) const;

  // A random point of the navigation mesh within `dist` of `origin`; none when the mesh has
  // no point there (the caller keeps where it was going).
  static std::optional<Vector3> RandomNavSphere(Vector3 origin, float dist, int layermask);

  // Ends the loop at once (something else has taken hold of the enemy).
  void StopStateLoop();
  float GetMaxHealth() const { return MaxHealth; }
  bool IsLoopStarted() const { return isStarted; }

  const MethodTable& Methods() const override;

 protected:
  void RetrieveAllCollider();
  void DisableAllCollider();
  Coroutine UpdateEnum();
  void UpdateState(State NextState);
  // Starts the loop, ending the one that ran before so an enemy never runs two.
  void StartLoop();

  bool isStarted = false;
  WaitForSeconds WaitDelay{0};

 private:
  // Follows the redirection list from `next`; false when no entry redirects it.
  bool ChangeState(State& next) const;
  void ResetAnimator();
  void LookAtCustom(const Transform& Target);
  void RagdollActive(bool value);
  Coroutine DelayCall(float delay);
  void SetUpRagdoll();
  void PayAndDrop();
  void HideHealthBar();
  void PlayState(Name state);
  void FollowTo(NavMeshAgent& agent, Vector3 goal);
  Transform* SeenTarget() const;
  // Logs one line per enemy and problem.
  void WarnOnce(std::uint32_t bit, const std::string& line);

  float MaxHealth = 0;
  std::vector<Ref<Rigidbody>> body;
  std::vector<Ref<Collider>> Col;
  Ref<Transform> target;
  float timer = 0;
  CoroutineHandle loop_;
  // The state names as the animator knows them. They start as the default texts' own names
  // (hashed while compiling), so a robot keeping the defaults never hashes one at run time.
  Name idleName_ = "Idle";
  Name walkName_ = "Walk";
  Name deadName_ = "Dead";
  Name specialName_ = "Special";
  Name hitName_ = "Hit";
  std::uint32_t warned_ = 0;
};

}  // namespace iron
