// The reference level: as full as it promises from its first frame, never over however long it
// runs (its robot walks, fights and can't lose; fallen robots come back), and the same run
// whatever seed the engine was started with.
#include <gtest/gtest.h>

#include <memory>

#include "core/GameManager.h"
#include "enemies/AIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/Debug.h"
#include "platform/services/Random.h"
#include "player/Handler.h"
#include "scenes/GameScenes.h"
#include "scenes/reference/EnemyRefill.h"
#include "scenes/reference/ReferenceLevelScene.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

// Runs the reference level in fixed steps of a sixtieth of a second, so a frame count is also a
// length of game time, and reads the outcome from tagged objects, Handler and GameManager. Loading
// the scene fills these in, so each test loads it before looking anything up. Two tests use the
// fixture's engine through Load; the seed test builds an engine for each run, because the seed is
// given at construction.
constexpr float kStep = 1.0f / 60.0f;

std::size_t Tagged(const char* tag) { return GameObject::FindGameObjectsWithTag(tag).size(); }

class ReferenceLevelTest : public testing::EngineTest {
 protected:
  ReferenceLevelTest() {
    GameManager::ResetForTests();
    RegisterGameScenes(engine().Scenes());
  }
  ~ReferenceLevelTest() override { GameManager::ResetForTests(); }

  // Returns void because a failing ASSERT_TRUE does a plain return. The single step runs the first
  // frame before anything is counted.
  void Load() {
    ASSERT_TRUE(engine().Scenes().LoadNow(kReferenceLevelSceneName));
    Step(1, kStep);
  }
};

TEST_F(ReferenceLevelTest, HoldsWhatItPromisesFromTheFirstFrame) {
  Load();
  const ReferenceLevelCounts counts;
  EXPECT_EQ(Tagged("Enemy"), static_cast<std::size_t>(counts.robots + counts.agents));
  std::size_t walkers = 0;
  // Robots and agents share the Enemy tag; having an AIManager is what tells the agents apart.
  for (GameObject* enemy : GameObject::FindGameObjectsWithTag("Enemy")) walkers += enemy->GetComponent<AIManager>() != nullptr ? 1 : 0;
  EXPECT_EQ(walkers, static_cast<std::size_t>(counts.agents));
  EXPECT_EQ(Tagged("Props"), static_cast<std::size_t>(counts.props));
  EXPECT_EQ(Tagged("TrafficCar"), static_cast<std::size_t>(counts.cars));
  EXPECT_EQ(Tagged("SpaceShip"), static_cast<std::size_t>(counts.fighters));
  EXPECT_EQ(Tagged("AirItem"), static_cast<std::size_t>(counts.carriers));
  EXPECT_NE(GameObject::Find("Tornado"), nullptr);
  ASSERT_NE(Handler::Instance.get(), nullptr);
  EXPECT_EQ(Handler::Instance->ActiveForm(), Handler::Instance->Robot_Player.get());
}

TEST_F(ReferenceLevelTest, RunsOnWithTheRobotFightingAndTheRanksKeptFull) {
  Load();
  Handler& handler = *Handler::Instance.get();
  GameObject* robot = handler.Robot_Player.get();
  ASSERT_NE(robot, nullptr);
  const Vector3 start = robot->transform()->Position();
  const GameObject* tornado = GameObject::Find("Tornado");
  const Vector3 stormStart = tornado->transform()->Position();
  // 1200 frames at 1/60 s make 20 seconds of game time.
  Step(20 * 60, kStep);

  EXPECT_FALSE(GameManager::Instance().GameStatus.has_value());
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_GT(handler.CurrentHealth, 0.0f);
  EXPECT_EQ(handler.ActiveForm(), robot);
  // Straight-line distance from the start, so a robot pacing back to the same spot would not pass
  // however far it walked.
  EXPECT_GT(Vector3::Distance(robot->transform()->Position(), start), 5.0f);
  EXPECT_GT(Vector3::Distance(tornado->transform()->Position(), stormStart), 20.0f);
  // Robots fell, to the robot's fists or the storm, and came back.
  const auto* refill = GameObject::Find("Robot Refill")->GetComponent<EnemyRefill>();
  EXPECT_GT(refill->Refills(), 0);
  const ReferenceLevelCounts counts;
  // Up to 10 may be missing when the run stops. The subtraction is unsigned, so robots and agents
  // together must number at least 10 or the bound wraps to a huge value.
  EXPECT_GE(Tagged("Enemy"), static_cast<std::size_t>(counts.robots + counts.agents) - 10);
  EXPECT_EQ(Tagged("SpaceShip") + Tagged("AirItem"), 8u);
}

// The scene starts the generator from its own seed, so the engine's seed changes nothing.
TEST_F(ReferenceLevelTest, EveryRunIsTheSameWhateverTheEngineSeed) {
  const auto run = [](std::uint32_t engineSeed) {
    GameManager::ResetForTests();
    Engine engine(EngineOptions{engineSeed, true});
    RegisterGameScenes(engine.Scenes());
    EXPECT_TRUE(engine.Scenes().LoadNow(kReferenceLevelSceneName));
    engine.RunFrames(240, kStep);
    const Vector3 robot = Handler::Instance->Robot_Player->transform()->Position();
    // Drawn after the last frame to show where the generator stands: a run that had used more
    // numbers would almost surely differ here, even with the robot in the same place.
    const std::uint32_t next = Random::NextUInt();
    GameManager::ResetForTests();
    return std::make_pair(robot, next);
  };
  EXPECT_EQ(run(1), run(99));
}

}  // namespace
}  // namespace iron
