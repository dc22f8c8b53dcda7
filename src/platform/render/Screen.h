// Screen: the size of the drawing surface in pixels. The desktop front end sets it from its
// window and the headless runner from its options; cameras and the user interface read it.
#pragma once

#include <cstdint>

namespace iron {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  static int width();
  static int height();
  // Sizes below 1 pixel or above 16384 are refused with a log line.
  static void SetResolution(int width, int height);
  // Changes each time the size does, so what was laid out for a size can tell it is stale.
  static std::uint32_t Generation();
};

}  // namespace iron
