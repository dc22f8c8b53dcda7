/*
 * Bakes a TrueType file into one coverage image and turns UTF-8 strings into positioned quads that
 * sample it. Load fills both faces and publishes the pixels as its last step, and until then the
 * text methods return a plain fallback or nothing. Layout decodes to code points, has BreakLines
 * split them into index ranges, then walks each range with a pen, while Measure sums advances
 * alone. Both use metrics in the baked face's pixels and scale them by the requested size over the
 * face's pixel size.
 */
#include "app/FontAtlas.h"

#include <stb_rect_pack.h>
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace iron {

namespace {

// The solid block sits in the top rows; the packer gets the rest.
constexpr int kSolidRows = 4;
constexpr float kSmallFace = 24.0f;
constexpr float kLargeFace = 64.0f;
// Faces bigger than the small one look soft when shrunk much: above this size, use the large.
constexpr float kLargeFrom = 30.0f;
// Find falls back to this mark. U+FFFD lies above kLast, so malformed bytes are drawn with it too.
constexpr std::uint32_t kReplacement = '?';

// Both ends are inclusive. Each range must stay within kFirst..kLast, because Load indexes the
// glyph table with it unchecked.
struct CodeRange {
  std::uint32_t first, last;
};
// Basic Latin, Latin-1, Latin Extended-A, Greek, Cyrillic, general punctuation, currency,
// arrows: what a player's name or a translated label may hold.
constexpr CodeRange kRanges[] = {{32, 126},       {160, 383},       {0x391, 0x3C9},
                                 {0x400, 0x45F},  {0x2010, 0x2027}, {0x20AC, 0x20AC},
                                 {0x2190, 0x2195}};

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

// Newline is left out because BreakLines handles it before asking.
bool IsSpace(std::uint32_t c) { return c == ' ' || c == '\t'; }

}  // namespace

void DecodeUtf8(std::string_view utf8, std::vector<std::uint32_t>& out) {
  out.clear();
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    // The lead byte's high bits give the number of continuation bytes, and -1 marks a byte that
    // can't start a sequence. A sequence cut off by the end of the text is malformed as well.
    int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= utf8.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload bits. For C3 A9, C3 & 1F gives 3, then 3 << 6 | 29
    // gives E9, which is U+00E9.
    std::uint32_t cp = extra == 0 ? b : (b & (0x3Fu >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      const auto c = static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]);
      if ((c & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (c & 0x3F);
    }
    out.push_back(ok ? cp : 0xFFFD);
    // After a bad sequence only the lead byte is skipped, so a valid character right behind it is
    // still decoded.
    i += ok ? static_cast<std::size_t>(extra) + 1 : 1;
  }
}

bool FontAtlas::Load(const std::string& path, std::string& error) {
  std::vector<unsigned char> font;
  if (!ReadFile(path, font)) {
    error = "could not read the font " + path;
    return false;
  }
  stbtt_fontinfo info;
  if (stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)) == 0) {
    error = "the font " + path + " is not a TrueType font";
    return false;
  }
  std::vector<std::uint8_t> coverage(static_cast<std::size_t>(kWidth) * kHeight, 0);
  stbtt_pack_context pack;
  // The packer is handed the image from below the solid rows, so its y coordinates start there and
  // kSolidRows is added back when v0 and v1 are computed.
  if (stbtt_PackBegin(&pack, coverage.data() + kSolidRows * kWidth, kWidth, kHeight - kSolidRows,
                      kWidth, 1, nullptr) == 0) {
    error = "could not start packing the font atlas";
    return false;
  }
  const float sizes[2] = {kSmallFace, kLargeFace};
  bool packed = true;
  for (int f = 0; f < 2; ++f) {
    Face& face = faces_[static_cast<std::size_t>(f)];
    face.pixelSize = sizes[f];
    // The table is dense, with one slot for each code point from kFirst to kLast. Slots outside
    // the ranges keep present false, which sends Find to the fallback.
    face.glyphs.assign(kLast - kFirst + 1, Glyph{});
    const float scale = stbtt_ScaleForPixelHeight(&info, sizes[f]);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    face.ascent = static_cast<float>(ascent) * scale;
    face.descent = static_cast<float>(descent) * scale;
    face.lineGap = static_cast<float>(gap) * scale;
    // Doubled horizontal sampling keeps small letters sharper at fractional pen positions, at the
    // price of wider glyphs in the atlas. The large face goes without it.
    stbtt_PackSetOversampling(&pack, f == 0 ? 2 : 1, 1);
    for (const CodeRange& range : kRanges) {
      const int count = static_cast<int>(range.last - range.first + 1);
      std::vector<stbtt_packedchar> chars(static_cast<std::size_t>(count));
      if (stbtt_PackFontRange(&pack, font.data(), 0, sizes[f], static_cast<int>(range.first),
                              count, chars.data()) == 0) {
        // The loop carries on after a failure so that stbtt_PackEnd still runs before the error is
        // returned.
        packed = false;
      }
      for (int k = 0; k < count; ++k) {
        const stbtt_packedchar& c = chars[static_cast<std::size_t>(k)];
        // A space has no ink but does have an advance, so it must be kept. Only entries with
        // neither are left absent.
        if (c.x1 <= c.x0 && c.xadvance == 0) continue;
        Glyph& g = face.glyphs[range.first + static_cast<std::uint32_t>(k) - kFirst];
        g.u0 = static_cast<float>(c.x0) / kWidth;
        g.u1 = static_cast<float>(c.x1) / kWidth;
        g.v0 = static_cast<float>(c.y0 + kSolidRows) / kHeight;
        g.v1 = static_cast<float>(c.y1 + kSolidRows) / kHeight;
        g.xoff = c.xoff, g.yoff = c.yoff, g.xoff2 = c.xoff2, g.yoff2 = c.yoff2;
        g.advance = c.xadvance;
        g.present = true;
      }
    }
  }
  stbtt_PackEnd(&pack);
  if (!packed) {
    error = "the font atlas is too small for every glyph";
    return false;
  }
  for (int y = 0; y < kSolidRows; ++y) {
    std::fill_n(coverage.begin() + y * kWidth, kSolidRows, std::uint8_t{255});
  }
  // The middle of the 4 by 4 block, 2 pixels in from each edge, so filtered sampling blends only
  // full-coverage pixels.
  solidU_ = (kSolidRows * 0.5f) / kWidth;
  solidV_ = (kSolidRows * 0.5f) / kHeight;
  // Loaded tests pixels_, so it is set only once the faces are complete. A failed first Load
  // leaves the atlas unloaded.
  pixels_ = std::move(coverage);
  return true;
}

