// The gameplay scene's navigation agents as the game builds them: each level gets the hostile
// walkers and companions its plan asks for, in a mix of behaviours, detections and ways of
// moving; in play a hostile walker hunts the player down and strikes it, and a companion shoots
// the hostiles that come near it.
#include <gtest/gtest.h>

#include <set>

#include "enemies/AIManager.h"
#include "enemies/BulletScript.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "player/Handler.h"
#include "player/PlayerHealthManager.h"
#include "scenes/city/CityLayout.h"
#include "scenes/gameplay/GamePlayAgents.h"
#include "scenes/gameplay/GamePlayLevels.h"
#include "scenes/kit/AgentKit.h"
#include "scenes/kit/ModelPoser.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

using Kind = AgentProperties::BehaviourType;

// Builds the agents of all the levels over one flat piece of ground, checks them as they were
// built, then lets one level run. The constructor works in order: the ground becomes a navigation
// source before the mesh is built, and the levels exist before the agents are added to them. The
// tests then reach the agents through AgentsOf, which reads them from each level's object. The
// last test switches a level on and steps the engine, so its result comes from the agents' own
// scripts and not from the plan.
class GamePlayAgentsTest : public testing::EngineTest {
 protected:
  GamePlayAgentsTest() {
    GameObject* ground = scene().CreateGameObject("Ground");
    ground->SetTag("Ground");
    // The box is one metre thick and centred half a metre down, so its top face lies at y = 0,
    // where the tests place their characters.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({240, 1, 240});
    ground->AddComponent<NavMeshSource>();
    scene().GetSystem<NavigationSystem>().EnsureBuilt();
    handler = scene().CreateGameObject("Handler")->AddComponent<Handler>();
    handler->RespawnE_Zero = true;
    levels = BuildGamePlayLevels(scene());
    BuildGamePlayAgents(scene(), CityMap{}, levels, *handler);
  }

  // Takes a zero-based level index. Inactive children are included, so a level's agents are found
  // before it is switched on.
  std::vector<AIManager*> AgentsOf(std::size_t level) const {
    return levels[level].LevelObject->GetComponentsInChildren<AIManager>(true);
  }

  Handler* handler = nullptr;
  std::vector<GameController::Level_Data> levels;
};

TEST_F(GamePlayAgentsTest, EachLevelHasTheAgentsItsPlanAsksFor) {
  const std::vector<LevelPlan>& plans = GamePlayLevelPlans();
  // Stops the test on a mismatch, because the loop below uses one index for both lists.
  ASSERT_EQ(levels.size(), plans.size());
  for (std::size_t l = 0; l < plans.size(); ++l) {
    int hostile = 0, companions = 0;
    for (const AIManager* a : AgentsOf(l)) {
      // Whatever is not a companion counts as hostile, so the two counts together cover all the
      // agents under the level.
      const bool companion = a->basicProps.behaviourType == Kind::Companion;
      (companion ? companions : hostile) += 1;
      EXPECT_EQ(a->gameObject()->Tag(), companion ? "Npc" : "Enemy");
      EXPECT_NE(a->basicProps.agentHealtBar.get(), nullptr);
      EXPECT_NE(a->GetComponent<MiniMapItem>(), nullptr);
      EXPECT_NE(a->basicProps.explosionParticles.get(), nullptr);
      if (companion) {
        EXPECT_NE(a->basicProps.conpanionTarget.get(), nullptr);
        ASSERT_TRUE(a->basicProps.canShoot);
        EXPECT_NE(a->basicProps.weaponProperties.myBullet->GetComponent<BulletScript>(), nullptr);
        EXPECT_EQ(a->detectionProps.enemyTags, std::vector<std::string>{"Enemy"});
      }
    }
    EXPECT_EQ(hostile, plans[l].foes.agents) << "level " << l + 1;
    EXPECT_EQ(companions, plans[l].foes.companions) << "level " << l + 1;
  }
}

// The sets keep distinct values over all the levels together, so a single level may lack some of
// them.
TEST_F(GamePlayAgentsTest, TheCityHasEveryBehaviourDetectionAndWayOfMoving) {
  std::set<Kind> kinds;
  std::set<EnemyDetectionProperties::DetectionType> detections;
  std::set<AgentProperties::MovementType> movements;
  for (std::size_t l = 0; l < levels.size(); ++l) {
    for (const AIManager* a : AgentsOf(l)) {
      kinds.insert(a->basicProps.behaviourType);
      detections.insert(a->detectionProps.detectionType);
      movements.insert(a->basicProps.movementType);
      // Patrolling agents walk a street of their own.
      if (a->basicProps.movementType != AgentProperties::MovementType::Navmesh) {
        // A missing group ends the test here, before the next line reads its children.
        ASSERT_NE(a->basicProps.waypointsGroup.get(), nullptr);
        EXPECT_GE(a->basicProps.waypointsGroup->transform()->ChildCount(), 2);
      }
    }
  }
  // These are exact counts: an agent with a fifth behaviour would fail here just as a missing one
  // does.
  EXPECT_EQ(kinds.size(), 4u);
  EXPECT_EQ(detections.size(), 2u);
  EXPECT_EQ(movements.size(), 3u);
}

