// Canvas scaling, rect layout on the transform, images' fill, and what the front end is asked
// to draw.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiTestSupport.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiDrawList.h"

namespace iron {
namespace {

using testing::UiTest;

// Adds nothing to UiTest and just gives these tests a suite name of their own.
class LayoutTest : public UiTest {};

struct ScreenCase {
  int width, height;
  // The scale factor expected from the canvas, in screen pixels per canvas unit.
  float scale;
};

class CanvasScalingTest : public UiTest, public ::testing::WithParamInterface<ScreenCase> {};

// A 200x100 element 40 units in from the top-right corner.
TEST_P(CanvasScalingTest, ElementKeepsItsPlaceAndProportionOnAnyScreen) {
  const ScreenCase c = GetParam();
  Screen::SetResolution(c.width, c.height);
  // The offset is negative because it runs inwards from the top-right corner, with y growing
  // upwards.
  Image* box = UiBuilder::CreatePanel(
      root(), "Box", UiLayout::At(UiLayout::TopRight, {-40, -40}, {200, 100}), Color::red());
  Step();
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
  const RectTransform::Rect r = box->ScreenRect();
  EXPECT_NEAR(r.width, 200 * c.scale, 1e-3);
  EXPECT_NEAR(r.height, 100 * c.scale, 1e-3);
  // On 960x540 the scale is 0.5, so the box is 100x50 pixels. Its right edge is at 960 - 20 = 940
  // and its top at 540 - 20 = 520.
  EXPECT_NEAR(r.x + r.width, c.width - 40 * c.scale, 1e-3);
  EXPECT_NEAR(r.y + r.height, c.height - 40 * c.scale, 1e-3);
  // The transform holds the pivot (the top-right corner here) in screen pixels.
  EXPECT_NEAR(box->transform()->Position().x, c.width - 40 * c.scale, 1e-3);
  EXPECT_NEAR(box->transform()->Position().y, c.height - 40 * c.scale, 1e-3);
}

// The expected scale is the smaller of width / 1920 and height / 1080. For 1024x768 these are
// about 0.533 and 0.711, so the width decides. For 2400x1080 they are 1.25 and 1, so the height
// does.
INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalingTest,
                         ::testing::Values(ScreenCase{960, 540, 0.5f},
                                           ScreenCase{2560, 1440, 4.0f / 3},
                                           ScreenCase{1920, 1080, 1.0f},
                                           // Wider than the reference: the height decides, so
                                           // nothing falls off the top or bottom.
                                           ScreenCase{2400, 1080, 1.0f},
                                           ScreenCase{1024, 768, 1024.0f / 1920}));

// The blend is geometric: halfway between 2 and 1 gives the square root of 2, about 1.414, where a
// plain average would give 1.5. The factor is read without a frame in between, so it must follow
// the fields at once.
TEST_F(LayoutTest, MatchWidthOrHeightBlendsTheTwoRatios) {
  Screen::SetResolution(3840, 1080);  // width ratio 2, height ratio 1
  canvas->screenMatchMode = Canvas::ScreenMatchMode::MatchWidthOrHeight;
  canvas->matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2);
  canvas->matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
  canvas->matchWidthOrHeight = 0.5f;
  EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(2.0f), 1e-5);
}

TEST_F(LayoutTest, LayoutFollowsAResizeOnTheNextFrame) {
  Image* bar = UiBuilder::CreatePanel(
      root(), "Bar", UiLayout::At(UiLayout::Bottom, {0, 20}, {400, 40}), Color::white());
  // The resize comes after the bar was created, so its first placement can't be what is measured.
  // At half scale the centre is 960 / 2 = 480, the offset 20 becomes 10 and the width 400 becomes
  // 200.
  Screen::SetResolution(960, 540);
  Step();
  EXPECT_NEAR(bar->transform()->Position().x, 480, 1e-3);
  EXPECT_NEAR(bar->transform()->Position().y, 10, 1e-3);
  EXPECT_NEAR(bar->ScreenRect().width, 200, 1e-3);
}

