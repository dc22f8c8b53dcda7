// UiBuilder: the few lines a scene builder needs for each piece of a screen: a canvas, panels,
// images, texts, bars filled by amount and buttons with a label. Every piece is a named
// object with a RectTransform under `parent`, laid out by a UiLayout.
//
//   Canvas* hud = UiBuilder::CreateCanvas(scene, "HUD");
//   Image* health = UiBuilder::CreateBar(hud->transform(), "HealthBar",
//       UiLayout::At(UiLayout::TopLeft, {40, -40}, {500, 40}), Color::red(), Color::black());
//   Button* play = UiBuilder::CreateButton(hud->transform(), "Play",
//       UiLayout::At(UiLayout::Center, {0, 0}, {400, 120}), "PLAY");
//   play->AddMethodListener(menu, "PlayButton");
#pragma once

#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace iron {

class Scene;
class Transform;

class UiBuilder {
 public:
  static Canvas* CreateCanvas(Scene& scene, std::string name, int sortingOrder = 0);
  // An empty rectangle, to group and lay out what goes under it.
  static RectTransform* CreateGroup(Transform* parent, std::string name, const UiLayout& layout);
  static Image* CreatePanel(Transform* parent, std::string name, const UiLayout& layout,
                            Color color);
  // A sprite from the resources by path, tinted by `color`.
  static Image* CreateImage(Transform* parent, std::string name, const UiLayout& layout,
                            std::string_view spritePath, Color color = Color::white());
  // A background panel with a filled image over it (named "Fill"); returns the fill.
  static Image* CreateBar(Transform* parent, std::string name, const UiLayout& layout, Color fill,
                          Color background, float amount = 1,
                          Image::FillMethod method = Image::FillMethod::Horizontal);
  static Text* CreateText(Transform* parent, std::string name, const UiLayout& layout,
                          std::string text, int fontSize = 36,
                          Text::Anchor alignment = Text::Anchor::MiddleCenter,
                          Color color = Color::white());
  // A panel that is a button (rounded, outlined), with its label as a child text named "Text".
  static Button* CreateButton(Transform* parent, std::string name, const UiLayout& layout,
                              std::string label, Color color = Color::Hex(0x2f6fd6),
                              Color labelColor = Color::white());
};

}  // namespace iron
