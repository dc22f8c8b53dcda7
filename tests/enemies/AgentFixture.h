// The navigation agents' arena: the enemy arena's floor and targets, and agents built the way
// the game builds them (an animator with the agent's states and events, a kinematic body and
// capsule, a mesh agent for the mesh movement types, a health bar image), each with its
// behaviour, detection and movement set before it wakes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "enemies/AIManager.h"
#include "enemies/EnemyFixture.h"
#include "platform/ui/Image.h"
#include "player/PlayerHealthManager.h"

namespace iron::testing {

// Lets a test see and set what the agent keeps to itself.
class OpenAgent : public AIManager {
 public:
  using AIBehaviours::agent;
  using AIBehaviours::currentTarget;
  using AIBehaviours::isAttacking;
  using AIBehaviours::isChasing;
  using AIBehaviours::LookTowards;
};

// The agent's states, timed as the game's: the attack's hit frame at 0.45, the hand-over to
// "Idle" that reports the attack over, a hit that ends by itself.
inline std::shared_ptr<const AnimatorController> TestAgentController() {
  using S = AnimatorController::State;
  using T = AnimatorController::Transition;
  static const auto controller = AnimatorController::Create(
      {.name = "TestAgent",
       .states = {S{.name = "Idle", .length = 1.0f, .events = {{0, "AfterAttack"}, {0.95f, "AfterIdle"}}},
                  S{.name = "Walk"},
                  S{.name = "Run"},
                  S{.name = "Attack", .length = 0.8f, .loop = false, .events = {{0.45f, "ApplyDamage"}}},
                  S{.name = "GetHit", .length = 0.4f, .loop = false, .events = {{0.9f, "AfterGetHit"}}},
                  S{.name = "Death", .length = 1.0f, .loop = false}},
       .transitions = {T{.from = "Attack", .to = "Idle", .exitTime = 1.0f},
                       T{.from = "GetHit", .to = "Idle", .exitTime = 1.0f}}});
  return controller;
}

class AgentTest : public EnemyTest {
 protected:
  using Kind = AgentProperties::BehaviourType;
  using Move = AgentProperties::MovementType;
  using Detect = EnemyDetectionProperties::DetectionType;
  using Setup = std::function<void(OpenAgent&)>;

  OpenAgent* MakeAgent(const std::string& name, Vector3 at, Kind kind, const Setup& setup = {},
                       Move movement = Move::Navmesh) {
    scene().BeginDeferredActivation();
    GameObject* walker = scene().CreateGameObject(name);
    walker->transform()->SetPosition(at);
    walker->SetLayer(kEnemyLayer);
    walker->SetTag(kind == Kind::Companion ? "Npc" : "Enemy");
    walker->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* capsule = walker->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    walker->AddComponent<Animator>()->SetController(TestAgentController());
    if (movement != Move::WayPoints) walker->AddComponent<NavMeshAgent>();
    GameObject* bar = scene().CreateGameObject("Bar", walker->transform());
    auto* agent = walker->AddComponent<OpenAgent>();
    agent->basicProps.behaviourType = kind;
    agent->basicProps.BehaviourInfoChanged();
    agent->basicProps.movementType = movement;
    agent->basicProps.agentHealtBar = bar->AddComponent<Image>();
    agent->basicProps.walkSpeed = 2;
    agent->basicProps.runSpeed = 4;
    agent->detectionProps.enemyTags = {kind == Kind::Companion ? "Enemy" : "Player"};
    agent->detectionProps.chaseEnemy = true;
    if (setup) setup(*agent);
    scene().EndDeferredActivation();
    return agent;
  }

  // A target on the player's layer that takes melee hits as the player's forms do.
  GameObject* MakePlayer(Vector3 at) {
    GameObject* player = MakeTarget(at);
    player->AddComponent<PlayerHealthManager>();
    return player;
  }

  static float Fill(const AIManager& agent) { return agent.basicProps.agentHealtBar->FillAmount(); }
};

}  // namespace iron::testing
