// Text: a line or block of text drawn in a rectangle, with its size, colour and alignment.
// The front end lays the glyphs out; the engine keeps what to draw.
#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace iron {

class Text final : public Graphic {
 public:
  enum class Anchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
  };
  enum class Style { Normal, Bold };

  std::string text;
  // In canvas units: 36 on the 1080-line reference is a comfortable label.
  int fontSize = 36;
  Anchor alignment = Anchor::MiddleCenter;
  Style fontStyle = Style::Normal;
  // Whether lines longer than the rectangle wrap onto the next line.
  bool wrap = true;

  // The size in screen pixels after canvas scaling.
  float PixelFontSize() const;
};

}  // namespace iron
