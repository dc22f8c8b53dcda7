#include "app/CanvasPainter.h"

#include <algorithm>
#include <cmath>

#include "app/SpriteTextures.h"

namespace iron {

namespace {

constexpr float kPi = 3.14159265358979f;

PixelRect ToPixels(const RectTransform::Rect& r) { return {r.x, r.y, r.width, r.height}; }

// The point where a ray from the centre at `angle` (radians, counter-clockwise from +x) leaves
// the rectangle.
Vector2 EdgePoint(const PixelRect& r, float angle) {
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  const float dx = std::cos(angle), dy = std::sin(angle);
  const float tx = std::fabs(dx) > 1e-6f ? hw / std::fabs(dx) : 1e30f;
  const float ty = std::fabs(dy) > 1e-6f ? hh / std::fabs(dy) : 1e30f;
  const float t = std::min(tx, ty);
  return {r.x + hw + dx * t, r.y + hh + dy * t};
}

TextPlacement PlacementOf(const UiDrawList::Item& text) {
  const int a = static_cast<int>(text.alignment);
  // Anchors run upper row first; placement counts top 0, middle 1, bottom 2.
  return TextPlacement{a % 3, a / 3, text.wrap};
}

}  // namespace

void CanvasPainter::Paint(Scene& scene, SpriteTextures& sprites, UiRenderer& ui) {
  painted_ = 0;
  list_.Collect(scene);
  for (const UiDrawList::Item& item : list_.items) {
    if (item.kind == UiDrawList::Item::Kind::Image) {
      PaintImage(item, sprites, ui);
    } else {
      PaintText(item, ui);
    }
  }
  // The items point into the scene: hold none of them past this frame.
  list_.items.clear();
}

void CanvasPainter::PaintImage(const UiDrawList::Item& image, SpriteTextures& sprites,
                               UiRenderer& ui) {
  PixelRect rect = ToPixels(image.rect);
  Color color = image.color;
  unsigned texture = 0;
  if (image.sprite != nullptr) {
    color = color * image.sprite->color;
    texture = sprites.Get(image.sprite->imagePath);
  }
  if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) return;
  ++painted_;
  PixelRect uv{0, 0, 1, 1};
  const float fill = image.filled ? image.fillAmount : 1.0f;
  if (fill <= 0) return;
  if (fill < 1 && image.fillMethod == Image::FillMethod::Radial360) {
    RadialFan(rect, fill, image.fillOrigin, image.fillClockwise, points_);
    uvs_.clear();
    // Texture rows run downward: v is 1 at the rectangle's bottom edge.
    for (const Vector2& p : points_) {
      uvs_.push_back({(p.x - rect.x) / rect.width, 1.0f - (p.y - rect.y) / rect.height});
    }
    ui.Fan(points_.data(), uvs_.data(), static_cast<int>(points_.size()), color, texture);
    return;
  }
  if (fill < 1 && image.fillMethod == Image::FillMethod::Horizontal) {
    const float cut = rect.width * (1 - fill);
    if (image.fillOrigin == 1) rect.x += cut, uv.x += 1 - fill;
    rect.width -= cut;
    uv.width = fill;
  } else if (fill < 1 && image.fillMethod == Image::FillMethod::Vertical) {
    const float cut = rect.height * (1 - fill);
    if (image.fillOrigin == 1) {
      rect.y += cut;
    } else {
      uv.y = 1 - fill;
    }
    rect.height -= cut;
    uv.height = fill;
  }
  ui.Image(rect, color, texture, uv);
}

void CanvasPainter::PaintText(const UiDrawList::Item& text, UiRenderer& ui) {
  const Color color = text.color;
  if (text.text.empty() || color.a <= 0) return;
  ++painted_;
  const PixelRect rect = ToPixels(text.rect);
  const float size = text.fontSize;
  const TextPlacement placement = PlacementOf(text);
  ui.Text(text.text, size, rect, placement, color);
  if (text.fontStyle == Text::Style::Bold) {
    // One font file: bold is the same glyphs drawn again a hair to the right.
    const float shift = std::max(0.6f, size * 0.03f);
    ui.Text(text.text, size, PixelRect{rect.x + shift, rect.y, rect.width, rect.height},
            placement, color);
  }
}

void CanvasPainter::RadialFan(const PixelRect& rect, float amount, int origin, bool clockwise,
                              std::vector<Vector2>& points) {
  points.clear();
  amount = std::clamp(amount, 0.0f, 1.0f);
  static constexpr float kOriginAngle[4] = {-kPi / 2, 0, kPi / 2, kPi};
  const float start = kOriginAngle[std::clamp(origin, 0, 3)];
  const float sweep = amount * 2 * kPi * (clockwise ? -1.0f : 1.0f);
  points.push_back({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
  // Corners inside the sweep keep the edge straight between them.
  const float corner = std::atan2(rect.height, rect.width);
  const float corners[4] = {corner, kPi - corner, kPi + corner, 2 * kPi - corner};
  points.push_back(EdgePoint(rect, start));
  const float span = std::fabs(sweep);
  float best[4];
  int n = 0;
  for (float c : corners) {
    // How far along the sweep the corner lies.
    float d = clockwise ? start - c : c - start;
    d = std::fmod(d, 2 * kPi);
    if (d < 0) d += 2 * kPi;
    if (d > 1e-5f && d < span) best[n++] = d;
  }
  // At most four corners: a plain insertion sort.
  for (int i = 1; i < n; ++i) {
    for (int j = i; j > 0 && best[j - 1] > best[j]; --j) std::swap(best[j - 1], best[j]);
  }
  for (int i = 0; i < n; ++i) {
    points.push_back(EdgePoint(rect, start + (clockwise ? -best[i] : best[i])));
  }
  points.push_back(EdgePoint(rect, start + sweep));
}

}  // namespace iron
