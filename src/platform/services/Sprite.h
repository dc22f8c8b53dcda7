// A sprite as the user interface draws it: a solid colour, or an image file tinted by that colour.
#pragma once

#include <string>

#include "platform/math/Color.h"

namespace iron {

struct Sprite {
  std::string name;
  Color color = Color::white();
  // The image file to draw; empty for a solid-colour sprite.
  std::string imagePath;
  // Size of the image in pixels; 0 when not known.
  int width = 0;
  int height = 0;
};

}  // namespace iron
