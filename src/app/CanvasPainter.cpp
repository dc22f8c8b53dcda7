#include "app/CanvasPainter.h"

#include <algorithm>
#include <cmath>

#include "app/SpriteTextures.h"

namespace iron {

namespace {

constexpr float kPi = 3.14159265358979f;
// How much smaller a sunken image is drawn, as a share of its shorter side, each way.
constexpr float kSunkenInset = 0.05f;
constexpr int kArcSteps = 6;  // segments of a rounded corner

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
  if (texture == 0 && fill >= 1 && (image.roundness > 0 || image.outline > 0)) {
    PaintShaped(image, rect, color, ui);
    return;
  }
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

PixelRect CanvasPainter::ShapedRect(const UiDrawList::Item& image, PixelRect rect) {
  if (!image.sunken) return rect;
  const float inset = std::min(rect.width, rect.height) * kSunkenInset;
  return {rect.x + inset, rect.y + inset, rect.width - 2 * inset, rect.height - 2 * inset};
}

void CanvasPainter::RoundedOutline(const PixelRect& r, float radius, std::vector<Vector2>& points) {
  points.clear();
  radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
  const Vector2 centres[4] = {{r.x + r.width - radius, r.y + radius},
                              {r.x + r.width - radius, r.y + r.height - radius},
                              {r.x + radius, r.y + r.height - radius},
                              {r.x + radius, r.y + radius}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int step = 0; step <= kArcSteps; ++step) {
      const float angle = (static_cast<float>(corner) - 1 + static_cast<float>(step) / kArcSteps) * kPi / 2;
      points.push_back(centres[corner] + Vector2(std::cos(angle), std::sin(angle)) * radius);
    }
  }
}

// A rounded face with its outline as a band round it; pressed, the face sinks and the band
// lights up.
void CanvasPainter::PaintShaped(const UiDrawList::Item& image, const PixelRect& full, Color color,
                                UiRenderer& ui) {
  const PixelRect rect = ShapedRect(image, full);
  const float side = std::min(rect.width, rect.height);
  const float radius = std::clamp(image.roundness, 0.0f, 0.5f) * side;
  const float band = std::clamp(image.outline, 0.0f, 0.5f) * side;
  RoundedOutline(rect, radius, points_);
  if (band <= 0) {
    points_.insert(points_.begin(), {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
    points_.push_back(points_[1]);  // the fan closes on its first edge point
    ui.Fan(points_.data(), nullptr, static_cast<int>(points_.size()), color, 0);
    return;
  }
  const PixelRect face{rect.x + band, rect.y + band, rect.width - 2 * band, rect.height - 2 * band};
  RoundedOutline(face, std::max(radius - band, 0.0f), inner_);
  Color rim = image.outlineColor;
  if (image.sunken) rim.a = std::min(1.0f, rim.a * 1.6f);
  ui.Band(points_.data(), inner_.data(), static_cast<int>(points_.size()), rim);
  inner_.insert(inner_.begin(), {face.x + face.width * 0.5f, face.y + face.height * 0.5f});
  inner_.push_back(inner_[1]);
  ui.Fan(inner_.data(), nullptr, static_cast<int>(inner_.size()), color, 0);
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
