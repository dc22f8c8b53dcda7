// The player's side of the gameplay scene as built for play: the robot walking on the keys,
// the form changes through their keys with one camera in play each time, the pickups of every
// level, and the score target ending a level once.
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "level/GameController.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "scenes/GameLayers.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "player/Handler.h"
#include "scenes/gameplay/GamePlayLevels.h"
#include "scenes/gameplay/GamePlayPlayer.h"
#include "scenes/gameplay/GamePlayFixture.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "support/DamageCounter.h"

namespace iron {
namespace {

// Something on the enemies' layer that counts the blows it takes.
using Dummy = testing::DamageCounter;

class GamePlayPlayerTest : public testing::GamePlayTest {
 protected:
  static int MainCameras() {
    int count = 0;
    for (Camera* camera : Camera::allCameras()) {
      count += camera->IsActiveAndEnabled() && camera->CompareTag(Camera::kMainCameraTag);
    }
    return count;
  }
};

TEST_F(GamePlayPlayerTest, TheRobotStartsAtTheLevelsStartAndWalksOnTheKeys) {
  Handler& h = Play(1);
  GameObject* robot = h.Robot_Player.get();
  ASSERT_TRUE(robot->ActiveSelf());
  EXPECT_EQ(h.ActiveForm(), robot);
  StepSeconds(0.5f);
  const Vector3 start = robot->transform()->Position();
  Key(KeyCode::W, true);
  StepSeconds(2);
  Key(KeyCode::W, false);
  const Vector3 walked = robot->transform()->Position() - start;
  EXPECT_GT(walked.z, 2) << "W walks the robot forwards";
  EXPECT_NEAR(walked.y, 0, 0.1f) << "on the ground";
  EXPECT_EQ(Camera::main()->gameObject(), h.RobotCamera.get());
}

TEST_F(GamePlayPlayerTest, TheKeysChangeFormsWithOneCameraInPlayAtATime) {
  Handler& h = Play(1);
  const struct {
    KeyCode key;
    GameObject* form;
    GameObject* camera;
  } steps[] = {
      {KeyCode::Alpha2, h.Car_Player.get(), h.RccCamera.get()},
      {KeyCode::Alpha1, h.Robot_Player.get(), h.RobotCamera.get()},
      {KeyCode::Alpha3, h.Lizard_Player.get(), h.LizardCamera.get()},
      {KeyCode::Alpha2, h.Car_Player.get(), h.RccCamera.get()},
      {KeyCode::Alpha3, h.Lizard_Player.get(), h.LizardCamera.get()},
      {KeyCode::Alpha1, h.Robot_Player.get(), h.RobotCamera.get()},
  };
  for (const auto& step : steps) {
    Tap(step.key);
    StepSeconds(2.5f);
    EXPECT_EQ(h.ActiveForm(), step.form) << step.form->name;
    EXPECT_EQ(MainCameras(), 1) << step.form->name;
    EXPECT_TRUE(step.camera->ActiveInHierarchy()) << step.form->name;
  }
  EXPECT_FALSE(log.Contains("ignored"));
}

// The animal faces ships, so the robots the waves brought are cleared when the player changes
// into it; the level's own guards stay, or a fight the level asks for would be won by it.
TEST_F(GamePlayPlayerTest, ChangingIntoTheAnimalClearsTheWavesRobotsButNotTheLevelsGuards) {
  Handler& h = Play(1);
  const auto guards = [] {
    int count = 0;
    for (GameObject* robot : GameObject::FindGameObjectsWithTag("Enemy")) count += robot->name != "Wave Robot";
    return count;
  };
  const int posted = guards();
  ASSERT_GT(posted, 0) << "the first level's fight has its robots";
  GameObject* wave = scene().CreateGameObject("Wave Robot");
  wave->SetTag("Enemy");
  const Ref<GameObject> waveRobot = wave;
  Tap(KeyCode::Alpha3);
  StepSeconds(2.5f);
  ASSERT_EQ(h.ActiveForm(), h.Lizard_Player.get());
  EXPECT_FALSE(waveRobot) << "the wave's robot is cleared";
  EXPECT_EQ(guards(), posted) << "the guards hold their posts";
}

// Each form, shown after its change, goes forwards on W: the car drives, the animal rolls.
TEST_F(GamePlayPlayerTest, TheCarDrivesAndTheAnimalRollsOnTheKeys) {
  Handler& h = Play(1);
  const struct {
    KeyCode key;
    GameObject* moved;
  } forms[] = {{KeyCode::Alpha2, h.Car_Player.get()},
               {KeyCode::Alpha1, nullptr},
               {KeyCode::Alpha3, h.Lizard_Player->transform()->GetChild(1)->gameObject()}};
  for (const auto& form : forms) {
    Tap(form.key);
    StepSeconds(2.5f);
    if (form.moved == nullptr) continue;
    const Vector3 start = form.moved->transform()->Position();
    const Vector3 ahead = Camera::main()->transform()->Forward();
    Key(KeyCode::W, true);
    StepSeconds(2);
    Key(KeyCode::W, false);
    const Vector3 moved = form.moved->transform()->Position() - start;
    EXPECT_GT(Vector3::Dot(moved, Vector3(ahead.x, 0, ahead.z).Normalized()), 1.5f)
        << form.moved->name << " moved " << moved.x << ", " << moved.z;
  }
}

TEST_F(GamePlayPlayerTest, EveryLevelHasPickupsOfEachKindAlongItsWay) {
  for (int level = 1; level <= 6; ++level) {
    Play(level);
    for (const char* tag : {"Coin", "Germs", "Cash", "Health"}) {
      EXPECT_GE(GameObject::FindGameObjectsWithTag(tag).size(), 1u) << tag << " in level " << level;
    }
  }
}

TEST_F(GamePlayPlayerTest, WalkingThroughAPickupCreditsItAndTheHudShowsIt) {
  Handler& h = Play(1);
  const int before = SaveData::Instance->Coins;
  GameObject* coin = GameObject::FindGameObjectsWithTag("Coin").front();
  h.Robot_Player->transform()->SetPosition(coin->transform()->Position() - Vector3(0, 1, 0));
  Step(5);
  EXPECT_EQ(SaveData::Instance->Coins, before + 100);
  EXPECT_EQ(h.coinCollected->text, "100");
}

TEST_F(GamePlayPlayerTest, TheScoreTargetOfLevelThreeWinsTheLevelOnceOnTheSixthReward) {
  Handler& h = Play(3);
  EXPECT_EQ(h.targetScore->text, "1100");
  for (int i = 0; i < 5; ++i) h.EnemyReward();
  Step(3);
  EXPECT_EQ(GameManager::Instance().Objectives, 4);
  h.AirCash();
  Step(5);
  EXPECT_EQ(GameManager::Instance().Objectives, 0);
  auto* controller = GameObject::FindWithTag(GameController::kTag)->GetComponent<GameController>();
  StepSeconds(controller->GameWinDelay + 0.5f);
  EXPECT_EQ(log.Count("Level 3 complete"), 1u);
  EXPECT_EQ(SaveData::Instance->Level, 4);
}

TEST_F(GamePlayPlayerTest, AnEmptyHealthBarLosesTheLevel) {
  Handler& h = Play(1);
  h.Robot_Player->SendMessage("RecieveDamage", 60.0f);
  EXPECT_NEAR(h.healthBar->FillAmount(), 48.0f / 108, 1e-4f);
  EXPECT_FALSE(GameManager::Instance().GameStatus);
  h.Robot_Player->SendMessage("RecieveDamage", 48.0f);
  EXPECT_EQ(GameManager::Instance().GameStatus, GameManager::kLooseStatus);
}


// A dummy standing `ahead` metres in front of the robot, its height of a robot.
Dummy* DummyAhead(Scene& scene, GameObject& robot, float ahead) {
  GameObject* dummy = scene.CreateGameObject("Dummy");
  dummy->SetLayer(GameLayers::kEnemy);
  const Transform& t = *robot.transform();
  dummy->transform()->SetPosition(t.Position() + t.Forward() * ahead + Vector3(0, 1, 0));
  dummy->AddComponent<BoxCollider>()->SetSize({1.2f, 2, 1.2f});
  return dummy->AddComponent<Dummy>();
}

TEST_F(GamePlayPlayerTest, TheRobotsKickAndFireBallHurtWhatStandsBeforeIt) {
  Handler& h = Play(1);
  GameObject* robot = h.Robot_Player.get();
  StepSeconds(0.5f);
  // Every fist and foot is armed for the swing; each strikes at most once.
  Dummy* close = DummyAhead(scene(), *robot, 1.3f);
  Tap(KeyCode::K);
  StepSeconds(1.0f);
  EXPECT_GE(close->hits, 1) << "the kick lands";
  EXPECT_LE(close->hits, 4);
  EXPECT_FLOAT_EQ(close->total, 20.0f * static_cast<float>(close->hits));

  close->gameObject()->SetActive(false);
  Dummy* far = DummyAhead(scene(), *robot, 9);
  Tap(KeyCode::F);
  StepSeconds(2.0f);
  EXPECT_EQ(far->hits, 1) << "the thrown fire ball reaches it";
  EXPECT_FLOAT_EQ(far->total, 100);
}

}  // namespace
}  // namespace iron
