// The kit's poser turns animator states into visible poses on a kit robot: the joints it
// needs are on the robot, a kick swings the leg out and idle brings it back, walking and
// running swing the legs by speed, state names pick their motions, and a model without an
// animator or joints is reported once and left as it is.
#include <gtest/gtest.h>

#include <memory>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Scene.h"
#include "scenes/kit/ModelKit.h"
#include "scenes/kit/ModelPoser.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

using P = AnimatorController::Parameter;
using C = AnimatorController::Condition;
using Motion = ModelPoser::Motion;

// SmallKick plays once and returns to Grounded at its end, over a 0.1 blend. Dead can be entered
// from any state and has no way out. No transition looks at Forward, so changing it never leaves
// Grounded.
std::shared_ptr<const AnimatorController> Fighter() {
  return AnimatorController::Create({
      .name = "Fighter",
      .parameters = {P::Float("Forward"), P::Trigger("Kick"), P::Trigger("Die")},
      .states = {{.name = "Grounded"},
                 {.name = "SmallKick", .length = 0.8f, .loop = false},
                 {.name = "Dead", .length = 1.0f, .loop = false}},
      .transitions =
          {{.from = "Grounded", .to = "SmallKick", .conditions = {C::If("Kick")}, .duration = 0.1f},
           {.from = "SmallKick", .to = "Grounded", .exitTime = 1.0f, .duration = 0.1f},
           {.from = AnimatorController::kAnyState, .to = "Dead", .conditions = {C::If("Die")}}},
  });
}

class PoserTest : public testing::EngineTest {
 protected:
  // Each call points poser at the robot just built. The animator gets its controller before the
  // poser is added, so both are ready on the first frame.
  GameObject* Robot() {
    GameObject* robot = ModelKit::Robot(scene());
    robot->AddComponent<Animator>()->SetController(Fighter());
    poser = robot->AddComponent<ModelPoser>();
    return robot;
  }
  static Transform* Joint(GameObject* model, const char* path) {
    return model->transform()->Find(path);
  }
  // How far a joint is turned from the way it was built, in degrees.
  float Turned(Transform* joint, Quaternion rest) const {
    // The angle has no sign, so a swing forwards and a swing backwards count alike.
    return Quaternion::Angle(rest, joint->LocalRotation());
  }
  ModelPoser* poser = nullptr;
};

TEST_F(PoserTest, TheKitRobotHasEveryLimbJoint) {
  GameObject* robot = Robot();
  Step();
  // Walks the enum by number, so the joints must stay numbered without gaps, with kHips first and
  // kRightShin last. A joint added outside that range would not be checked.
  for (int j = ModelPoser::kHips; j <= ModelPoser::kRightShin; ++j) {
    EXPECT_TRUE(poser->HasJoint(static_cast<ModelPoser::Joint>(j))) << j;
  }
  // The foot and fist are looked up by their path in the model, not through the poser.
  EXPECT_NE(Joint(robot, "Hips/RightLeg/RightShin/Foot"), nullptr);
  EXPECT_NE(Joint(robot, "Hips/RightArm/RightForearm/Fist"), nullptr);
}

TEST_F(PoserTest, AKickSwingsTheLegOutAndIdleBringsItBack) {
  GameObject* robot = Robot();
  Transform* leg = Joint(robot, "Hips/RightLeg");
  // Taken before the first step, while the leg is still as it was built. Later it would already
  // include the poser's work.
  const Quaternion rest = leg->LocalRotation();
  Step(10);
  EXPECT_LT(Turned(leg, rest), 2.0f);
  robot->GetComponent<Animator>()->SetTrigger("Kick");
  float widest = 0;
  // The leg is measured after every step and the widest angle kept, because one sample could miss
  // the top of the swing. The 25 steps end while the kick is still playing, as the motion check
  // shows.
  for (int i = 0; i < 25; ++i) {
    Step();
    widest = std::max(widest, Turned(leg, rest));
  }
  EXPECT_EQ(poser->CurrentMotion(), Motion::Kick1);
  EXPECT_GT(widest, 60.0f);
  Step(40);  // the kick ends and blends back into standing
  EXPECT_EQ(poser->CurrentMotion(), Motion::Locomotion);
  EXPECT_LT(Turned(leg, rest), 2.0f);
}

