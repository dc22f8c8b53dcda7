// The limb solver: where the hand ends up for goals near, far, behind, at the shoulder and on the
// arm's own line, with the bones kept their length and the elbow on the hint's side; and the
// same on posed transforms under a turned body, blended by the weight.
#include "platform/animation/TwoBoneIK.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "support/EngineFixture.h"
#include "support/VectorExpect.h"

namespace iron {
namespace {

using testing::ExpectNear;

constexpr float kUpper = 0.36f;
constexpr float kLower = 0.26f;
// An arm hanging straight down from the shoulder at the origin, as the robot's rests.
const TwoBoneIK::Limb kHanging{{0, 0, 0}, {0, -kUpper, 0}, {0, -kUpper - kLower, 0}};
// Out to the right, down and back: where a right elbow should point.
const Vector3 kOutAndDown{0.5f, -0.5f, -0.3f};

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct GoalCase {
  std::string name;
  Vector3 goal;
  Vector3 hint;
  Vector3 hand;  // where the hand should be
};

class TwoBoneGoals : public ::testing::TestWithParam<GoalCase> {};

TEST_P(TwoBoneGoals, TheHandEndsWhereItCanWithTheBonesWhole) {
  const GoalCase& c = GetParam();
  const TwoBoneIK::Limb bent = TwoBoneIK::Bent(kHanging, TwoBoneIK::Solve(kHanging, c.goal, c.hint));
  ASSERT_TRUE(Finite(bent.mid) && Finite(bent.end));
  ExpectNear(bent.root, kHanging.root);
  EXPECT_NEAR((bent.mid - bent.root).Magnitude(), kUpper, 1e-4f);
  EXPECT_NEAR((bent.end - bent.mid).Magnitude(), kLower, 1e-4f);
  ExpectNear(bent.end, c.hand, 2e-3f);
  // The elbow stands off the shoulder-to-hand line on the hint's side (or on the line).
  const Vector3 dir = (bent.end - bent.root).Normalized();
  const Vector3 elbowOff = Vector3::ProjectOnPlane(bent.mid - bent.root, dir);
  const Vector3 hintOff = Vector3::ProjectOnPlane(c.hint, dir);
  if (hintOff.Magnitude() > 1e-3f) {
    EXPECT_GE(Vector3::Dot(elbowOff, hintOff), -1e-4f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Goals, TwoBoneGoals,
    ::testing::Values(
        GoalCase{"InFront", {0.1f, -0.2f, 0.35f}, kOutAndDown, {0.1f, -0.2f, 0.35f}},
        GoalCase{"Behind", {0.1f, -0.3f, -0.3f}, kOutAndDown, {0.1f, -0.3f, -0.3f}},
        GoalCase{"AcrossTheChest", {-0.3f, -0.1f, 0.3f}, kOutAndDown, {-0.3f, -0.1f, 0.3f}},
        GoalCase{"OverheadJustInReach", {0, 0.6f, 0}, kOutAndDown, {0, 0.6f, 0}},
        // Stretched straight along the way to the goal.
        GoalCase{"OutOfReach", {0, 0, 5}, kOutAndDown, {0, 0, kUpper + kLower}},
        GoalCase{"FarBehindAndUp", {0, 3, -4}, kOutAndDown,
                 Vector3{0, 3, -4}.Normalized() * (kUpper + kLower)},
        // No way to the goal: the hand folds in as near as it can, the way it hung.
        GoalCase{"AtTheShoulder", {0, 0, 0}, kOutAndDown, {0, -(kUpper - kLower), 0}},
        GoalCase{"OnTheArmsOwnLine", {0, -0.45f, 0}, kOutAndDown, {0, -0.45f, 0}},
        GoalCase{"HintOnTheGoalsLine", {0, 0, 0.4f}, {0, 0, 1}, {0, 0, 0.4f}},
        GoalCase{"HintAtTheShoulder", {0.2f, -0.3f, 0.2f}, {0, 0, 0}, {0.2f, -0.3f, 0.2f}}),
    [](const auto& info) { return info.param.name; });

TEST(TwoBoneIK, ALimbItCannotBendOrAGoalThatIsNoNumberChangesNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const TwoBoneIK::Limb folded{{0, 0, 0}, {0, 0, 0}, {0, -0.3f, 0}};
  for (const auto& [limb, goal] : {std::pair{kHanging, Vector3{nan, 0, 0}},
                                   std::pair{folded, Vector3{0.2f, 0, 0.2f}}}) {
    const TwoBoneIK::Bend bend = TwoBoneIK::Solve(limb, goal, kOutAndDown);
    EXPECT_EQ(bend.upper, Quaternion::identity());
    EXPECT_EQ(bend.lower, Quaternion::identity());
  }
}

// A right arm on a body turned and moved away from the origin, posed as transforms.
class TwoBoneIKOnTransforms : public testing::EngineTest {
 protected:
  TwoBoneIKOnTransforms() {
    body = scene().CreateGameObject("Body")->transform();
    body->SetPositionAndRotation({10, 0, -4}, Quaternion::Euler(0, 90, 0));
    shoulder = Joint("RightArm", body, {0.45f, 1.65f, 0});
    elbow = Joint("RightForearm", shoulder, {0, -kUpper, 0});
    hand = Joint("Fist", elbow, {0, -kLower, 0});
    // A posed arm: swung forwards and bent a little.
    shoulder->SetLocalRotation(Quaternion::Euler(-30, 0, 10));
    elbow->SetLocalRotation(Quaternion::Euler(-20, 0, 0));
  }
  Transform* Joint(const char* name, Transform* parent, Vector3 at) {
    Transform* t = scene().CreateGameObject(name, parent)->transform();
    t->SetLocalPosition(at);
    return t;
  }
  Vector3 Goal() const { return body->TransformPoint({0.25f, 1.35f, 0.3f}); }
  Vector3 Hint() const { return shoulder->Position() + body->TransformDirection(kOutAndDown); }

  Transform* body = nullptr;
  Transform* shoulder = nullptr;
  Transform* elbow = nullptr;
  Transform* hand = nullptr;
};

TEST_F(TwoBoneIKOnTransforms, WeightBlendsFromThePoseToTheGoal) {
  const Quaternion shoulderPose = shoulder->LocalRotation();
  const Quaternion elbowPose = elbow->LocalRotation();
  const Vector3 posed = hand->Position();
  auto reachWith = [&](float weight) {
    shoulder->SetLocalRotation(shoulderPose);
    elbow->SetLocalRotation(elbowPose);
    TwoBoneIK::Apply(*shoulder, *elbow, *hand, Goal(), Hint(), weight);
    EXPECT_NEAR((elbow->Position() - shoulder->Position()).Magnitude(), kUpper, 1e-4f);
    EXPECT_NEAR((hand->Position() - elbow->Position()).Magnitude(), kLower, 1e-4f);
    return (hand->Position() - Goal()).Magnitude();
  };
  EXPECT_NEAR(reachWith(0), (posed - Goal()).Magnitude(), 1e-5f) << "weight 0 keeps the pose";
  EXPECT_EQ(shoulder->LocalRotation(), shoulderPose);
  const float half = reachWith(0.5f);
  EXPECT_LT(reachWith(1), 1e-3f) << "weight 1 puts the hand on the goal";
  EXPECT_GT(half, 0.02f);
  EXPECT_LT(half, (posed - Goal()).Magnitude());
  // The elbow stands out from the shoulder-to-hand line to the body's right and down, as the
  // hint asks.
  const Vector3 dir = (hand->Position() - shoulder->Position()).Normalized();
  const Vector3 elbowOff = Vector3::ProjectOnPlane(elbow->Position() - shoulder->Position(), dir);
  EXPECT_GT(Vector3::Dot(elbowOff, body->Right()), 0.01f);
  EXPECT_LT(Vector3::Dot(elbowOff, body->Up()), -0.01f);
}

TEST_F(TwoBoneIKOnTransforms, SolvingAgainEachFrameStaysOnTheGoal) {
  for (int frame = 0; frame < 30; ++frame) {
    body->Rotate(Vector3::up(), 3);
    TwoBoneIK::Apply(*shoulder, *elbow, *hand, Goal(), Hint(), 1);
    ASSERT_LT((hand->Position() - Goal()).Magnitude(), 1e-3f) << "frame " << frame;
  }
}

}  // namespace
}  // namespace iron
