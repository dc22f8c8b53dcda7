// How a button reads in each state, as the front end is handed it (the scene's draw list)
// after pointers went through the event system: rounded and outlined at rest, darker and
// sunken while held, greyed with a faded label when it cannot be pressed.
#include <gtest/gtest.h>

#include <string>

#include "UiTestSupport.h"
#include "platform/ui/EventSystem.h"

namespace iron {
namespace {

using testing::UiTest;

class ButtonLookTest : public UiTest {
 protected:
  static constexpr Vector2 kAt{500, 500};
  ButtonLookTest() {
    button = UiBuilder::CreateButton(root(), "Play", UiLayout::At(UiLayout::BottomLeft, kAt, {300, 120}),
                                     "PLAY", kFace);
    button->onClick.AddListener([this] { ++clicks; });
  }
  // The button's face and label as they will be drawn this frame.
  const UiDrawList::Item* Drawn(UiDrawList::Item::Kind kind) {
    const RectTransform::Rect r = button->GetComponent<Image>()->ScreenRect();
    for (const UiDrawList::Item& item : scene().GetSystem<EventSystem>().DrawList().items) {
      if (item.kind == kind && item.rect.x == r.x && item.rect.y == r.y) return &item;
    }
    return nullptr;
  }

  static constexpr Color kFace{0.2f, 0.4f, 0.8f, 1};
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(ButtonLookTest, EachStateReadsAtAGlance) {
  enum class Pointer { None, Held, ReleasedOver, ReleasedOff };
  const struct {
    const char* state;
    bool interactable;
    Pointer pointer;
    bool sunken;
    float shade;       // of the face's colour
    float faceAlpha;
    float labelAlpha;
    int clicks;
  } cases[] = {
      {"at rest", true, Pointer::None, false, 1, 1, 1, 0},
      {"held", true, Pointer::Held, true, 0.62f, 1, 1, 0},
      {"clicked", true, Pointer::ReleasedOver, false, 1, 1, 1, 1},
      {"dragged off and let go", true, Pointer::ReleasedOff, false, 1, 1, 1, 0},
      {"disabled", false, Pointer::None, false, 0.42f, 0.6f, 0.4f, 0},
      {"disabled and pressed", false, Pointer::ReleasedOver, false, 0.42f, 0.6f, 0.4f, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    clicks = 0;
    button->interactable = c.interactable;
    const Vector2 centre = kAt + Vector2(150, 60);
    if (c.pointer != Pointer::None) Push(InputEvent::TouchDown(0, centre));
    if (c.pointer == Pointer::ReleasedOver) Push(InputEvent::TouchUp(0, centre));
    if (c.pointer == Pointer::ReleasedOff) Push(InputEvent::TouchUp(0, {1500, 900}));
    Step();
    const UiDrawList::Item* face = Drawn(UiDrawList::Item::Kind::Image);
    const UiDrawList::Item* label = Drawn(UiDrawList::Item::Kind::Text);
    ASSERT_NE(face, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_GT(face->roundness, 0) << "rounded corners";
    EXPECT_GT(face->outline, 0) << "a border";
    EXPECT_EQ(face->sunken, c.sunken);
    EXPECT_NEAR(face->color.r, kFace.r * c.shade, 1e-4f);
    EXPECT_NEAR(face->color.a, c.faceAlpha, 1e-4f);
    EXPECT_NEAR(label->color.a, c.labelAlpha, 1e-4f);
    EXPECT_EQ(clicks, c.clicks);
    if (c.pointer == Pointer::Held) Push(InputEvent::TouchUp(0, {1500, 900}));
    Step();
  }
}

}  // namespace
}  // namespace iron
