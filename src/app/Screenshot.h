// Screenshots: the back buffer read before the swap (front-buffer reads come back black on
// software renderers), turned right way up and written as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace iron {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // rows from the top

  // Channel `c` (0 red .. 3 alpha) of the pixel `x` from the left, `y` from the top.
  int At(int x, int y, int c) const {
    return rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)) * 4 + static_cast<std::size_t>(c)];
  }
};

// The back buffer of the current GL context, `width` x `height` pixels from the origin.
PixelImage ReadBackBuffer(int width, int height);
// False, with `error` set, when the file can't be written.
bool WritePng(const PixelImage& image, const std::string& path, std::string& error);
// "ironshift-YYYYMMDD-HHMMSS.png" in `directory`, with a counter when that name is taken.
std::string ScreenshotPath(const std::string& directory);

}  // namespace iron
