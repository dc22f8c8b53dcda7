// Vector, quaternion and matrix conventions: left-handed, Y up, Euler order Z, X, Y.
#include <gtest/gtest.h>

#include "platform/math/Bounds.h"
#include "platform/math/Mathf.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Plane.h"
#include "platform/math/Quaternion.h"
#include "support/VectorExpect.h"

namespace iron {
namespace {

using testing::ExpectNear;

// Pins down the conventions of the math types by applying them to inputs whose results can be
// worked out by hand. Rotations are judged by where they send known vectors, or by the angle
// between two of them, so the sign of a quaternion does not matter. The tests share no state. Most
// comparisons allow a small error for float rounding, while results such as the zero vector and
// the identity must be exact.
TEST(QuaternionTest, PositiveYawTurnsForwardToRight) {
  ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
  ExpectNear(Quaternion::Euler(90, 0, 0) * Vector3::forward(), Vector3::down());
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
  const Quaternion q = Quaternion::Euler(30, 40, 50);
  // Products apply from right to left: 50 degrees about Z first, then 30 about X, then 40 about Y.
  // Three different angles and a vector with unequal parts keep a wrong order from passing.
  const Quaternion manual = Quaternion::AngleAxis(40, Vector3::up()) *
                            Quaternion::AngleAxis(30, Vector3::right()) *
                            Quaternion::AngleAxis(50, Vector3::forward());
  ExpectNear(q * Vector3(1, 2, 3), manual * Vector3(1, 2, 3));
}

struct EulerCase {
  Vector3 in, expected;
};
class EulerRoundTrip : public ::testing::TestWithParam<EulerCase> {};

// Compares angles, not rotations, so the form matters as well. (45, 180, 0) is the same turn as
// (135, 0, 180), and the first must come back. Negative input is wrapped: -10 returns as 350, and
// 450 as 90.
TEST_P(EulerRoundTrip, EulerAnglesAreWithin0And360) {
  const EulerCase c = GetParam();
  ExpectNear(Quaternion::Euler(c.in).EulerAngles(), c.expected, 2e-3f);
}

INSTANTIATE_TEST_SUITE_P(Angles, EulerRoundTrip,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}},
                                           EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-10, -20, -30}, {350, 340, 330}},
                                           EulerCase{{0, 450, 0}, {0, 90, 0}},
                                           EulerCase{{45, 180, 0}, {45, 180, 0}}));

TEST(QuaternionTest, LookRotationFacesTheDirectionWithUpKept) {
  // The direction is not of unit length, so the result must not depend on it being normalised.
  const Quaternion q = Quaternion::LookRotation({1, 0, 1});
  ExpectNear(q * Vector3::forward(), Vector3(1, 0, 1).Normalized());
  ExpectNear(q * Vector3::up(), Vector3::up());
  // Straight up or a zero vector must not produce NaN.
  EXPECT_TRUE(Quaternion::LookRotation(Vector3::up()).IsFinite());
  EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, SlerpClampsAndRotateTowardsStopsAtTheTarget) {
  const Quaternion a = Quaternion::identity();
  const Quaternion b = Quaternion::Euler(0, 90, 0);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 1e-2f);
  // A factor of 2 is held at 1 and gives b itself, not a turn of 180 degrees. In the same way a
  // limit of 120 degrees stops at the 90 that are there.
  EXPECT_NEAR(Quaternion::Angle(b, Quaternion::Slerp(a, b, 2.0f)), 0.0f, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 30)), 30.0f, 1e-2f);
  EXPECT_NEAR(Quaternion::Angle(b, Quaternion::RotateTowards(a, b, 120)), 0.0f, 1e-2f);
}

TEST(VectorTest, NormalizeOfATinyVectorIsZero) {
  // A length this small is treated as no direction, which avoids dividing by nearly zero. The
  // second vector has length 5, hence 0.6 and 0.8.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).Normalized(), Vector3::zero());
  ExpectNear(Vector3(3, 0, 4).Normalized(), {0.6f, 0, 0.8f});
}