TEST_F(LayoutTest, StretchedChildFollowsItsParentWithMargins) {
  Image* panel = UiBuilder::CreatePanel(
      root(), "Panel", UiLayout::At(UiLayout::Center, {100, 0}, {600, 400}), Color::gray());
  Image* inner =
      UiBuilder::CreatePanel(panel->transform(), "Inner", UiLayout::Fill(10), Color::white());
  // No frame has run yet, so asking for the rectangle must work out the layout by itself. The
  // panel's left edge is 960 + 100 - 300 = 760, and the margin of 10 puts the child at 770. Both
  // margins come off the width: 600 - 20 = 580.
  const RectTransform::Rect r = inner->ScreenRect();
  EXPECT_NEAR(r.x, 960 + 100 - 300 + 10, 1e-3);
  EXPECT_NEAR(r.y, 540 - 200 + 10, 1e-3);
  EXPECT_NEAR(r.width, 580, 1e-3);
  EXPECT_NEAR(r.height, 380, 1e-3);
  // The panel grows about its centre, so the child widens to 800 - 20 = 780 while its own centre
  // stays at 960 + 100 = 1060. The child itself was not touched, so the change has to reach it
  // through the parent.
  panel->rectTransform()->SetSizeDelta({800, 400});
  EXPECT_NEAR(inner->ScreenRect().width, 780, 1e-3);
  EXPECT_NEAR(inner->transform()->Position().x, 1060, 1e-3);
}

// A script that moves the transform itself (an on-screen stick's knob) is not undone by the
// next layout: the move becomes the element's anchored position.
TEST_F(LayoutTest, AMoveMadeOnTheTransformIsKeptByLayout) {
  Image* knob = UiBuilder::CreatePanel(
      root(), "Knob", UiLayout::At(UiLayout::BottomLeft, {200, 200}, {80, 80}), Color::white());
  knob->transform()->SetPosition({290, 250, 0});
  // Two frames, because a layout that takes up the move in one frame could still undo it in the
  // next.
  Step(2);
  EXPECT_NEAR(knob->transform()->Position().x, 290, 1e-3);
  EXPECT_NEAR(knob->transform()->Position().y, 250, 1e-3);
  EXPECT_NEAR(knob->rectTransform()->AnchoredPosition().x, 290, 1e-3);
  EXPECT_NEAR(knob->ScreenRect().x, 290, 1e-3);  // the pivot is its bottom-left corner
  // The anchored position is in canvas units, so a smaller screen keeps the proportion.
  Screen::SetResolution(960, 540);
  // At half scale the stored 290 units become 145 pixels. Had the move been kept in pixels, the
  // knob would have stayed at 290.
  Step();
  EXPECT_NEAR(knob->transform()->Position().x, 145, 1e-3);
}

// Layout keeps what it computed; each of these changes must still reach the elements below.
TEST_F(LayoutTest, AnElementGivenANewParentIsLaidOutAgainstIt) {
  Image* left = UiBuilder::CreatePanel(
      root(), "Left", UiLayout::At(UiLayout::BottomLeft, {0, 0}, {400, 400}), Color::gray());
  Image* right = UiBuilder::CreatePanel(
      root(), "Right", UiLayout::At(UiLayout::BottomLeft, {1000, 0}, {400, 400}), Color::gray());
  Image* dot = UiBuilder::CreatePanel(left->transform(), "Dot",
                                      UiLayout::At(UiLayout::Center, {0, 0}, {10, 10}),
                                      Color::white());
  Step();
  // Makes sure a place under the old parent has been computed, so the checks after the move would
  // catch a stale result.
  ASSERT_NEAR(dot->ScreenRect().Center().x, 200, 1e-3);
  // The dot keeps its anchored position rather than its place on screen, so it goes to the centre
  // of the new parent: 1000 + 200 = 1200.
  dot->transform()->SetParent(right->transform(), false);
  EXPECT_NEAR(dot->ScreenRect().Center().x, 1200, 1e-3) << "asked at once";
  Step();
  // The rectangle was right when asked; this checks that the transform agrees after a frame.
  EXPECT_NEAR(dot->transform()->Position().x, 1200, 1e-3);
}

TEST_F(LayoutTest, ACanvasScaleChangeReachesEveryElementOnTheNextFrame) {
  Image* panel = UiBuilder::CreatePanel(
      root(), "Panel", UiLayout::At(UiLayout::BottomLeft, {100, 100}, {200, 200}), Color::gray());
  Image* inner = UiBuilder::CreatePanel(panel->transform(), "Inner",
                                        UiLayout::At(UiLayout::TopRight, {0, 0}, {20, 20}),
                                        Color::white());
  Step();
  // Neither element is changed, so layout has to notice the new scale by itself. The panel's
  // corner moves from 100 to 200 and its width doubles to 400, which puts the child's top-right
  // pivot at 200 + 400 = 600.
  canvas->referenceResolution = {960, 540};  // twice the scale on the same screen
  Step();
  EXPECT_NEAR(panel->transform()->Position().x, 200, 1e-3);
  EXPECT_NEAR(inner->transform()->Position().x, 200 + 400, 1e-3);
  EXPECT_NEAR(inner->ScreenRect().width, 40, 1e-3);
}

