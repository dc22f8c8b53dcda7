#include "platform/services/Random.h"

#include <cmath>
#include <random>

namespace iron {

namespace {

// PCG32 (XSH RR), O'Neill 2014: 64-bit state, one fixed stream.
struct Pcg32 {
  static constexpr std::uint64_t kMultiplier = 6364136223846793005ULL;
  static constexpr std::uint64_t kIncrement = 1442695040888963407ULL;
  std::uint64_t state = 0;

  void Seed(std::uint32_t seed) {
    state = 0;
    Next();
    state += seed;
    Next();
  }

  std::uint32_t Next() {
    const std::uint64_t old = state;
    state = old * kMultiplier + kIncrement;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }
};

Pcg32& Generator() {
  static Pcg32 generator = [] {
    Pcg32 g;
    g.Seed(std::random_device{}());
    return g;
  }();
  return generator;
}

// Uniform in [0, bound) without modulo bias: rejects the low values that would be over-counted.
std::uint32_t Below(std::uint32_t bound) {
  const std::uint32_t threshold = (0u - bound) % bound;
  for (;;) {
    const std::uint32_t r = Generator().Next();
    if (r >= threshold) return r % bound;
  }
}

// Uniform in [-1, 1], both ends included.
float Signed() { return Random::value() * 2.0f - 1.0f; }

}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().Seed(seed); }

std::uint32_t Random::NextUInt() { return Generator().Next(); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
  return static_cast<int>(static_cast<std::int64_t>(min) + Below(span));
}

float Random::Range(float min, float maxInclusive) {
  // In double so a span as wide as the float range does not overflow.
  const double t = value();
  const auto result = static_cast<float>(min + (static_cast<double>(maxInclusive) - min) * t);
  // Rounding can step just past a bound; the promise is the closed interval.
  const float lo = std::fmin(min, maxInclusive);
  const float hi = std::fmax(min, maxInclusive);
  return std::fmin(std::fmax(result, lo), hi);
}

float Random::value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 reaches 1 itself.
  return static_cast<float>(Generator().Next() >> 8) / 16777215.0f;
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    const Vector3 p(Signed(), Signed(), Signed());
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    const Vector3 p(Signed(), Signed(), Signed());
    const float sq = p.SqrMagnitude();
    // Points near the centre would give a poorly rounded direction.
    if (sq <= 1.0f && sq > 1e-4f) return p / std::sqrt(sq);
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    const Vector2 p(Signed(), Signed());
    if (p.SqrMagnitude() <= 1.0f) return p;
  }
}

}  // namespace iron
