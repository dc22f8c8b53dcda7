/*
 * Turns what GL has drawn into a PNG on disk. ReadBackBuffer gives an upright, opaque PixelImage,
 * WritePng saves it, and ScreenshotPath picks a file name but creates nothing. A size of zero or
 * less gives an empty image, which WritePng refuses with an error.
 */
#include "app/Screenshot.h"

#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace iron {

PixelImage ReadBackBuffer(int width, int height) {
  PixelImage image;
  if (width <= 0 || height <= 0) return image;
  image.width = width;
  image.height = height;
  std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
  glReadBuffer(GL_BACK);
  // Rows come without padding, as the size of bottomUp and the row offsets below assume.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  image.rgba.resize(bottomUp.size());
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y) {
    // GL's first row is the bottom one: at height 720, y = 0 copies row 719 and y = 719 copies row
    // 0.
    std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                image.rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
  }
  // What the player sees is opaque, whatever alpha blending left in the buffer.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

bool WritePng(const PixelImage& image, const std::string& path, std::string& error) {
  if (image.width <= 0 || image.height <= 0) {
    error = "there is no picture to write to " + path;
    return false;
  }
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  std::error_code ec;
  // With an error code this does not throw; if the folder can't be made, the write below fails and
  // reports it.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(),
                     image.width * 4) == 0) {
    error = "could not write the screenshot " + path;
    return false;
  }
  return true;
}

std::string ScreenshotPath(const std::string& directory) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  const std::filesystem::path dir(directory);
  std::filesystem::path path = dir / ("ironshift-" + std::string(stamp) + ".png");
  // The plain name is tried first, so a second shot within the same second ends in -2 and a third
  // in -3.
  for (int n = 2; std::filesystem::exists(path); ++n) {
    path = dir / ("ironshift-" + std::string(stamp) + "-" + std::to_string(n) + ".png");
  }
  return path.string();
}

}  // namespace iron
