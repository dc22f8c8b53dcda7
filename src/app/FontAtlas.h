// The font atlas: DejaVu Sans baked at two pixel sizes into one coverage image with a solid
// corner, so panels and texts share one texture and one draw call. It also lays text out in
// screen pixels.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace iron {

// A textured screen rectangle: pixels from the bottom left, texture coordinates 0..1.
struct GlyphQuad {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
};

// Where a block of text sits in its rectangle: 0 left/top, 1 centre, 2 right/bottom.
struct TextPlacement {
  int horizontal = 0;
  int vertical = 0;
  bool wrap = true;
};

class FontAtlas {
 public:
  static constexpr int kWidth = 1024;
  static constexpr int kHeight = 2048;

  // Reads and bakes the font file; false with `error` set when it can't.
  bool Load(const std::string& path, std::string& error);
  bool Loaded() const { return !pixels_.empty(); }

  int Width() const { return kWidth; }
  int Height() const { return kHeight; }
  // One coverage byte per pixel, rows from the top.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  // Texture coordinates inside the solid corner, for untextured quads.
  float SolidU() const { return solidU_; }
  float SolidV() const { return solidV_; }

  float LineHeight(float size) const;
  // Width in pixels of one line of text (no wrapping).
  float Measure(std::string_view utf8, float size) const;
  // Appends the glyphs of `utf8` laid out in the rectangle (x, y bottom left, w, h).
  // Lines break at '\n' and, when wrapping, between words that would pass the right edge.
  void Layout(std::string_view utf8, float size, float x, float y, float w, float h,
              TextPlacement placement, std::vector<GlyphQuad>& out) const;

 private:
  struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas texture coordinates
    float xoff = 0, yoff = 0, xoff2 = 0, yoff2 = 0;  // box around the pen, y down
    float advance = 0;
    bool present = false;
  };
  struct Face {
    float pixelSize = 0;
    float ascent = 0, descent = 0, lineGap = 0;
    std::vector<Glyph> glyphs;  // by code point - kFirst
  };
  struct Line {
    std::size_t begin = 0, end = 0;
    float width = 0;
  };

  static constexpr std::uint32_t kFirst = 32;
  static constexpr std::uint32_t kLast = 0x21FF;  // up to the arrows

  const Face& FaceFor(float size) const;
  const Glyph* Find(const Face& face, std::uint32_t codePoint) const;
  float Advance(const Face& face, std::uint32_t codePoint) const;
  void BreakLines(const std::vector<std::uint32_t>& text, const Face& face, float scale,
                  float maxWidth, bool wrap, std::vector<Line>& lines) const;

  std::vector<std::uint8_t> pixels_;
  std::array<Face, 2> faces_;
  float solidU_ = 0, solidV_ = 0;
};

// Code points of UTF-8 text; a malformed byte reads as U+FFFD.
void DecodeUtf8(std::string_view utf8, std::vector<std::uint32_t>& out);

}  // namespace iron
