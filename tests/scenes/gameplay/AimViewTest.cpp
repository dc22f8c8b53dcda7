// The robot's aim view as built for play: the hands go onto the rifle and stay on it while the
// player looks around, the arms go back to the pose when aiming ends, and the robot's attacks
// start from the aim view as from anywhere (the hands leave the rifle for a punch).
#include <gtest/gtest.h>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "player/Handler.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "support/EngineFixture.h"
#include "weapons/IKControl.h"
#include "weapons/aimNshoot.h"

namespace iron {
namespace {

class AimViewTest : public testing::EngineTest {
 protected:
  AimViewTest() {
    GameManager::ResetForTests();
    engine().Scenes().Register(kGamePlaySceneName, kGamePlayBuildIndex, BuildGamePlay);
    GameManager& session = GameManager::Instance();
    session.StartSession();
    SaveData::Instance->Level = 1;
    SaveLoad::SaveProgress();
    session.CurrentLevel = 1;
    engine().Scenes().LoadNow(kGamePlaySceneName);
    Step();
    robot = Handler::Instance->Robot_Player.get();
    aim = robot->GetComponent<aimNshoot>();
    hands = robot->GetComponent<IKControl>();
    anim = robot->GetComponent<Animator>();
    StepSeconds(0.5f);
  }
  ~AimViewTest() override { GameManager::ResetForTests(); }

  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }
  void Tap(KeyCode key) {
    Input::Queue().Push(InputEvent::Key(key, true));
    Step();
    Input::Queue().Push(InputEvent::Key(key, false));
    Step();
  }
  static void Look(float x, float y) {
    Input::Queue().Push(InputEvent::Pad(PadAxis::RightX, x));
    Input::Queue().Push(InputEvent::Pad(PadAxis::RightY, y));
  }
  Transform& RightHand() const { return *hands->RightArm.hand; }
  Transform& LeftHand() const { return *hands->LeftArm.hand; }
  float RightOff() const { return (RightHand().Position() - hands->RightHandIK.Target->Position()).Magnitude(); }
  float LeftOff() const { return (LeftHand().Position() - hands->LeftHandIK.Target->Position()).Magnitude(); }
  // Where the hand is on the robot, whichever way the robot faces.
  Vector3 OnRobot(const Transform& hand) const { return robot->transform()->InverseTransformPoint(hand.Position()); }
  Vector3 AimPoint() const {
    const Transform& view = *aim->_shoot.RaycastPoint;
    return view.Position() + view.Forward() * aim->_shoot.RaycastDistance;
  }
  Name State() const { return anim->Pose().state; }

  GameObject* robot = nullptr;
  aimNshoot* aim = nullptr;
  IKControl* hands = nullptr;
  Animator* anim = nullptr;
};

TEST_F(AimViewTest, TheHandsHoldTheRifleWhileThePlayerLooksAroundAndLetGoAfter) {
  ASSERT_NE(hands, nullptr);
  ASSERT_TRUE(hands->RightArm.hand && hands->LeftArm.hand);
  const Vector3 restingRight = OnRobot(RightHand());
  const float fromAimPoint = (RightHand().Position() - AimPoint()).Magnitude();
  const float leftOffAtRest = LeftOff();

  Tap(KeyCode::Z);
  ASSERT_TRUE(aimNshoot::Aiming());
  StepSeconds(0.5f);
  EXPECT_LT(RightOff(), 0.02f) << "the right hand is on the rifle's grip";
  EXPECT_LT(LeftOff(), leftOffAtRest - 0.2f) << "the left hand reaches for the fore-grip";
  EXPECT_LT((RightHand().Position() - AimPoint()).Magnitude(), fromAimPoint - 0.2f)
      << "the hand has gone up and forwards, towards what the view is on";

  // Looking right and up turns the robot and raises the rifle; the hands go with it.
  const Vector3 facing = robot->transform()->Forward();
  Look(0.8f, 0.6f);
  for (int frame = 0; frame < 30; ++frame) {
    Step();
    ASSERT_LT(RightOff(), 0.03f) << "frame " << frame;
  }
  Look(0, 0);
  StepSeconds(0.3f);
  EXPECT_LT(Vector3::Dot(facing, robot->transform()->Forward()), 0.95f) << "the robot turned";
  EXPECT_GT(aim->Y, 0) << "the view rose";
  EXPECT_LT(RightOff(), 0.02f);

  Tap(KeyCode::Z);
  ASSERT_FALSE(aimNshoot::Aiming());
  StepSeconds(0.2f);
  EXPECT_LT((OnRobot(RightHand()) - restingRight).Magnitude(), 0.05f) << "the arm hangs as posed again";
  EXPECT_GT(RightOff(), 0.1f);
}

TEST_F(AimViewTest, TheAttacksPlayFromTheAimViewAndTheHandsComeBackToTheRifle) {
  Tap(KeyCode::Z);
  StepSeconds(0.5f);
  ASSERT_TRUE(aimNshoot::Aiming());

  Tap(KeyCode::K);
  StepSeconds(0.1f);
  EXPECT_EQ(State().text(), "SmallKick") << "a kick from the aim view";
  StepSeconds(1.0f);
  EXPECT_EQ(State().text(), "Grounded");

  Tap(KeyCode::L);
  StepSeconds(0.15f);
  EXPECT_EQ(State().text(), "Punch") << "then a punch";
  EXPECT_LT(hands->Grip(), 0.5f) << "the hands leave the rifle to punch";
  StepSeconds(1.0f);
  EXPECT_EQ(State().text(), "Grounded");
  EXPECT_FLOAT_EQ(hands->Grip(), 1) << "and take it again";
  EXPECT_LT(RightOff(), 0.02f);

  Tap(KeyCode::V);
  StepSeconds(0.2f);
  EXPECT_EQ(State().text(), "MoveAttack") << "the super punch leaps from the aim view";
  StepSeconds(2.0f);
  EXPECT_TRUE(aimNshoot::Aiming()) << "and the robot is still aiming when it lands";
  EXPECT_EQ(State().text(), "Grounded");
}

}  // namespace
}  // namespace iron
