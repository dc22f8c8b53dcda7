// Text layout on the baked font: UTF-8, widths, wrapping inside the rectangle and alignment,
// and the radial fill's outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/CanvasPainter.h"
#include "app/FontAtlas.h"

namespace iron {
namespace {

// Checks text layout and interface shapes as plain geometry, without drawing. The font is loaded
// once into a static FontAtlas that the suite shares; Layout turns a string into glyph quads, and
// the tests judge these by their bounding box and number of lines. CanvasPainter's outlines are
// judged by the area, mean and bounds of their points. y grows upward throughout, so the first
// line of a text has the highest y1.
struct Utf8Case {
  std::string text;
  std::vector<std::uint32_t> codePoints;
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesAndReplacesWhatIsMalformed) {
  std::vector<std::uint32_t> out;
  DecodeUtf8(GetParam().text, out);
  EXPECT_EQ(out, GetParam().codePoints);
}

// Sequences of one to four bytes come first, then malformed ones. Each bad byte becomes one U+FFFD
// and decoding goes on at the next: in E2 28 A1 the 28 is still read as '(' and the stray A1 is
// replaced by itself. Literals are split before "5" and "b" because those are hex digits and would
// join the escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Test,
    ::testing::Values(Utf8Case{"Go", {'G', 'o'}}, Utf8Case{"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}},
                      Utf8Case{"\xE2\x82\xAC" "5", {0x20AC, '5'}},
                      Utf8Case{"\xF0\x9F\x98\x80", {0x1F600}},
                      Utf8Case{"a\xFF" "b", {'a', 0xFFFD, 'b'}},
                      Utf8Case{"\xC3", {0xFFFD}},  // cut short at the end
                      Utf8Case{"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}}));

class FontAtlasTest : public ::testing::Test {
 protected:
  // Runs once for the suite, so the font isn't loaded again for each test.
  static void SetUpTestSuite() {
    std::string error;
    ASSERT_TRUE(font.Load(IRONSHIFT_FONT_PATH, error)) << error;
  }

  // Starts inside out, so that the first quad sets all four sides.
  struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  };
  static Box Around(const std::vector<GlyphQuad>& quads) {
    Box b;
    for (const GlyphQuad& q : quads) {
      b.x0 = std::min(b.x0, q.x0), b.y0 = std::min(b.y0, q.y0);
      b.x1 = std::max(b.x1, q.x1), b.y1 = std::max(b.y1, q.y1);
    }
    return b;
  }
  // Counts the different glyph tops. Tall and short letters on one line have different tops, so a
  // top within half a line height of one already found belongs to that line.
  static int Lines(const std::vector<GlyphQuad>& quads, float lineHeight) {
    std::vector<float> tops;
    for (const GlyphQuad& q : quads) {
      if (std::none_of(tops.begin(), tops.end(),
                       [&](float t) { return std::fabs(t - q.y1) < lineHeight * 0.5f; })) {
        tops.push_back(q.y1);
      }
    }
    return static_cast<int>(tops.size());
  }

  static inline FontAtlas font;
};

// After a failed Load the atlas can still be called: the error names the path, and Layout adds no
// quads.
TEST_F(FontAtlasTest, AMissingFontIsReportedNotFatal) {
  FontAtlas missing;
  std::string error;
  EXPECT_FALSE(missing.Load("/no/such/font.ttf", error));
  EXPECT_NE(error.find("/no/such/font.ttf"), std::string::npos);
  std::vector<GlyphQuad> quads;
  missing.Layout("text", 20, 0, 0, 100, 20, {}, quads);
  EXPECT_TRUE(quads.empty());
}

TEST_F(FontAtlasTest, WidthGrowsWithTextAndSize) {
  EXPECT_GT(font.Measure("Level 10", 36), font.Measure("Level 1", 36));
  EXPECT_NEAR(font.Measure("Coins", 72), 2 * font.Measure("Coins", 36), 2.0f);
  // Letters the atlas lacks are drawn as '?', never skipped silently.
  EXPECT_FLOAT_EQ(font.Measure("\xE4\xB8\xAD", 24), font.Measure("?", 24));
}

TEST_F(FontAtlasTest, LongTextWrapsBetweenWordsInsideTheRectangle) {
  std::vector<GlyphQuad> quads;
  // Just wide enough for "green marker", with 2 to spare, so the text breaks into "Drive to the",
  // "green marker" and "ahead".
  const float width = font.Measure("green marker", 30) + 2;
  font.Layout("Drive to the green marker ahead", 30, 100, 100, width, 200, {0, 0, true}, quads);
  EXPECT_EQ(Lines(quads, font.LineHeight(30)), 3);
  const Box box = Around(quads);
  EXPECT_GE(box.x0, 100.0f - 1);
  EXPECT_LE(box.x1, 100 + width + 1);
  EXPECT_LE(box.y1, 300.0f + 1) << "starts at the top edge";

  quads.clear();
  // With wrapping off the same text stays on one line and runs past the rectangle.
  font.Layout("Drive to the green marker ahead", 30, 100, 100, width, 200, {0, 0, false}, quads);
  EXPECT_EQ(Lines(quads, font.LineHeight(30)), 1);
  quads.clear();
  // A newline breaks the line even though 500 leaves plenty of room.
  font.Layout("one\ntwo", 30, 0, 0, 500, 200, {}, quads);
  EXPECT_EQ(Lines(quads, font.LineHeight(30)), 2);
}

// Alignment 1 centres and 2 moves the text to the right edge. The vertical tolerance is wider
// because capitals have no descenders, so their middle isn't the middle of the line.
TEST_F(FontAtlasTest, CentredTextSitsInTheMiddleOfItsRectangle) {
  std::vector<GlyphQuad> quads;
  font.Layout("PLAY", 48, 0, 0, 400, 120, {1, 1, true}, quads);
  const Box box = Around(quads);
  EXPECT_NEAR((box.x0 + box.x1) * 0.5f, 200.0f, 3.0f);
  EXPECT_NEAR((box.y0 + box.y1) * 0.5f, 60.0f, 8.0f);
  quads.clear();
  font.Layout("PLAY", 48, 0, 0, 400, 120, {2, 2, true}, quads);
  EXPECT_NEAR(Around(quads).x1, 400.0f, 4.0f);
}

// The shoelace sum over the closed outline; the modulo joins the last point to the first. The
// absolute value makes the direction of the points irrelevant. A 200 x 200 square sums to 80000,
// which gives 40000.
double Area(const std::vector<Vector2>& p) {
  double twice = 0;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const Vector2& a = p[i];
    const Vector2& b = p[(i + 1) % p.size()];
    twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return std::fabs(twice) * 0.5;
}

struct RadialCase {
  float amount;
  int origin;
  bool clockwise;
  float cx, cy;  // which side of the centre the filled part lies on (-1, 0, 1)
};

class RadialFanTest : public ::testing::TestWithParam<RadialCase> {};

TEST_P(RadialFanTest, CoversItsShareOfTheRectangleOnTheRightSide) {
  const RadialCase c = GetParam();
  std::vector<Vector2> points;
  CanvasPainter::RadialFan({0, 0, 200, 200}, c.amount, c.origin, c.clockwise, points);
  // Eighths of a square are exact: the edge is straight between its corners and middles.
  EXPECT_NEAR(Area(points), c.amount * 200 * 200, 1.0);
  Vector2 mean;
  // Skips the first point, the centre the fan turns about, so that the mean of the rest leans
  // towards the filled side.
  for (std::size_t i = 1; i < points.size(); ++i) mean += points[i];
  mean = mean / static_cast<float>(points.size() - 1);
  // A 0 leaves that direction unchecked, as for a half fill, which leans only sideways.
  if (c.cx != 0) {
    EXPECT_EQ(mean.x > 100, c.cx > 0);
  }
  if (c.cy != 0) {
    EXPECT_EQ(mean.y > 100, c.cy > 0);
  }
}

// The leanings show where a fill starts: origin 0 at the bottom, 1 at the right, 2 at the top.
// Clockwise from the bottom goes left first, hence (-1, -1) for a quarter. An eighth from the
// right covers a triangle of 100 * 100 / 2 = 5000, which is 0.125 of 40000.
INSTANTIATE_TEST_SUITE_P(
    Fills, RadialFanTest,
    ::testing::Values(RadialCase{0.25f, 0, true, -1, -1}, RadialCase{0.25f, 0, false, 1, -1},
                      RadialCase{0.125f, 1, true, 1, -1}, RadialCase{0.5f, 2, true, 1, 0},
                      RadialCase{0.75f, 3, false, 0, 0}, RadialCase{1.0f, 0, true, 0, 0}));

}  // namespace
}  // namespace iron

namespace iron {
namespace {

// A button's rounded face: its outline stays within the rectangle, touches each side, and a
// radius larger than half the shorter side makes a pill, never a shape past its edges.
TEST(RoundedOutlineTest, StaysWithinTheRectangleAndTouchesEachSide) {
  const PixelRect rect{100, 50, 300, 80};
  for (float radius : {0.0f, 12.0f, 40.0f, 500.0f}) {
    SCOPED_TRACE(radius);
    std::vector<Vector2> points;
    CanvasPainter::RoundedOutline(rect, radius, points);
    // The number of points is the same for each radius, 0 included.
    ASSERT_EQ(points.size(), 28u);
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vector2& p : points) {
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    EXPECT_NEAR(minX, 100, 1e-3f);
    EXPECT_NEAR(maxX, 400, 1e-3f);
    EXPECT_NEAR(minY, 50, 1e-3f);
    EXPECT_NEAR(maxY, 130, 1e-3f);
    // A corner point is cut off by the radius (clamped to 40, half the height).
    const float r = std::min(radius, 40.0f);
    for (const Vector2& p : points) {
      // dx and dy tell how far a point lies beyond the rectangle shrunk by r on each side, and are
      // 0 within it. With r = 12 a sharp corner at (100, 50) would give 144 + 144 = 288 against
      // the allowed 144, so it must be rounded off.
      const float dx = std::max(0.0f, std::max(100 + r - p.x, p.x - (400 - r)));
      const float dy = std::max(0.0f, std::max(50 + r - p.y, p.y - (130 - r)));
      EXPECT_LE(dx * dx + dy * dy, r * r + 1e-2f);
    }
  }
}

TEST(RoundedOutlineTest, ASunkenFaceIsDrawnSmallerAboutItsMiddle) {
  UiDrawList::Item item;
  item.sunken = true;
  // Only the size may change: the middle stays at (100, 50), so the face doesn't shift when
  // pressed. With sunken off, the width comes back as the full 200.
  const PixelRect shown = CanvasPainter::ShapedRect(item, {0, 0, 200, 100});
  EXPECT_GT(shown.x, 0);
  EXPECT_LT(shown.width, 200);
  EXPECT_NEAR(shown.x + shown.width / 2, 100, 1e-3f);
  EXPECT_NEAR(shown.y + shown.height / 2, 50, 1e-3f);
  item.sunken = false;
  EXPECT_EQ(CanvasPainter::ShapedRect(item, {0, 0, 200, 100}).width, 200);
}

}  // namespace
}  // namespace iron