TEST(VectorTest, MoveTowardsSmoothDampAngleAndSlerp) {
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  // The step of 3 is longer than the way left, 1, so the result lands on the target and does not
  // pass it.
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f, 1e-3f);
  // Halfway, the direction has turned 45 degrees and the length lies between 1 and 2, at 1.5.
  ExpectNear(Vector3::Slerp({1, 0, 0}, {0, 0, 2}, 0.5f),
             Vector3(std::sqrt(0.5f), 0, std::sqrt(0.5f)) * 1.5f);
  Vector3 velocity;
  Vector3 p;
  // `velocity` carries the motion from one call to the next and must outlive the loop body. 200
  // steps of 0.02 s make 4 s, over 13 times the smoothing time.
  for (int i = 0; i < 200; ++i) p = Vector3::SmoothDamp(p, {10, 0, 0}, velocity, 0.3f, 0.02f);
  ExpectNear(p, {10, 0, 0}, 1e-2f);
}

struct AngleCase {
  float a, b, delta;
};
TEST(MathfTest, DeltaAngleRepeatClamp) {
  // The result is the shortest signed turn: 350 to 10 is +20, not -340. An exact half turn comes
  // out as +180, and whole turns drop out, so 0 to 540 is 180 too.
  const AngleCase cases[] = {{0, 90, 90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180},
                             {0, 540, 180}, {-720, 45, 45}};
  for (const auto& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-3f);
  // Unlike std::fmod, which would keep the minus sign, the result stays within 0..360.
  EXPECT_NEAR(Mathf::Repeat(-1, 360), 359, 1e-4f);
  EXPECT_NEAR(Mathf::Repeat(370, 360), 10, 1e-4f);
  EXPECT_EQ(Mathf::Clamp01(2.0f), 1.0f);
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
}

TEST(MatrixTest, TrsInverseAndProjection) {
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
  // Scale, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), turns to (2, 0, 0) and
  // moves to (3, 2, 3).
  ExpectNear(m.MultiplyPoint3x4({0, 0, 1}), {3, 2, 3});
  ExpectNear(m.Inverse().MultiplyPoint3x4(m.MultiplyPoint3x4({4, 5, 6})), {4, 5, 6});
  const Matrix4x4 p = Matrix4x4::Perspective(60, 1.0f, 1.0f, 100.0f);
  // The camera looks along +Z here, and depth runs from -1 at the near plane to 1 at the far one.
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 1}).z, -1.0f, 1e-4f);
  EXPECT_NEAR(p.MultiplyPoint({0, 0, 100}).z, 1.0f, 1e-4f);
}

TEST(BoundsPlaneTest, EncapsulateExpandAndPlaneRaycast) {
  Bounds b({0, 0, 0}, {2, 2, 2});
  // The box starts as -1..1 on each axis. The point moves the upper x face to 3 and leaves the
  // other faces alone.
  b.Encapsulate(Vector3{3, 0, 0});
  ExpectNear(b.max(), {3, 1, 1});
  ExpectNear(b.min(), {-1, -1, -1});
  // The amount is added to the full size, so the box grows by 1 on each side: (4, 2, 2) becomes
  // (6, 4, 4).
  b.Expand(2);
  ExpectNear(b.size(), {6, 4, 4});
  const Plane ground(Vector3::up(), Vector3::zero());
  float enter = 0;
  EXPECT_TRUE(ground.Raycast(Ray({0, 5, 0}, {0, -1, 0}), enter));
  EXPECT_NEAR(enter, 5.0f, 1e-5f);
  // A ray parallel to the plane never meets it, so it must report a miss.
  EXPECT_FALSE(ground.Raycast(Ray({0, 5, 0}, {1, 0, 0}), enter));
  EXPECT_TRUE(ground.GetSide({0, 1, 0}));
}

}  // namespace
}  // namespace iron
