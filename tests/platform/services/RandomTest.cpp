/*
 * Checks the static Random generator for its exact sequence, the ends of its ranges and an even
 * spread. All draws advance one shared state, so each test seeds it first, which also makes the
 * statistical checks give the same result on every run.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <vector>

#include "platform/services/Random.h"

namespace iron {
namespace {

// Seeds found by search whose first value() is exactly 1 and exactly 0.
constexpr std::uint32_t kSeedFirstValueOne = 6789416;
constexpr std::uint32_t kSeedFirstValueZero = 10483741;

TEST(Random, SeedGivesTheReferencePcg32Sequence) {
  // pcg32_srandom_r(42, 721347520444481703) of the PCG reference implementation.
  Random::InitState(42);
  const std::array<std::uint32_t, 5> expected = {3270867926u, 1795671209u, 1924641435u, 1143034755u,
                                                 4121910957u};
  for (const std::uint32_t value : expected) EXPECT_EQ(Random::NextUInt(), value);
}

std::vector<float> Draws(std::uint32_t seed) {
  Random::InitState(seed);
  std::vector<float> out;
  for (int i = 0; i < 50; ++i) {
    // Integer arguments choose the Range that excludes its maximum, and float arguments the one
    // that includes it. Mixing the kinds of draw would reveal state that seeding doesn't reset.
    out.push_back(static_cast<float>(Random::Range(-100, 100)));
    out.push_back(Random::Range(-1.0f, 1.0f));
    out.push_back(Random::value());
    out.push_back(Random::onUnitSphere().x);
  }
  return out;
}

TEST(Random, SameSeedRepeatsDifferentSeedDiffers) {
  EXPECT_EQ(Draws(7), Draws(7));
  EXPECT_NE(Draws(7), Draws(8));
}

TEST(Random, IntRangeExcludesItsMaximum) {
  Random::InitState(1);
  std::array<int, 7> counts{};
  for (int i = 0; i < 70000; ++i) {
    const int v = Random::Range(-3, 4);
    ASSERT_GE(v, -3);
    ASSERT_LT(v, 4);
    // Adding 3 maps the values -3 to 3 onto the indexes 0 to 6.
    ++counts[static_cast<size_t>(v + 3)];
  }
  // Uniform: each of the seven values near 10000.
  for (const int count : counts) EXPECT_NEAR(count, 10000, 500);
}

TEST(Random, IntRangeWithNoRoomGivesTheMinimum) {
  Random::InitState(1);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // With the ends reversed the first argument is returned, even though it is the larger.
  EXPECT_EQ(Random::Range(5, 2), 5);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(Random::Range(9, 10), 9);
}

TEST(Random, IntRangeSpanningAllInts) {
  Random::InitState(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 100; ++i) {
    // The width of this range is 2^32 - 1, which overflows an int, so it can't be computed in
    // signed arithmetic.
    const int v = Random::Range(INT_MIN, INT_MAX);
    EXPECT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random::InitState(kSeedFirstValueOne);
  EXPECT_EQ(Random::value(), 1.0f);
  // Seeded again because the draw above has moved the state on. The extreme draws must land
  // exactly on the ends, without rounding past them.
  Random::InitState(kSeedFirstValueOne);
  EXPECT_EQ(Random::Range(-2.5f, 7.25f), 7.25f);
  Random::InitState(kSeedFirstValueZero);
  EXPECT_EQ(Random::value(), 0.0f);
  Random::InitState(kSeedFirstValueZero);
  EXPECT_EQ(Random::Range(-2.5f, 7.25f), -2.5f);
}

TEST(Random, FloatRangeStaysInsideInEitherOrder) {
  Random::InitState(5);
  for (int i = 0; i < 10000; ++i) {
    const float v = Random::Range(0.1f, 0.3f);
    ASSERT_GE(v, 0.1f);
    ASSERT_LE(v, 0.3f);
    // Unlike the integer version, this one accepts its ends in either order.
    const float reversed = Random::Range(5.0f, 1.0f);
    ASSERT_GE(reversed, 1.0f);
    ASSERT_LE(reversed, 5.0f);
  }
  EXPECT_EQ(Random::Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, SpherePointsHaveTheStatedLengths) {
  Random::InitState(11);
  float longestInside = 0;
  for (int i = 0; i < 5000; ++i) {
    const float inside = Random::insideUnitSphere().Magnitude();
    ASSERT_LE(inside, 1.0f + 1e-6f);
    longestInside = std::fmax(longestInside, inside);
    ASSERT_NEAR(Random::onUnitSphere().Magnitude(), 1.0f, 1e-5f);
    ASSERT_LE(Random::insideUnitCircle().Magnitude(), 1.0f + 1e-6f);
  }
  // In an evenly filled ball about 14% of the points lie beyond 0.95, since 0.95 cubed is 0.857. A
  // maximum below that would mean the outer shell is never reached.
  EXPECT_GT(longestInside, 0.95f);
}

TEST(Random, DirectionsCoverTheWholeSphere) {
  Random::InitState(13);
  Vector3 sum;
  std::array<int, 6> sides{};  // +x -x +y -y +z -z
  for (int i = 0; i < 6000; ++i) {
    const Vector3 d = Random::onUnitSphere();
    sum += d;
    // The index is twice the axis, plus one for a negative part, so a negative y counts in side 3.
    for (int axis = 0; axis < 3; ++axis) ++sides[static_cast<size_t>(axis * 2 + (d[axis] < 0))];
  }
  // Evenly spread directions cancel out, so their mean is close to zero.
  EXPECT_LT((sum / 6000.0f).Magnitude(), 0.05f);
  // Each point counts once per axis, so either side of an axis expects half of the 6000.
  for (const int count : sides) EXPECT_NEAR(count, 3000, 200);
}

}  // namespace
}  // namespace iron
