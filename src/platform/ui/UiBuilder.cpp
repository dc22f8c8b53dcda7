/*
 * Assembles interface pieces from game objects and components. Each piece starts in NewElement,
 * which creates the object under its parent and applies the layout; panels add an Image, and
 * images, bars and buttons build on panels. A null parent is logged once there, and the null
 * result is passed up through whichever method was called, so callers must check for it.
 */
#include "platform/ui/UiBuilder.h"

#include "platform/core/Scene.h"
#include "platform/services/Debug.h"
#include "platform/ui/RectTransform.h"

namespace iron {

namespace {

// The object is created under its parent before the layout is applied, because anchors are
// measured against the parent's rectangle.
GameObject* NewElement(Transform* parent, std::string name, const UiLayout& layout) {
  if (parent == nullptr) {
    Debug::LogError("UI element '" + name + "' needs a parent on a canvas");
    return nullptr;
  }
  GameObject* go = parent->gameObject()->scene()->CreateGameObject(std::move(name), parent);
  go->SetLayer(5);  // the "UI" layer
  layout.ApplyTo(*go->AddComponent<RectTransform>());
  return go;
}

}  // namespace

// Needs no parent, so it never returns null the way the other pieces can. Layout runs last, once
// the rectangle and the canvas are both in place.
Canvas* UiBuilder::CreateCanvas(Scene& scene, std::string name, int sortingOrder) {
  GameObject* go = scene.CreateGameObject(std::move(name));
  go->SetLayer(5);
  go->AddComponent<RectTransform>();
  auto* canvas = go->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->Layout();
  return canvas;
}

RectTransform* UiBuilder::CreateGroup(Transform* parent, std::string name, const UiLayout& layout) {
  GameObject* go = NewElement(parent, std::move(name), layout);
  return go != nullptr ? go->GetComponent<RectTransform>() : nullptr;
}

Image* UiBuilder::CreatePanel(Transform* parent, std::string name, const UiLayout& layout,
                              Color color) {
  GameObject* go = NewElement(parent, std::move(name), layout);
  if (go == nullptr) return nullptr;
  auto* image = go->AddComponent<Image>();
  image->color = color;
  return image;
}

Image* UiBuilder::CreateImage(Transform* parent, std::string name, const UiLayout& layout,
                              std::string_view spritePath, Color color) {
  Image* image = CreatePanel(parent, std::move(name), layout, color);
  if (image != nullptr) image->SetSprite(spritePath);
  return image;
}

// The background carries the given name and layout, and the fill is its child. To move or remove
// the whole bar, go through the parent of the returned image.
Image* UiBuilder::CreateBar(Transform* parent, std::string name, const UiLayout& layout, Color fill,
                            Color background, float amount, Image::FillMethod method) {
  Image* back = CreatePanel(parent, std::move(name), layout, background);
  if (back == nullptr) return nullptr;
  // Stretched over the background with no margin, so it follows the background's size. Its parent
  // is known to exist, so the result needs no null check.
  Image* bar = CreatePanel(back->transform(), "Fill", UiLayout::Fill(), fill);
  bar->type = Image::Type::Filled;
  bar->fillMethod = method;
  // Leaves the background as the bar's only raycast target.
  bar->raycastTarget = false;
  bar->SetFillAmount(amount);
  return bar;
}

Text* UiBuilder::CreateText(Transform* parent, std::string name, const UiLayout& layout,
                            std::string text, int fontSize, Text::Anchor alignment, Color color) {
  GameObject* go = NewElement(parent, std::move(name), layout);
  if (go == nullptr) return nullptr;
  auto* label = go->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->alignment = alignment;
  label->color = color;
  return label;
}

// The face image and the Button share one object, with the label as a child. The returned button
// leads to both, through targetGraphic and label.
Button* UiBuilder::CreateButton(Transform* parent, std::string name, const UiLayout& layout,
                                std::string label, Color color, Color labelColor) {
  Image* face = CreatePanel(parent, std::move(name), layout, color);
  if (face == nullptr) return nullptr;
  // Rounded, with a light outline: a button looks pressable.
  face->roundness = 0.22f;
  face->outline = 0.045f;
  face->outlineColor = Color(1, 1, 1, 0.45f);
  auto* button = face->gameObject()->AddComponent<Button>();
  button->targetGraphic = face;
  // The label covers the whole face and has a fixed size of 40 canvas units, so a small button or
  // long label may need fontSize changed afterwards.
  Text* text = CreateText(face->transform(), "Text", UiLayout::Fill(), std::move(label), 40,
                          Text::Anchor::MiddleCenter, labelColor);
  // Keeps the label, which lies over the face, from being a raycast target in its place.
  text->raycastTarget = false;
  button->label = text;
  return button;
}

}  // namespace iron
