#include "platform/ui/UiDrawList.h"

#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace iron {

namespace {

void Describe(const Image& image, UiDrawList::Item& item) {
  item.kind = UiDrawList::Item::Kind::Image;
  item.sprite = image.sprite.get();
  item.filled = image.type == Image::Type::Filled;
  item.fillMethod = image.fillMethod;
  item.fillAmount = image.FillAmount();
  item.fillOrigin = image.fillOrigin;
  item.fillClockwise = image.fillClockwise;
}

void Describe(const Text& text, UiDrawList::Item& item) {
  item.kind = UiDrawList::Item::Kind::Text;
  item.text = text.text;
  item.fontSize = text.PixelFontSize();
  item.alignment = text.alignment;
  item.fontStyle = text.fontStyle;
  item.wrap = text.wrap;
}

}  // namespace

void UiDrawList::Collect(Scene& scene) {
  items.clear();
  EventSystem* events = scene.FindSystem<EventSystem>();
  if (events == nullptr) return;
  for (Canvas* canvas : events->DrawnCanvases()) {
    canvas->Layout();
    const int order = canvas->sortingOrder;
    const auto visit = [&](Graphic& g) {
      Item item;
      item.rect = g.ScreenRect();
      item.color = g.DrawColor();
      item.canvasOrder = order;
      if (const auto* image = dynamic_cast<const Image*>(&g)) {
        Describe(*image, item);
      } else if (const auto* text = dynamic_cast<const Text*>(&g)) {
        if (text->text.empty()) return;
        Describe(*text, item);
      } else {
        return;
      }
      if (item.rect.width <= 0 || item.rect.height <= 0 || item.color.a <= 0) return;
      items.push_back(item);
    };
    events->ForEachGraphicOf(*canvas, visit);
  }
}

}  // namespace iron