const FontAtlas::Face& FontAtlas::FaceFor(float size) const {
  return size >= kLargeFrom ? faces_[1] : faces_[0];
}

// Null comes back only when the replacement mark itself was not baked; Advance then counts zero
// and Layout skips the character.
const FontAtlas::Glyph* FontAtlas::Find(const Face& face, std::uint32_t codePoint) const {
  if (codePoint >= kFirst && codePoint <= kLast) {
    const Glyph& g = face.glyphs[codePoint - kFirst];
    if (g.present) return &g;
  }
  const Glyph& fallback = face.glyphs[kReplacement - kFirst];
  return fallback.present ? &fallback : nullptr;
}

float FontAtlas::Advance(const Face& face, std::uint32_t codePoint) const {
  if (codePoint == '\t') return 4 * Advance(face, ' ');
  const Glyph* g = Find(face, codePoint);
  return g != nullptr ? g->advance : 0.0f;
}

// Descent is negative below the baseline, so subtracting it adds to the height.
float FontAtlas::LineHeight(float size) const {
  if (!Loaded()) return size;
  const Face& face = FaceFor(size);
  return (face.ascent - face.descent + face.lineGap) * size / face.pixelSize;
}

float FontAtlas::Measure(std::string_view utf8, float size) const {
  if (!Loaded()) return 0;
  const Face& face = FaceFor(size);
  std::vector<std::uint32_t> text;
  DecodeUtf8(utf8, text);
  float width = 0;
  for (std::uint32_t c : text) width += Advance(face, c);
  return width * size / face.pixelSize;
}

