// A small arena for the enemy tests: a walkable floor with its navigation mesh, ground enemies
// built the way the game builds them (animator with attack states, navigation agent, eyes,
// capsule, a hit box on each fist) and a target on the player's layer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "enemies/AIAttackBehaviour.h"
#include "enemies/AIHitBoxDamage.h"
#include "enemies/BaseBehaviour.h"
#include "enemies/FieldOfView.h"
#include "enemies/ShootingBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/DamageCounter.h"
#include "support/EngineFixture.h"

namespace iron::testing {

// Layers are indices, while masks hold one bit per layer: layer 10 becomes 1 << 10 = 1024.
// SetLayer takes the index, and the targetMask and EnemyLayerMask fields take the mask.
inline constexpr int kEnemyLayer = 9;
inline constexpr int kPlayerLayer = 10;
inline constexpr int kPlayerMask = 1 << kPlayerLayer;

// The enemy's states and parameters; each attack state arms a hit box for one second.
inline std::shared_ptr<const AnimatorController> TestEnemyController() {
  using P = AnimatorController::Parameter;
  using C = AnimatorController::Condition;
  using S = AnimatorController::State;
  using T = AnimatorController::Transition;
  // Hit and Special fall back to Idle when their clip ends. Dead has no way out, so an enemy that
  // enters it stays there.
  std::vector<S> states{{.name = "Idle"},
                        {.name = "Walk"},
                        {.name = "Hit", .length = 0.4f, .loop = false},
                        {.name = "Dead", .length = 1.0f, .loop = false},
                        {.name = "Special", .length = 2.0f, .loop = false}};
  std::vector<T> transitions{{.from = "Hit", .to = "Idle", .exitTime = 1.0f},
                             {.from = "Special", .to = "Idle", .exitTime = 1.0f}};
  // For n = 2 this adds a state Attack2, entered from Idle or Walk while AttackEnter is true and
  // AttackNumber equals 2, and left for Idle after one second. AttackEnter is a Bool, so while it
  // stays true the same attack is entered again after each return to Idle. Each state gets its own
  // behaviour object.
  for (int n = 1; n <= 3; ++n) {
    const std::string name = "Attack" + std::to_string(n);
    states.push_back({.name = name,
                      .length = 1.0f,
                      .loop = false,
                      .behaviours = {MakeStateBehaviour<AIAttackBehaviour>()}});
    for (const char* from : {"Idle", "Walk"}) {
      transitions.push_back(
          {.from = from, .to = name, .conditions = {C::If("AttackEnter"), C::Equals("AttackNumber", n)}});
    }
    transitions.push_back({.from = name, .to = "Idle", .exitTime = 1.0f});
  }
  // Transitions here read AttackEnter and AttackNumber alone. The other parameters are declared so
  // that they can be set, but setting Walk, Punch or Kick does not change the state.
  return AnimatorController::Create({.name = "TestEnemy",
                                     .parameters = {P::Int("AttackNumber"), P::Bool("AttackEnter"),
                                                    P::Bool("AttackExit"), P::Bool("MeleeAttack"),
                                                    P::Bool("MeleeAttackExit"), P::Bool("Walk"),
                                                    P::Trigger("Punch"), P::Trigger("Kick")},
                                     .states = std::move(states),
                                     .transitions = std::move(transitions)});
}

class EnemyTest : public EngineTest {
 protected:
  // A 60 m floor round the origin, walkable.
  void BuildFloor(float size = 60) {
    // The box is 1 m thick and centred at -0.5, which puts its top at y = 0, the height at which
    // the tests place enemies and targets. The mesh is asked for last, once the collider and its
    // source exist.
    GameObject* floor = scene().CreateGameObject("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({size, 1, size});
    floor->AddComponent<NavMeshSource>();
    scene().GetSystem<NavigationSystem>().EnsureBuilt();
  }

  // A fist on an arm, with its trigger hit box.
  static AIHitBoxDamage* AddHitBox(GameObject& enemy, const std::string& name, ColliderType type,
                                   Vector3 at) {
    // The box is a child of the enemy, so the offset is relative to it and the fist follows its
    // moves. It sits on the enemy layer, outside the player mask that the hit boxes strike at.
    GameObject* box = enemy.scene()->CreateGameObject(name, enemy.transform());
    box->transform()->SetLocalPosition(at);
    box->SetLayer(kEnemyLayer);
    auto* trigger = box->AddComponent<SphereCollider>();
    trigger->SetRadius(0.3f);
    trigger->SetIsTrigger(true);
    auto* damage = box->AddComponent<AIHitBoxDamage>();
    damage->Type = type;
    return damage;
  }

  // Activation is held back until every component and field is set. The brain collects its hit
  // boxes when it is enabled, so the fists must already hang on the enemy by then, and it must not
  // start with default settings. Brain may be any type that has the BaseBehaviour fields used
  // below. The returned pointer belongs to the scene's object.
  template <class Brain = BaseBehaviour>
  Brain* MakeEnemy(const std::string& name, Vector3 at, float health = 100) {
    scene().BeginDeferredActivation();
    GameObject* enemy = scene().CreateGameObject(name);
    enemy->transform()->SetPosition(at);
    enemy->SetLayer(kEnemyLayer);
    enemy->SetTag("Enemy");
    enemy->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* capsule = enemy->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    enemy->AddComponent<Animator>()->SetController(TestEnemyController());
    enemy->AddComponent<NavMeshAgent>();
    auto* view = enemy->AddComponent<FieldOfView>();
    view->viewAngle = 120;
    view->targetMask = kPlayerMask;
    // The order matters: tests read index 0 of HitBoxDamageCache as the right fist and index 1 as
    // the left.
    AddHitBox(*enemy, "RightFist", ColliderType::RightHand, {0.5f, 1.2f, 0.6f});
    AddHitBox(*enemy, "LeftFist", ColliderType::LeftHand, {-0.5f, 1.2f, 0.6f});
    auto* brain = enemy->AddComponent<Brain>();
    brain->Health = health;
    brain->useAnimation = true;
    // Seen from this brain the enemy is the player, so it gets the player's mask. An attack state
    // hands the same mask on to the hit box it arms.
    brain->EnemyLayerMask = kPlayerMask;
    brain->DetectionRange = 40;
    brain->wanderRadius = 8;
    brain->wanderTimer = 2;
    brain->Speed = 3;
    // Each row ties an attack to a hand and its damage: Attack1 strikes with the right for 15,
    // Attack2 with the left for 25. Attack3 exists in the controller but has no row here.
    brain->BaseAttackAnimationOverrideController = {
        {BaseBehaviour::AnimationNameAttack::Attack1, ColliderType::RightHand, "", 15},
        {BaseBehaviour::AnimationNameAttack::Attack2, ColliderType::LeftHand, "", 25}};
    scene().EndDeferredActivation();
    return brain;
  }

  // Something on the player's layer with a body and a point to aim at.
  GameObject* MakeTarget(Vector3 at, bool withLookAt = true) {
    GameObject* target = scene().CreateGameObject("Target");
    target->transform()->SetPosition(at);
    target->SetLayer(kPlayerLayer);
    target->SetTag("Player");
    auto* body = target->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    auto* capsule = target->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    target->AddComponent<DamageCounter>();
    // Without this child the target can still be found by its layer but offers no tagged aim
    // point, for tests of that case.
    if (withLookAt) {
      GameObject* look = scene().CreateGameObject("LookAt", target->transform());
      look->transform()->SetLocalPosition({0, 1.5f, 0});
      look->SetTag("LookAt");
    }
    return target;
  }

  // Holds the enemy's eyes on `target`, as if it had just been seen.
  static void See(BaseBehaviour& enemy, GameObject* target) {
    // The search is switched off first, because a running one would replace or clear the Target
    // set by hand. It stays off afterwards, so the test decides what the enemy sees. A null target
    // makes it see nothing.
    enemy.View->SetEnabled(false);
    enemy.View->Target = target != nullptr ? target->transform() : nullptr;
  }

  // Steps first and asks afterwards, so a condition that already holds still costs one step. The
  // step count is cut down to a whole number, and a time shorter than one step returns false
  // without asking at all.
  template <class F>
  bool StepUntil(F&& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      Step();
      if (done()) return true;
    }
    return false;
  }
};

}  // namespace iron::testing
