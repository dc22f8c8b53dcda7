// A GoogleTest check that two vectors agree within a tolerance, axis by axis.
#pragma once

#include <gtest/gtest.h>

#include "platform/math/Vector3.h"

namespace iron::testing {

inline void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace iron::testing
