// The gameplay city's storm and traffic: the tornado walks its street loop at its pace and
// turns the corners; in play it stands down the street from the level's start, sweeps up a
// traffic car put in its path, and the traffic drives cars that shatter.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/packages/CarController.h"
#include "platform/packages/TrafficSpawner.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "scenes/gameplay/StormTrack.h"
#include "support/EngineFixture.h"
#include "support/VectorExpect.h"
#include "weapons/MeshDestroy.h"
#include "weapons/Tornado.h"
#include "weapons/TornadoFlyActivator.h"

namespace iron {
namespace {

// Tests the storm at two scales. The parameterised cases walk a bare StormTrack round a small loop
// and compare its position after a set time, and a further test gives it too few points. The
// hazards fixture instead loads the whole gameplay scene at level 1, where the tornado and the
// traffic run together and a car is put beside the storm.
struct TrackCase {
  const char* name;
  float seconds;
  Vector3 expected;
};

class StormTrackTest : public testing::EngineTest, public ::testing::WithParamInterface<TrackCase> {};

// A 20 x 10 loop walked at 5 m/s.
TEST_P(StormTrackTest, WalksTheLoopAtItsPace) {
  const TrackCase& c = GetParam();
  auto* track = scene().CreateGameObject("Storm")->AddComponent<StormTrack>();
  // The sides add up to 60 m, so a lap at 5 m/s takes 12 s. After 5 s the storm has gone 25 m: 20
  // along the first side and 5 up the second. After 14 s it has gone 70 m, which is 10 m into the
  // second lap.
  track->points = {{0, 0, 0}, {20, 0, 0}, {20, 0, 10}, {0, 0, 10}};
  track->speed = 5;
  track->sway = 0;
  // Adding a half rounds to the nearest whole step, where the cast alone would cut downwards.
  Step(static_cast<int>(c.seconds / kStep + 0.5f));
  testing::ExpectNear(track->transform()->Position(), c.expected, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Times, StormTrackTest,
                         ::testing::Values(TrackCase{"AlongTheFirstSide", 2, {10, 0, 0}},
                                           TrackCase{"RoundTheCorner", 5, {20, 0, 5}},
                                           TrackCase{"BackHome", 12, {0, 0, 0}},
                                           TrackCase{"OnTheSecondLap", 14, {10, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

using StormTrackLoopTest = testing::EngineTest;

TEST_F(StormTrackLoopTest, WithoutALoopItStaysPut) {
  GameObject* storm = scene().CreateGameObject("Storm");
  storm->transform()->SetPosition({3, 0, 4});
  // The single point lies away from the storm, so moving to it would show up as a failure.
  storm->AddComponent<StormTrack>()->points = {{9, 0, 9}};
  Step(10);
  testing::ExpectNear(storm->transform()->Position(), Vector3(3, 0, 4), 1e-5f);
  EXPECT_TRUE(log.Contains("a loop needs two points"));
}

class GamePlayHazardsTest : public testing::EngineTest {
 protected:
  // The scene has to be registered, the session started and the level chosen before the load. The
  // game manager outlives a test, so it is reset here and again in the destructor.
  GamePlayHazardsTest() {
    GameManager::ResetForTests();
    engine().Scenes().Register(kGamePlaySceneName, kGamePlayBuildIndex, BuildGamePlay);
    GameManager::Instance().StartSession();
    SaveLoad::SaveProgress();
    GameManager::Instance().CurrentLevel = 1;
    engine().Scenes().LoadNow(kGamePlaySceneName);
    Step();
  }
  ~GamePlayHazardsTest() override { GameManager::ResetForTests(); }

  static Tornado* TheTornado() { return GameObject::Find("Tornado")->GetComponent<Tornado>(); }
};

TEST_F(GamePlayHazardsTest, TheStormComesDownTheStreetAndSweepsUpACar) {
  Tornado* tornado = TheTornado();
  ASSERT_NE(tornado, nullptr);
  const Vector3 start = tornado->transform()->Position();
  EXPECT_GT(start.Magnitude(), 30) << "it should be seen coming, not start on the player";
  Step(static_cast<int>(2 / kStep));
  EXPECT_GT(Vector3::Distance(tornado->transform()->Position(), start), 4);

  auto* spawner = GameObject::Find("Traffic")->GetComponent<TrafficSpawner>();
  ASSERT_GT(spawner->ActiveCount(), 0);
  GameObject* car = nullptr;
  for (const Ref<GameObject>& ref : spawner->Cars()) {
    // Entries may be empty or switched off, so both are tested; the last active car is the one
    // used.
    if (ref && ref->ActiveSelf()) car = ref.get();
  }
  ASSERT_NE(car, nullptr);
  EXPECT_TRUE(car->CompareTag("TrafficCar"));
  EXPECT_EQ(car->Layer(), 12);
  EXPECT_NE(car->GetComponent<MeshDestroy>(), nullptr);
  ASSERT_NE(car->GetComponent<TornadoFlyActivator>(), nullptr);

  // The storm's place at this moment, kept as the reference point while the storm itself moves on.
  const Vector3 at = tornado->transform()->Position();
  car->GetComponent<CarController>()->Teleport(at + Vector3{3, 0.5f, 0}, Quaternion::identity());
  Step(static_cast<int>(3 / kStep));
  // Fails only if the car is still active, low and near that spot all at once; being put away,
  // lifted or carried off each passes.
  EXPECT_FALSE(car->ActiveSelf() && car->transform()->Position().y < 1 &&
               Vector3::Distance(car->transform()->Position(), at) < 6)
      << "the car stayed in the storm's path";
  // Needed as well, since a car could also have left the spot by driving away.
  EXPECT_TRUE(car->GetComponent<TornadoFlyActivator>()->activated);
}

}  // namespace
}  // namespace iron
