// Pixel checks on pictures read back from the renderer: colours compared with a tolerance,
// since software renderers differ by a few levels between processors.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ShotScene.h"
#include "app/Screenshot.h"

namespace iron::testing {

inline constexpr int kTolerance = 6;

inline int Level(float channel) { return static_cast<int>(channel * 255.0f + 0.5f); }

inline std::string Describe(const PixelImage& image, int x, int y) {
  return "(" + std::to_string(image.At(x, y, 0)) + ", " + std::to_string(image.At(x, y, 1)) +
         ", " + std::to_string(image.At(x, y, 2)) + ") at " + std::to_string(x) + "," +
         std::to_string(y);
}

inline void PixelAt(const PixelImage& image, shot::Spot spot, int& x, int& y) {
  x = static_cast<int>(spot.x * static_cast<float>(image.width));
  y = static_cast<int>(spot.y * static_cast<float>(image.height));
}

inline ::testing::AssertionResult Near(const PixelImage& image, shot::Spot spot, Color expected,
                                       int tolerance = kTolerance) {
  int x = 0, y = 0;
  PixelAt(image, spot, x, y);
  const float want[3] = {expected.r, expected.g, expected.b};
  for (int c = 0; c < 3; ++c) {
    if (std::abs(image.At(x, y, c) - Level(want[c])) > tolerance) {
      return ::testing::AssertionFailure()
             << Describe(image, x, y) << ", expected " << Level(want[0]) << ", " << Level(want[1])
             << ", " << Level(want[2]);
    }
  }
  return ::testing::AssertionSuccess();
}

// The channel `c` clearly leads the other two: a lit colour whose exact level depends on light.
inline ::testing::AssertionResult Dominant(const PixelImage& image, shot::Spot spot, int c) {
  int x = 0, y = 0;
  PixelAt(image, spot, x, y);
  const int lead = image.At(x, y, c);
  for (int o = 0; o < 3; ++o) {
    if (o != c && image.At(x, y, o) + 60 > lead) {
      return ::testing::AssertionFailure() << Describe(image, x, y) << ", channel " << c
                                           << " should lead";
    }
  }
  return ::testing::AssertionSuccess();
}

// The scene's picture as a player sees it, spot by spot.
inline void ExpectShotScene(const PixelImage& image) {
  EXPECT_TRUE(Dominant(image, shot::kCentre, 0)) << "the red box";
  EXPECT_TRUE(Dominant(image, shot::kAboveRedBox, 2)) << "the blue box behind";
  EXPECT_TRUE(Dominant(image, shot::kGround, 1)) << "the ground";
  EXPECT_TRUE(Near(image, shot::kCeiling, shot::kSky)) << "the ceiling's back is culled";
  EXPECT_TRUE(Near(image, shot::kLineMiddle, shot::kLine)) << "the line";
  EXPECT_TRUE(Near(image, shot::kPanelSpot, shot::kPanel)) << "the panel";
  int x = 0, y = 0;
  PixelAt(image, shot::kGlass, x, y);
  // Half white over the sky: lighter than the sky on every channel, short of white on blue.
  EXPECT_GT(image.At(x, y, 0), Level(shot::kSky.r) + 40) << Describe(image, x, y);
  EXPECT_GT(image.At(x, y, 1), Level(shot::kSky.g) + 20) << Describe(image, x, y);
  EXPECT_LT(image.At(x, y, 0), 230) << Describe(image, x, y);
}

}  // namespace iron::testing