TEST_F(PoserTest, LegsSwingWiderRunningThanWalkingAndRestStanding) {
  GameObject* robot = Robot();
  Transform* leg = Joint(robot, "Hips/LeftLeg");
  const Quaternion rest = leg->LocalRotation();
  auto* animator = robot->GetComponent<Animator>();
  const auto swing = [&](float forward) {
    // The state stays Grounded throughout, so a wider swing comes from the Forward value alone.
    animator->SetFloat("Forward", forward);
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
      Step();
      widest = std::max(widest, Turned(leg, rest));
    }
    return widest;
  };
  // Standing is measured first, while the legs are still. After a run, the first samples could
  // catch the stride dying away and make standing look wide.
  const float standing = swing(0);
  const float walking = swing(0.5f);
  const float running = swing(1);
  EXPECT_LT(standing, 2.0f);
  EXPECT_GT(walking, 20.0f);
  // Running must beat walking by a clear 10 degrees, so a tiny difference does not pass.
  EXPECT_GT(running, walking + 10);
}

TEST_F(PoserTest, DyingLaysTheRobotDownAndStaysDown) {
  GameObject* robot = Robot();
  Transform* hips = Joint(robot, "Hips");
  // The standing height is read before any step, as the measure for how far the hips drop.
  const float standing = hips->LocalPosition().y;
  Step(5);
  robot->GetComponent<Animator>()->SetTrigger("Die");
  // Dead neither loops nor leads anywhere, so the robot must still be lying down after this long
  // wait.
  Step(100);
  EXPECT_EQ(poser->CurrentMotion(), Motion::Dying);
  EXPECT_LT(hips->LocalPosition().y, standing - 0.5f);
  // Upright hips would give an angle near 0 and hips lying flat one near 90, so more than 70 means
  // the robot is down and not just crouching.
  EXPECT_GT(Vector3::Angle(hips->Up(), Vector3::up()), 70.0f);
}

struct NameCase {
  const char* state;
  Motion motion;
};

// Needs no scene or engine fixture, because MotionOf is called on the class and works from the
// name alone.
class PoserNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PoserNameTest, StateNamesPickTheirMotion) {
  EXPECT_EQ(ModelPoser::MotionOf(GetParam().state), GetParam().motion) << GetParam().state;
}

// Some names contain a word that belongs to another motion: SuperPunch is not a plain punch, and
// MoveAttack is Airborne while Attack3 is a punch. The cases are numbered rather than named
// because test names may not contain spaces, as "Fly Flame Attack" does.
INSTANTIATE_TEST_SUITE_P(
    Names, PoserNameTest,
    ::testing::Values(NameCase{"Idle", Motion::Idle}, NameCase{"Grounded", Motion::Locomotion},
                      NameCase{"Walk", Motion::Locomotion}, NameCase{"Run", Motion::Locomotion},
                      NameCase{"Airborne", Motion::Airborne}, NameCase{"SmallKick", Motion::Kick1},
                      NameCase{"MediumKick", Motion::Kick2}, NameCase{"BigKick", Motion::Kick3},
                      NameCase{"Punch", Motion::Punch1}, NameCase{"MediumPunch", Motion::Punch2},
                      NameCase{"BigPunch", Motion::Punch3}, NameCase{"Attack3", Motion::Punch3},
                      NameCase{"FireBall", Motion::Throw},
                      NameCase{"SuperPunch", Motion::SuperPunch},
                      NameCase{"MoveAttack", Motion::Airborne}, NameCase{"Hit", Motion::Hit},
                      NameCase{"GetHit", Motion::Hit}, NameCase{"Dead", Motion::Dying},
                      NameCase{"Death", Motion::Dying}, NameCase{"Fly Flame Attack", Motion::Fly},
                      NameCase{"Forward", Motion::FoldForward},
                      NameCase{"Backwards", Motion::FoldBackwards}),
    [](const auto& info) { return std::to_string(info.index); });

TEST_F(PoserTest, WithoutAnAnimatorOrJointsItSaysSoOnceAndLeavesTheModel) {
  // Built without the fixture's Robot(), which would add an animator. The statue has joints but no
  // Animator, and the crate further down has an Animator but no joints.
  GameObject* robot = ModelKit::Robot(scene());
  robot->name = "Statue";
  robot->AddComponent<ModelPoser>();
  Transform* leg = Joint(robot, "Hips/RightLeg");
  const Quaternion rest = leg->LocalRotation();
  GameObject* crate = scene().CreateGameObject("Crate");
  crate->AddComponent<Animator>()->SetController(Fighter());
  crate->AddComponent<ModelPoser>();
  // Five frames give a repeated warning the chance to show, so a count of 1 proves that each is
  // logged once and not every frame.
  Step(5);
  // Exact equality, not a tolerance: the poser must not touch the leg at all.
  EXPECT_EQ(leg->LocalRotation(), rest);
  EXPECT_EQ(log.Count("ModelPoser on \"Statue\" has no Animator"), 1u);
  EXPECT_EQ(log.Count("ModelPoser on \"Crate\" finds none of the joints"), 1u);
}

}  // namespace
}  // namespace iron
