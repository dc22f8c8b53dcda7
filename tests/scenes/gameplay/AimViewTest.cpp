// The robot's aim view as built for play: the hands go onto the rifle and stay on it while the
// player looks around, the arms go back to the pose when aiming ends, the robot's attacks start
// from the aim view as from anywhere (the hands leave the rifle for a punch), the stick steps
// the robot about without turning it, and a form change ends the aim view cleanly.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "player/Handler.h"
#include "scenes/gameplay/GamePlayFixture.h"
#include "weapons/IKControl.h"
#include "weapons/aimNshoot.h"

namespace iron {
namespace {

class AimViewTest : public testing::GamePlayTest {
 protected:
  AimViewTest() {
    robot = Play(1).Robot_Player.get();
    aim = robot->GetComponent<aimNshoot>();
    hands = robot->GetComponent<IKControl>();
    anim = robot->GetComponent<Animator>();
    StepSeconds(0.5f);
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

TEST_F(AimViewTest, TheStickStepsTheAimingRobotAboutWithoutTurningIt) {
  Tap(KeyCode::Z);
  StepSeconds(0.3f);
  const Vector3 start = robot->transform()->Position();
  const Vector3 facing = robot->transform()->Forward();
  const Vector3 right = robot->transform()->Right();
  Key(KeyCode::D, true);
  StepSeconds(1.0f);
  Key(KeyCode::D, false);
  StepSeconds(0.3f);
  const Vector3 moved = robot->transform()->Position() - start;
  EXPECT_GT(Vector3::Dot(moved, right), 1.5f) << "D steps to the right";
  EXPECT_LT(std::fabs(Vector3::Dot(moved, facing)), 0.3f);
  EXPECT_GT(Vector3::Dot(robot->transform()->Forward(), facing), 0.999f) << "facing the same way";
  EXPECT_TRUE(aimNshoot::Aiming());
}

// The change panel is hidden while aiming; a change made all the same (by a script) leaves the
// aim view rather than keeping the camera on the hidden robot and the crosshair up.
TEST_F(AimViewTest, AFormChangeInTheAimViewEndsItCleanly) {
  Handler& h = *Handler::Instance;
  Tap(KeyCode::Z);
  StepSeconds(0.3f);
  ASSERT_TRUE(aim->_shoot.Crosshair->gameObject()->ActiveSelf());
  EXPECT_FALSE(h.RobotPlayerTransformButtons->ActiveSelf()) << "no change panel while aiming";

  h.Transform_To_Car_From_Robot();
  Step();
  EXPECT_FALSE(aimNshoot::Aiming());
  EXPECT_NE(Camera::main(), nullptr) << "the change is seen through the robot's camera";
  EXPECT_FALSE(aim->_shoot.Crosshair->gameObject()->ActiveSelf());
  StepSeconds(2.5f);
  ASSERT_EQ(h.ActiveForm(), h.Car_Player.get());
  EXPECT_EQ(Camera::main()->gameObject(), h.RccCamera.get());
  EXPECT_EQ(h.RobotCamera->transform()->Parent(), nullptr);

  h.Transform_To_Robot_From_Car();
  StepSeconds(2.5f);
  ASSERT_EQ(h.ActiveForm(), robot);
  EXPECT_EQ(Camera::main()->gameObject(), h.RobotCamera.get());
  EXPECT_TRUE(h.RobotPlayerTransformButtons->ActiveSelf());
  Tap(KeyCode::Z);
  StepSeconds(0.5f);
  EXPECT_TRUE(aimNshoot::Aiming()) << "and the robot aims again";
  EXPECT_EQ(h.RobotCamera->transform()->Parent(), aim->_aim.CameraPosition.get());
  EXPECT_LT(RightOff(), 0.02f);
}

}  // namespace
}  // namespace iron
