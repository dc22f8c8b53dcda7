// Draws the user interface on top of the world: coloured and textured quads, filled shapes and
// texts, in the order they are given (later on top), gathered into one vertex upload and as
// few draw calls as texture changes allow.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/FontAtlas.h"
#include "app/ShaderProgram.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

namespace iron {

// A screen rectangle in pixels from the bottom left.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Uploads the font atlas; false with `error` set when the programs can't be built.
  bool Init(const FontAtlas& font, std::string& error);

  void Begin(int width, int height);
  void Solid(const PixelRect& rect, Color color);
  // A textured rectangle; `uv` spans the part of the texture shown (0..1, v down).
  void Image(const PixelRect& rect, Color color, unsigned texture, const PixelRect& uv);
  // A convex polygon around its first point, in one colour and one texture.
  void Fan(const Vector2* points, const Vector2* uvs, int count, Color color, unsigned texture);
  // The solid band between two closed outlines of `count` points each, point for point (an
  // outline drawn round a shape).
  void Band(const Vector2* outer, const Vector2* inner, int count, Color color);
  void Text(std::string_view utf8, float size, const PixelRect& rect, TextPlacement placement,
            Color color);
  // Draws everything since Begin; returns the number of draw calls.
  int End();

  const FontAtlas* Font() const { return font_; }

 private:
  struct Batch {
    unsigned texture = 0;
    bool coverage = false;  // the font atlas: colour times coverage
    int first = 0;
    int count = 0;
  };
  void Use(unsigned texture, bool coverage);
  void Vertex(float x, float y, float u, float v, Color c);
  void Quad(const GlyphQuad& q, Color c);

  const FontAtlas* font_ = nullptr;
  ShaderProgram program_;
  int screenUniform_ = -1, coverageUniform_ = -1;
  unsigned atlas_ = 0, array_ = 0, buffer_ = 0;
  int width_ = 1, height_ = 1;
  std::vector<float> vertices_;
  std::vector<Batch> batches_;
  std::vector<GlyphQuad> glyphs_;
};

}  // namespace iron
