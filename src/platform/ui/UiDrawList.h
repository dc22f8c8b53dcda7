// UiDrawList: what the user interface of a scene looks like this frame, flattened for the
// front end to draw: every visible image and text in drawing order (later items on top), with
// rectangles in screen pixels (origin bottom left), final colours, fill and text settings.
// Collect it in the draw callback of Engine::Frame; the sprite and text pointers stay valid
// until the frame's pending destructions, which come after drawing.
#pragma once

#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/services/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace iron {

class Scene;

struct UiDrawList {
  struct Item {
    enum class Kind { Image, Text };
    Kind kind = Kind::Image;
    RectTransform::Rect rect;
    Color color;          // with the button tint applied
    int canvasOrder = 0;  // the sorting order of the canvas it is on
    // Images: a null sprite is a solid rectangle. Fill applies when `filled`.
    const Sprite* sprite = nullptr;
    bool filled = false;
    Image::FillMethod fillMethod = Image::FillMethod::Horizontal;
    float fillAmount = 1;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float roundness = 0;
    float outline = 0;
    Color outlineColor;  // with the tint applied
    bool sunken = false;
    // Texts.
    std::string_view text;
    float fontSize = 0;  // pixels
    Text::Anchor alignment = Text::Anchor::MiddleCenter;
    Text::Style fontStyle = Text::Style::Normal;
    bool wrap = true;
  };

  std::vector<Item> items;

  // Replaces the items with the scene's user interface as it is now.
  void Collect(Scene& scene);
};

}  // namespace iron
