// Small pictures for the interface (coins, gems, a padlock, a clock...) drawn from text files
// in the resources' "Icons" folder: a line "x=#RRGGBB" gives a letter its colour, every other
// line is a row of the picture, top first, with "." for clear. Each run of one colour in a row
// becomes one rectangle stretched over its share of the icon's area, so an icon scales with
// its layout and needs no image file. The pictures never catch the pointer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/ui/UiLayout.h"

namespace iron {

class RectTransform;
class Transform;

class IconKit {
 public:
  struct Run {
    int row = 0;
    int from = 0;  // first column
    int to = 0;    // one past the last column
    Color color;
  };
  struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Run> runs;
  };

  // The picture a text describes; letters with no colour are logged and left clear.
  static Picture Parse(std::string_view text, std::string_view name);
  // The icon "Icons/<name>" under `parent`; a missing file is logged and leaves the group empty.
  static RectTransform* Create(Transform* parent, const std::string& name, const UiLayout& layout);
};

}  // namespace iron
