// The gameplay scene's ships as the game builds them: a fighting ship comes in from its sky
// point at a target on the player's layer, stops within firing distance and hits it with its
// bolts; the player's shots bring it down; a carrier lets a robot down onto the street.
#include <gtest/gtest.h>

#include "enemies/FlyingAIPathfinding.h"
#include "enemies/SpaceShipHeath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/Handler.h"
#include "scenes/gameplay/GamePlayShips.h"
#include "support/DamageCounter.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

using Target = testing::DamageCounter;

// Flies the game's own ship templates over a flat arena with one motionless player. The
// constructor lays the ground, builds the navigation mesh, places a player that counts the hits it
// takes, and has the ships' builder fill in a handler. Tests then copy a template from that
// handler, step time and read the hits, the score or the robots let down.
class GamePlayShipsTest : public testing::EngineTest {
 protected:
  GamePlayShipsTest() {
    GameObject* ground = scene().CreateGameObject("Ground");
    ground->SetTag("Ground");
    ground->SetLayer(8);
    // The box is 1 thick, so its centre at -0.5 puts the ground's surface at height 0.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({300, 1, 300});
    ground->AddComponent<NavMeshSource>();
    // Must follow the source added above, or the mesh would be built without this ground.
    scene().GetSystem<NavigationSystem>().EnsureBuilt();
    player = scene().CreateGameObject("Robot_Player");
    player->SetTag("Player");
    player->SetLayer(10);
    player->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->SetCenter({0, 1, 0});
    target = player->AddComponent<Target>();
    GameObject* holder = scene().CreateGameObject("Handler");
    handler = holder->AddComponent<Handler>();
    handler->RespawnE_Zero = true;
    // The builder writes its templates and sky points into the handler, so the handler has to
    // exist first.
    BuildGamePlayShips(scene(), *handler);
  }
  // The instance is static; clearing it keeps the next test from seeing this test's handler.
  ~GamePlayShipsTest() override { Handler::Instance.Reset(); }

  // Adding a half rounds to the nearest frame: a quotient of 599.9999 gives 600 steps where plain
  // truncation would give 599.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }

  GameObject* player = nullptr;
  Target* target = nullptr;
  Handler* handler = nullptr;
};

TEST_F(GamePlayShipsTest, TemplatesAndSkyPointsAreSetOnTheController) {
  ASSERT_NE(handler->SpaceShip.get(), nullptr);
  ASSERT_NE(handler->SpawnerShip.get(), nullptr);
  EXPECT_TRUE(handler->SpaceShip->CompareTag("SpaceShip"));
  EXPECT_TRUE(handler->SpawnerShip->CompareTag("AirItem"));
  EXPECT_EQ(handler->SpaceShip->Layer(), 13);
  EXPECT_TRUE(handler->SpawnerShip->GetComponent<FlyingAIPathfinding>()->enemySpawner);
  for (const auto* points : {&handler->SpawnerPoints_Robots, &handler->SpawnerPoints_RCC,
                             &handler->SpawnerPoints_Space}) {
    // An empty list would pass the loop below without checking a single height.
    ASSERT_FALSE(points->empty());
    for (const Ref<GameObject>& point : *points) {
      const float y = point->transform()->Position().y;
      EXPECT_GE(y, 25.0f);
      EXPECT_LE(y, 40.0f);
    }
  }
}

TEST_F(GamePlayShipsTest, AShipComesInStopsWithinThirtyMetresAndHitsItsTarget) {
  // The start is about 95 m from the player, the root of 30² + 90², so the ship has to fly in
  // before it can fire.
  GameObject* ship = Instantiate(handler->SpaceShip.get(), {0, 30, -90}, Quaternion::identity());
  auto* flight = ship->GetComponent<FlyingAIPathfinding>();
  StepSeconds(12);
  const float distance = Vector3::Distance(ship->transform()->Position(), player->transform()->Position());
  EXPECT_TRUE(flight->IsFiring());
  EXPECT_LE(distance, 30.0f);
  EXPECT_GT(distance, 25.0f) << "stops where it came within range";
  EXPECT_GT(target->hits, 0) << "its bolts reach the target";
  // Counted once bolts are already landing, so their flight time cancels out and 6 s at one per 3
  // s gives exactly two more.
  const int hits = target->hits;
  StepSeconds(6);
  EXPECT_EQ(target->hits, hits + 2) << "one bolt every 3 s";
}

TEST_F(GamePlayShipsTest, ShotDownItPaysOnceAndLeavesTheRadar) {
  GameObject* ship = Instantiate(handler->SpaceShip.get(), {0, 30, -90}, Quaternion::identity());
  auto* marker = ship->GetComponent<MiniMapItem>();
  Step();
  const int score = handler->score;
  // No frame runs between the four hits, so those after the ship is down arrive before it is gone;
  // the score must still rise by a single 200.
  for (int hit = 0; hit < 4; ++hit) ship->SendMessage("RecieveDamage", 100.0f);
  EXPECT_EQ(handler->score - score, 200);
  // Read before the next step, which removes the ship and its marker with it.
  EXPECT_FALSE(marker->IsShown());
  Step();
  EXPECT_TRUE(scene().FindGameObjectsWithTag("SpaceShip").empty());
}

TEST_F(GamePlayShipsTest, ACarrierInViewLetsARobotDownOntoTheStreet) {
  GameObject* cam = scene().CreateGameObject("Camera");
  cam->transform()->SetPosition({0, 10, -60});
  cam->AddComponent<Camera>();
  GameObject* point = scene().CreateGameObject("Sky Point");
  point->transform()->SetPosition({0, 25, 20});
  GameObject* carrier = Instantiate(handler->SpawnerShip.get(), {0, 25, 50}, Quaternion::identity());
  // The carrier's goal is set by hand, 30 m from where it starts and on the camera's side of it.
  carrier->GetComponent<FlyingAIPathfinding>()->target = point->transform();
  StepSeconds(6);
  const auto& enemies = scene().FindGameObjectsWithTag("Enemy");
  ASSERT_EQ(enemies.size(), 1u);
  // The ground's surface is at 0, so the robot must have come down the whole way from about 25 m.
  EXPECT_NEAR(enemies.front()->transform()->Position().y, 0, 0.3f) << "on the street";
}

}  // namespace
}  // namespace iron
