// Screen: the size of the drawing surface in pixels (origin at the bottom left), as the front
// end reports it on every resize; headless runs and tests set it themselves. One per engine.
#pragma once

namespace iron {

class Screen {
 public:
  static constexpr int kDefaultWidth = 1280;
  static constexpr int kDefaultHeight = 720;

  static int width();
  static int height();
  // Sizes below one pixel (a minimised window) are kept at one, so layout never divides by 0.
  static void SetResolution(int width, int height);
};

}  // namespace iron