void FontAtlas::BreakLines(const std::vector<std::uint32_t>& text, const Face& face, float scale,
                           float maxWidth, bool wrap, std::vector<Line>& lines) const {
  Line line;
  std::size_t lastSpace = SIZE_MAX;
  float widthAtSpace = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::uint32_t c = text[i];
    if (c == '\n') {
      line.end = i;
      lines.push_back(line);
      line = Line{i + 1, i + 1, 0};
      lastSpace = SIZE_MAX;
      continue;
    }
    const float advance = Advance(face, c) * scale;
    // Spaces never cause a break, so they may hang past the edge. A word with no space before it
    // on its line is not split and overflows.
    if (wrap && !IsSpace(c) && line.width + advance > maxWidth && lastSpace != SIZE_MAX) {
      // Break at the last space: the word that did not fit starts the next line.
      lines.push_back(Line{line.begin, lastSpace, widthAtSpace});
      float rest = 0;
      for (std::size_t k = lastSpace + 1; k < i; ++k) rest += Advance(face, text[k]) * scale;
      line = Line{lastSpace + 1, i, rest};
      lastSpace = SIZE_MAX;
    }
    if (IsSpace(c)) {
      lastSpace = i;
      // Taken before the space's own advance is added, so centred and right-aligned lines ignore
      // the space they broke at.
      widthAtSpace = line.width;
    }
    line.width += advance;
  }
  line.end = text.size();
  lines.push_back(line);
}

void FontAtlas::Layout(std::string_view utf8, float size, float x, float y, float w, float h,
                       TextPlacement placement, std::vector<GlyphQuad>& out) const {
  // Written as a negation so that a NaN size is rejected too.
  if (!Loaded() || utf8.empty() || !(size > 0)) return;
  const Face& face = FaceFor(size);
  const float scale = size / face.pixelSize;
  // These buffers keep their capacity between calls on a thread. DecodeUtf8 empties text itself,
  // but BreakLines only appends, so lines is cleared here.
  thread_local std::vector<std::uint32_t> text;
  thread_local std::vector<Line> lines;
  DecodeUtf8(utf8, text);
  lines.clear();
  BreakLines(text, face, scale, w, placement.wrap, lines);

  const float lineHeight = LineHeight(size);
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  const float top = y + h;
  // This is the block's top edge, with y growing upwards. For y 0, h 100 and a block of 40,
  // centring gives 70, leaving 30 above and below.
  const float blockTop = placement.vertical == 0   ? top
                         : placement.vertical == 1 ? y + (h + blockHeight) * 0.5f
                                                   : y + blockHeight;
  float baseline = blockTop - face.ascent * scale;
  for (const Line& line : lines) {
    // Negative for a line wider than the rectangle: centred text then overhangs both sides and
    // right-aligned text runs out at the left.
    const float slack = w - line.width;
    float pen = x + (placement.horizontal == 0 ? 0 : placement.horizontal == 1 ? slack * 0.5f : slack);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const std::uint32_t c = text[i];
      if (IsSpace(c)) {
        pen += Advance(face, c) * scale;
        continue;
      }
      const Glyph* g = Find(face, c);
      if (g == nullptr) continue;
      // Glyph boxes are y down and the screen is y up, so yoff2 gives the quad's lower edge and is
      // paired with v1, the lower row in the image.
      out.push_back(GlyphQuad{pen + g->xoff * scale, baseline - g->yoff2 * scale,
                              pen + g->xoff2 * scale, baseline - g->yoff * scale, g->u0, g->v1,
                              g->u1, g->v0});
      pen += g->advance * scale;
    }
    baseline -= lineHeight;
  }
}

}  // namespace iron