TEST_F(GamePlayAgentsTest, TheWalkersPoserShowsEveryStateOfItsController) {
  struct Expect {
    const char* state;
    ModelPoser::Motion motion;
  };
  static constexpr Expect kStates[] = {{"Idle", ModelPoser::Motion::Idle},
                                       {"Walk", ModelPoser::Motion::Locomotion},
                                       {"Run", ModelPoser::Motion::Locomotion},
                                       {"Attack", ModelPoser::Motion::Punch1},
                                       {"GetHit", ModelPoser::Motion::Hit},
                                       {"Death", ModelPoser::Motion::Dying}};
  const auto controller = AgentKit::Controller();
  for (const Expect& e : kStates) {
    // A negative index would mean that the controller has no state of that name.
    EXPECT_GE(controller->StateIndex(Name(e.state)), 0) << e.state;
    EXPECT_EQ(ModelPoser::MotionOf(e.state), e.motion) << e.state;
  }
  // Built as a shooter because the last check looks for the turret.
  GameObject* walker = AgentKit::Walker(scene(), {.position = {0, 0, 20}}, {.shooter = true});
  Step();
  const ModelPoser* poser = walker->GetComponent<ModelPoser>();
  for (auto joint : {ModelPoser::kHips, ModelPoser::kHead, ModelPoser::kLeftArm, ModelPoser::kRightLeg,
                     ModelPoser::kLeftShin}) {
    EXPECT_TRUE(poser->HasJoint(joint));
  }
  // The path names each step down the hierarchy, so the turret has to hang directly under the
  // hips.
  EXPECT_NE(walker->transform()->Find(std::string("Hips/") + AgentKit::kTurret), nullptr);
}

TEST_F(GamePlayAgentsTest, InPlayAHostileHuntsThePlayerAndACompanionShootsTheHostiles) {
  const std::size_t level = 2;
  GameObject* player = scene().CreateGameObject("Robot_Player");
  player->SetTag("Player");
  player->SetLayer(10);
  player->transform()->SetPosition({0, 0, 60});
  // Kinematic, so that neither gravity nor a push moves the player from where the test puts it.
  player->AddComponent<Rigidbody>()->SetIsKinematic(true);
  player->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
  auto* health = player->AddComponent<PlayerHealthManager>();
  levels[level].LevelObject->SetActive(true);
  Step(5);
  AIManager* hunter = nullptr;
  AIManager* companion = nullptr;
  for (AIManager* a : AgentsOf(level)) {
    // Only an aggressive agent that cannot shoot will do, since it has to close in to do harm. The
    // first such agent is kept, but the last companion.
    const bool melee = a->basicProps.behaviourType == Kind::Aggresive && !a->basicProps.canShoot;
    if (melee && hunter == nullptr) hunter = a;
    if (a->basicProps.behaviourType == Kind::Companion) companion = a;
  }
  ASSERT_NE(hunter, nullptr);
  ASSERT_NE(companion, nullptr);
  // A copy of where the hunter stands now; the offsets below stay fixed to this spot once the
  // hunter moves.
  const Vector3 near = hunter->transform()->Position();
  player->transform()->SetPosition(near + Vector3(0, 0, 7));
  // The player has come up the street with its companion close behind.
  companion->basicProps.conpanionTarget->transform()->SetPosition(near + Vector3(-9, 0, 0));
  // Warp moves the agent together with its place on the navigation mesh. The companion lands 7 m
  // to one side of the hunter and 2 m short of its own target, so it has little reason to walk
  // off.
  companion->GetComponent<NavMeshAgent>()->Warp(near + Vector3(-7, 0, 0));
  Step(static_cast<int>(3.0f / kStep));
  EXPECT_EQ(hunter->CurrentTarget(), player);
  // A full bar is 108 points, so anything less means that a blow has landed.
  EXPECT_LT(health->playerHealth, 108);
  bool shot = false;
  for (const AIManager* a : AgentsOf(level)) {
    // Any agent's bar but the companion's own may have dropped, as the companion is free to pick a
    // hostile other than the hunter.
    shot |= a != companion && a->basicProps.agentHealtBar->FillAmount() < 1;
  }
  EXPECT_TRUE(shot);
}

}  // namespace
}  // namespace iron
