// Pointer routing: the topmost raycast target takes the event, hidden and disabled ones are
// passed over, drags run begin-drag-end, several pointers act at once, buttons click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/EventSystem.h"
#include "platform/core/Script.h"

namespace iron {
namespace {

using testing::PointerRecorder;
using testing::UiTest;
using Events = std::vector<std::string>;

class PointerEventsTest : public UiTest {
 protected:
  // The recorder's event list is static and so outlives a test; gtest builds a new fixture for
  // each test, and clearing here keeps one test's events out of the next one's comparison.
  PointerEventsTest() { PointerRecorder::events.clear(); }

  // A recording panel: centred at `centre` (pixels), 200x200.
  PointerRecorder* Target(const std::string& name, Vector2 centre, Transform* parent = nullptr) {
    // The panel is anchored to the bottom left corner and pivoted at its middle, so with one
    // canvas unit per pixel a centre of {500, 500} covers 400 to 600 on both axes.
    const UiLayout layout{
        UiLayout::BottomLeft, UiLayout::BottomLeft, UiLayout::Center, centre, {200, 200}};
    // Without a parent the panel goes directly under the canvas. Creation order matters to
    // callers: of two overlapping siblings the later one is on top.
    Image* image =
        UiBuilder::CreatePanel(parent != nullptr ? parent : root(), name, layout, Color::white());
    return image->gameObject()->AddComponent<PointerRecorder>();
  }
};

// {520, 480} lies inside both panels, which both cover 400 to 600, so only the drawing order can
// decide. Press and release are queued before a single Step, which must handle them in order and
// still produce the click.
TEST_F(PointerEventsTest, TopmostTargetTakesTheTapAndTheOneBelowHearsNothing) {
  Target("Back", {500, 500});
  Target("Front", {500, 500});  // drawn after, so on top
  Tap(0, {520, 480});
  Step();
  EXPECT_EQ(PointerRecorder::events, (Events{"Front:Down", "Front:Up", "Front:Click"}));
}

// One way of taking the front panel out of the raycast. The label also becomes the test's name,
// and a plain function pointer is enough because the lambdas below capture nothing.
struct HiddenCase {
  const char* label;
  void (*hide)(PointerRecorder& front);
};

class HiddenTargetTest : public PointerEventsTest,
                         public ::testing::WithParamInterface<HiddenCase> {};

// This is the overlapping pair from the topmost test, where Front would take the tap. The hiding
// is done before the first Step, so the three events must all reach Back.
TEST_P(HiddenTargetTest, PointerPassesThroughToWhatIsBelow) {
  Target("Back", {500, 500});
  PointerRecorder* front = Target("Front", {500, 500});
  GetParam().hide(*front);
  Tap(0, {500, 500});
  Step();
  EXPECT_EQ(PointerRecorder::events, (Events{"Back:Down", "Back:Up", "Back:Click"}));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, HiddenTargetTest,
    ::testing::Values(
        HiddenCase{"object inactive", [](PointerRecorder& f) { f.gameObject()->SetActive(false); }},
        HiddenCase{"image disabled",
                   [](PointerRecorder& f) { f.GetComponent<Image>()->SetEnabled(false); }},
        HiddenCase{"not a raycast target",
                   [](PointerRecorder& f) { f.GetComponent<Image>()->raycastTarget = false; }},
        HiddenCase{"parent inactive",
                   [](PointerRecorder& f) {
                     // The holder is slipped in between Front and its former parent and only the
                     // holder is switched off. Front's own active flag stays set, so the case
                     // passes only if the state of the ancestors counts.
                     GameObject* holder = f.gameObject()->scene()->CreateGameObject(
                         "Holder", f.transform()->Parent());
                     f.transform()->SetParent(holder->transform());
                     holder->SetActive(false);
                   }}),
    [](const auto& info) {
      // gtest accepts only letters, digits and underscores in parameter names, so "image disabled"
      // has to become "image_disabled".
      std::string name = info.param.label;
      for (char& c : name) c = c == ' ' ? '_' : c;
      return name;
    });

TEST_F(PointerEventsTest, PointerOutsideEveryTargetGoesNowhere) {
  // The panel ends at 600 on both axes, so {1500, 900} is on the screen but over nothing. The
  // direct raycast must agree with the silent tap by returning null.
  Target("Panel", {500, 500});
  Tap(0, {1500, 900});
  Step();
  EXPECT_TRUE(PointerRecorder::events.empty());
  EXPECT_EQ(EventSystem::Current()->RaycastTopmost({1500, 900}), nullptr);
}

TEST_F(PointerEventsTest, EventOnAChildWithoutHandlersGoesUpToTheParent) {
  PointerRecorder* parent = Target("Parent", {500, 500});
  // The label fills the panel and lies on top of it, but carries no recorder. All three events,
  // the click included, still have to arrive under the parent's name.
  UiBuilder::CreateText(parent->transform(), "Label", UiLayout::Fill(), "Tap me");
  Tap(0, {500, 500});
  Step();
  EXPECT_EQ(PointerRecorder::events, (Events{"Parent:Down", "Parent:Up", "Parent:Click"}));
}

TEST_F(PointerEventsTest, DragRunsBeginDragAndEndOverSeveralFrames) {
  PointerRecorder* stick = Target("Stick", {300, 300});
  // Each move gets its own Step, so the drag is spread over frames. The first move is 4 pixels and
  // starts nothing; the second is about 41 pixels from the press and yields both BeginDrag and the
  // first Drag.
  Push(InputEvent::TouchDown(3, {300, 300}));
  Step();
  Push(InputEvent::TouchMove(3, {304, 300}));  // inside the drag threshold
  Step();
  Push(InputEvent::TouchMove(3, {340, 310}));
  Step();
  Push(InputEvent::TouchMove(3, {600, 320}));  // outside the stick: still its drag
  Step();
  Push(InputEvent::TouchUp(3, {600, 320}));
  Step();
  // Up comes before EndDrag, and no Click follows a press that turned into a drag.
  EXPECT_EQ(PointerRecorder::events, (Events{"Stick:Down", "Stick:BeginDrag", "Stick:Drag",
                                             "Stick:Drag", "Stick:Up", "Stick:EndDrag"}));
  // The 4 pixel move is missing here because positions are noted only in OnDrag, which had not
  // begun yet.
  EXPECT_EQ(stick->dragPositions, (std::vector<Vector2>{{340, 310}, {600, 320}}));
}

TEST_F(PointerEventsTest, ReleasedAwayFromThePressedObjectDoesNotClick) {
  Target("A", {300, 300});
  Target("B", {900, 300});
  // Down and up arrive in the same frame with no move between them, so no drag starts. The release
  // is reported to A, which took the press, and B hears neither an Up nor a Click.
  Push(InputEvent::TouchDown(0, {300, 300}));
  Push(InputEvent::TouchUp(0, {900, 300}));
  Step();
  EXPECT_EQ(PointerRecorder::events, (Events{"A:Down", "A:Up"}));
}

TEST_F(PointerEventsTest, MouseLeftButtonIsAPointerToo) {
  Target("Panel", {500, 500});
  Push(InputEvent::MouseButton(0, true, {500, 500}));
  Step();
  // This is asked while the button is still held, between the press and the release, using the id
  // reserved for the mouse.
  EXPECT_TRUE(EventSystem::Current()->IsPointerOverUi(Input::kMousePointerId));
  Push(InputEvent::MouseButton(0, false, {500, 500}));
  Push(InputEvent::MouseButton(1, true, {500, 500}));  // the right button is not a pointer
  Step();
  EXPECT_EQ(PointerRecorder::events, (Events{"Panel:Down", "Panel:Up", "Panel:Click"}));
}

// The touch points are the middles of the buttons, with the offset running from the screen corner
// to the button's nearest corner: 1920 - 150 - 100 = 1670 for Fire and 150 + 100 = 250 for Jump.
TEST_F(PointerEventsTest, TwoTouchesPressTwoButtonsAtOnce) {
  int fired = 0, jumped = 0;
  Button* fire = UiBuilder::CreateButton(
      root(), "Fire", UiLayout::At(UiLayout::BottomRight, {-150, 150}, {200, 200}), "");
  Button* jump = UiBuilder::CreateButton(
      root(), "Jump", UiLayout::At(UiLayout::BottomLeft, {150, 150}, {200, 200}), "");
  fire->onClick.AddListener([&] { ++fired; });
  jump->onClick.AddListener([&] { ++jumped; });
  Push(InputEvent::TouchDown(0, {1670, 250}));
  Push(InputEvent::TouchDown(1, {250, 250}));
  Step();
  EXPECT_TRUE(fire->IsPressed());
  EXPECT_TRUE(jump->IsPressed());
  // The drawn colour is the state's tint multiplied by the image's own colour, so a press darkens
  // or tints the image without overwriting its colour field.
  EXPECT_EQ(fire->GetComponent<Image>()->DrawColor(),
            fire->colors.pressed * fire->GetComponent<Image>()->color);
  // The finger that came down second is lifted first. Only Jump may click, which shows that each
  // press is kept per finger.
  Push(InputEvent::TouchUp(1, {250, 250}));
  Step();
  EXPECT_TRUE(fire->IsPressed());
  EXPECT_FALSE(jump->IsPressed());
  EXPECT_EQ(jumped, 1);
  EXPECT_EQ(fired, 0);
  Push(InputEvent::TouchUp(0, {1670, 250}));
  Step();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(fire->GetComponent<Image>()->Tint(), fire->colors.normal);
}

TEST_F(PointerEventsTest, ButtonThatIsNotInteractableIgnoresClicks) {
  int clicks = 0;
  Button* button = UiBuilder::CreateButton(
      root(), "Buy", UiLayout::At(UiLayout::Center, {0, 0}, {300, 100}), "BUY");
  button->onClick.AddListener([&] { ++clicks; });
  // The flag is set before the tap at the screen's centre, {960, 540}. One Step must both swallow
  // the click and change the tint to the disabled one.
  button->interactable = false;
  Tap(0, {960, 540});
  Step();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(button->GetComponent<Image>()->Tint(), button->colors.disabled);
  // The same button works again once the flag is back. The count of exactly 1 also shows that the
  // refused tap was not saved up.
  button->interactable = true;
  Tap(0, {960, 540});
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(button->GetComponent<Image>()->Tint(), button->colors.normal);
}

class Menu : public Script {
 public:
  int plays = 0;
  int level = 0;
  void PlayButton() { ++plays; }
  void LevelSelected(int l) { level = l; }
  // The table maps names to members and is built once, on the first call. It links to Script's
  // table as its base, so a subclass adds its own names without dropping that link.
  const MethodTable& Methods() const override {
    static const MethodTable table{
        {Method<&Menu::PlayButton>("PlayButton"), Method<&Menu::LevelSelected>("LevelSelected")},
        &Script::Methods()};
    return table;
  }
};

TEST_F(PointerEventsTest, ButtonCallsAScriptMethodByNameAndSkipsAnInactiveOne) {
  GameObject* controller = scene().CreateGameObject("Controller");
  auto* menu = controller->AddComponent<Menu>();
  Button* play = UiBuilder::CreateButton(
      root(), "Play", UiLayout::At(UiLayout::Center, {0, 0}, {300, 100}), "PLAY");
  // Listeners are given as a target and a method name; the 7 is stored with the second one and
  // handed to LevelSelected at the click. The unknown name is reported while being added, before
  // any tap.
  play->AddMethodListener(menu, "PlayButton");
  play->AddMethodListener(menu, "LevelSelected", 7);
  play->AddMethodListener(menu, "NoSuchMethod");
  EXPECT_TRUE(log.Contains("Button 'Play': Menu has no method NoSuchMethod to call on click"));
  Tap(0, {960, 540});
  Step();
  EXPECT_EQ(menu->plays, 1);
  EXPECT_EQ(menu->level, 7);
  // The button itself stays active and is tapped again. Only the listener's target is inactive, so
  // the call is skipped and plays stays at 1.
  controller->SetActive(false);
  Tap(0, {960, 540});
  Step();
  EXPECT_EQ(menu->plays, 1);
}

// Combines two hazards in one handler: its object is destroyed during the event, and an exception
// then leaves the handler.
class SelfDestroyingHandler : public Script, public IPointerDownHandler {
 public:
  void OnPointerDown(PointerEventData&) override {
    // Destruction has to be requested first, since the throw ends the method.
    Destroy(gameObject());
    throw MissingReferenceError("used after destruction");
  }
};

TEST_F(PointerEventsTest, AHandlerThatThrowsIsLoggedAndTheFrameGoesOn) {
  Image* panel = UiBuilder::CreatePanel(root(), "Trap", UiLayout::Fill(), Color::white());
  panel->gameObject()->AddComponent<SelfDestroyingHandler>();
  Push(InputEvent::TouchDown(0, {10, 10}));
  // The release is queued behind the press, so it is handled after the pressed object's handler
  // has already asked for its destruction. The second frame of Step(2) shows that the loop
  // survives too.
  Push(InputEvent::TouchUp(0, {10, 10}));
  Step(2);
  EXPECT_TRUE(log.Contains("OnPointerDown of SelfDestroyingHandler on 'Trap' failed"));
}

TEST_F(PointerEventsTest, LosingFocusCancelsPressesWithoutClicking) {
  int clicks = 0;
  Button* button = UiBuilder::CreateButton(root(), "Hold",
                                           UiLayout::At(UiLayout::Center, {0, 0}, {300, 100}), "");
  button->onClick.AddListener([&] { ++clicks; });
  // The press gets a frame of its own, so the button is really held when focus goes. No release is
  // sent; the loss of focus alone must free it.
  Push(InputEvent::TouchDown(0, {960, 540}));
  Step();
  Push(InputEvent::LostFocus());
  Step();
  EXPECT_FALSE(button->IsPressed());
  EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace iron