TEST_F(LayoutTest, AHiddenElementIsInPlaceWhenShown) {
  Image* panel = UiBuilder::CreatePanel(
      root(), "Panel", UiLayout::At(UiLayout::BottomLeft, {0, 0}, {200, 200}), Color::gray());
  Image* badge = UiBuilder::CreatePanel(panel->transform(), "Badge",
                                        UiLayout::At(UiLayout::Center, {0, 0}, {20, 20}),
                                        Color::white());
  // Hidden before its parent moves, so the frames in between give it no chance to be laid out in
  // view.
  badge->gameObject()->SetActive(false);
  Step();
  panel->rectTransform()->SetAnchoredPosition({500, 300});
  Step();
  badge->gameObject()->SetActive(true);
  // Read with no frame after showing it, or it would appear for one frame at its old place. The
  // centre is 500 + 100 = 600 across and 300 + 100 = 400 up.
  EXPECT_NEAR(badge->transform()->Position().x, 600, 1e-3);
  EXPECT_NEAR(badge->transform()->Position().y, 400, 1e-3);
}

// A script moving a group moves what is inside it with it, and the move is kept.
TEST_F(LayoutTest, MovingAGroupOnItsTransformCarriesItsChildren) {
  Image* group = UiBuilder::CreatePanel(
      root(), "Group", UiLayout::At(UiLayout::BottomLeft, {100, 100}, {200, 200}), Color::gray());
  Image* child = UiBuilder::CreatePanel(group->transform(), "Child",
                                        UiLayout::At(UiLayout::BottomLeft, {10, 10}, {20, 20}),
                                        Color::white());
  // Lays out both elements first, so the move below has to displace results that were already
  // computed.
  Step();
  group->transform()->SetPosition({400, 100, 0});
  Step(2);
  EXPECT_NEAR(group->transform()->Position().x, 400, 1e-3);
  // The child keeps its offset of 10 from the group's corner, so 400 + 10 = 410. Both its
  // rectangle and its transform must show this after two frames.
  EXPECT_NEAR(child->ScreenRect().x, 410, 1e-3);
  EXPECT_NEAR(child->transform()->Position().x, 410, 1e-3);
}

TEST_F(LayoutTest, NonFiniteLayoutValuesAreRefusedAndLogged) {
  Image* box = UiBuilder::CreatePanel(
      root(), "Box", UiLayout::At(UiLayout::Center, {0, 0}, {100, 100}), Color::white());
  box->rectTransform()->SetAnchoredPosition({std::numeric_limits<float>::quiet_NaN(), 0});
  EXPECT_TRUE(log.Contains("RectTransform of 'Box': anchoredPosition must be finite"));
  // The whole vector is refused, not just its NaN part. A NaN that got in would spread through the
  // arithmetic to the positions of the element and its children.
  EXPECT_EQ(box->rectTransform()->AnchoredPosition(), Vector2(0, 0));
  EXPECT_NEAR(box->transform()->Position().x, 960, 1e-3);
}

// One value handed to SetFillAmount and the value that must be read back.
struct FillCase {
  float set;
  float expected;
};

class FillAmountTest : public UiTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillAmountTest, IsKeptWithinZeroAndOne) {
  Image* image = UiBuilder::CreatePanel(root(), "Bar", UiLayout::Fill(), Color::white());
  image->SetFillAmount(GetParam().set);
  EXPECT_FLOAT_EQ(image->FillAmount(), GetParam().expected);
  // Clamping is silent, because going a little past either end is ordinary input for a bar.
  EXPECT_TRUE(log.Lines().empty());
}

// Infinity still compares as greater than 1, so it clamps like 1.5. NaN has no order and can't be
// clamped, which is why it has a test of its own.
INSTANTIATE_TEST_SUITE_P(Values, FillAmountTest,
                         ::testing::Values(FillCase{0.25f, 0.25f}, FillCase{-0.5f, 0},
                                           FillCase{1.5f, 1},
                                           FillCase{std::numeric_limits<float>::infinity(), 1}));

TEST_F(LayoutTest, NaNFillIsRefusedWithALogLine) {
  Image* image = UiBuilder::CreatePanel(root(), "Bar", UiLayout::Fill(), Color::white());
  // Starts from 0.4, so that a refused value can be told from one reset to 0 or 1.
  image->SetFillAmount(0.4f);
  image->SetFillAmount(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.4f);
  EXPECT_TRUE(log.Contains("Image 'Bar': a fill amount that is not a number was refused"));
}

TEST_F(LayoutTest, DrawListHoldsVisibleElementsInDrawingOrderAcrossCanvases) {
  // Created before the elements on the other canvas but given order 5, so creation order alone
  // would wrongly put its cover first.
  Canvas* top = UiBuilder::CreateCanvas(scene(), "Overlay", 5);
  UiBuilder::CreatePanel(top->transform(), "Cover", UiLayout::Fill(), Color(0, 0, 0, 0.5f));
  Image* fill =
      UiBuilder::CreateBar(root(), "Health", UiLayout::At(UiLayout::TopLeft, {20, -20}, {400, 40}),
                           Color::red(), Color::black(), 0.3f);
  Button* play = UiBuilder::CreateButton(
      root(), "Play", UiLayout::At(UiLayout::Center, {0, 0}, {300, 100}), "PLAY");
  Image* hidden = UiBuilder::CreatePanel(root(), "Hidden", UiLayout::Fill(), Color::white());
  // Two ways of not being drawn: this one switches off the whole object, while the next disables
  // just the image component.
  hidden->gameObject()->SetActive(false);
  Image* disabled = UiBuilder::CreatePanel(root(), "Disabled", UiLayout::Fill(), Color::white());
  disabled->SetEnabled(false);
  play->interactable = false;
  Step();

  UiDrawList list;
  list.Collect(scene());
  // The bar gives two items, the button its face and label, and the overlay its cover. The hidden
  // and the disabled panels would have made it seven.
  ASSERT_EQ(list.items.size(), 5u);
  EXPECT_EQ(list.items[0].color, Color::black());  // the bar's background, then its fill
  EXPECT_TRUE(list.items[1].filled);
  EXPECT_FLOAT_EQ(list.items[1].fillAmount, 0.3f);
  EXPECT_NEAR(list.items[1].rect.x, 20, 1e-3);
  // The rectangle's y is its lower edge, measured from the bottom of the screen: 1080 - 20 - 40 =
  // 1020.
  EXPECT_NEAR(list.items[1].rect.y, 1080 - 20 - 40, 1e-3);
  // A state's tint is multiplied with the face's own colour, so a button that can't be pressed
  // keeps a trace of its hue.
  EXPECT_EQ(list.items[2].color, play->colors.disabled * Color::Hex(0x2f6fd6));
  EXPECT_EQ(list.items[3].kind, UiDrawList::Item::Kind::Text);
  EXPECT_EQ(list.items[3].text, "PLAY");
  EXPECT_FLOAT_EQ(list.items[3].fontSize, 40);
  EXPECT_EQ(list.items[4].canvasOrder, 5);  // the overlay canvas draws last, on top
  (void)fill;
}

TEST_F(LayoutTest, TextSizeScalesWithTheCanvas) {
  Screen::SetResolution(960, 540);
  Text* label = UiBuilder::CreateText(root(), "Label", UiLayout::Fill(), "Score", 36);
  // The size is 36 canvas units at a scale of 0.5. It is right without running a frame after the
  // resize.
  EXPECT_FLOAT_EQ(label->PixelFontSize(), 18);
}

TEST_F(LayoutTest, CopiedElementKeepsItsLayout) {
  Image* slot = UiBuilder::CreatePanel(
      root(), "Slot", UiLayout::At(UiLayout::BottomLeft, {100, 100}, {50, 50}), Color::white());
  // The copy must get layout data of its own. It starts at the slot's place, and moving it to 300
  // must leave the slot at 100, which sharing would break.
  GameObject* copy = Instantiate(slot->gameObject(), root());
  Step();
  EXPECT_NEAR(copy->transform()->Position().x, 100, 1e-3);
  copy->GetComponent<RectTransform>()->SetAnchoredPosition({300, 100});
  Step();
  EXPECT_NEAR(copy->transform()->Position().x, 300, 1e-3);
  EXPECT_NEAR(slot->transform()->Position().x, 100, 1e-3);
}

}  // namespace
}  // namespace iron
