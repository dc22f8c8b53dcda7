// The animal form's on-screen stick and fire button through real pointer events on a canvas,
// the touch controller that rolls the ball from them (dead zones, the rolling sound, the
// chosen trail, the special attack and what a form change mid-attack leaves), the follow rig
// and the footsteps.
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiBuilder.h"
#include "player/FootStep.h"
#include "player/JoystickFire.h"
#include "player/JoystickMove.h"
#include "core/GameManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/TrailRenderer.h"
#include "player/PlayerCamera.h"
#include "player/RollCtrlMobile.h"
#include "support/EngineFixture.h"
#include "support/VectorExpect.h"

namespace iron {
namespace {

using JoyPad::Input::JoystickFire;
using JoyPad::Input::JoystickMove;

// Runs at half the size of the 1920x1080 layout, so a canvas unit is half a pixel and positions
// given in pixels have to be doubled for the layout.
class ControlsTest : public testing::EngineTest {
 protected:
  ControlsTest() {
    Screen::SetResolution(960, 540);
    canvas = UiBuilder::CreateCanvas(scene(), "Controls");
  }
  // The controls register themselves in static instances. Left set, they would make the next
  // test's first stick look like a second one, which removes itself.
  ~ControlsTest() override {
    JoystickMove::instance.Reset();
    JoystickFire::instance.Reset();
  }
  static void Push(const InputEvent& e) { iron::Input::Queue().Push(e); }

  // A stick knob whose rest position is at `at` on the screen.
  JoystickMove* Stick(Vector2 at) {
    // Doubling turns pixels into canvas units: {200, 150} becomes {400, 300}, and the 120 unit
    // knob is 60 pixels wide on the screen.
    Image* knob = UiBuilder::CreatePanel(canvas->transform(), "Knob",
                                         UiLayout{UiLayout::BottomLeft, UiLayout::BottomLeft,
                                                  UiLayout::Center, at * 2, {120, 120}},
                                         Color::white());
    return knob->gameObject()->AddComponent<JoystickMove>();
  }
  // The knob's world position is in screen pixels, so it can be used directly as a pointer
  // position and compared with the drag offsets.
  Vector2 KnobAt(const JoystickMove& stick) const {
    const Vector3 p = stick.transform()->Position();
    return {p.x, p.y};
  }
  // Presses on the knob, drags to `to` in a few moves, and keeps the pointer down.
  void Drag(Vector2 from, Vector2 to) {
    // The pointer is moved onto the knob before the button goes down, and the press gets its own
    // frame. The way is then covered in quarters, one a frame: an offset of 302 moves 75.5 pixels
    // at a time. Callers that need a release must push it themselves.
    Push(InputEvent::MouseMove(from));
    Push(InputEvent::MouseButton(0, true, from));
    Step();
    for (int i = 1; i <= 4; ++i) {
      Push(InputEvent::MouseMove(from + (to - from) * (static_cast<float>(i) / 4)));
      Step();
    }
  }

  Canvas* canvas = nullptr;
};

// The values and the knob's displacement are held separately because they have different limits,
// although they agree at this screen size.
struct DragCase {
  const char* name;
  Vector2 offset;  // of the pointer from the knob's rest position
  float h, v;
  Vector2 knob;  // where the knob ends, from its rest position
};

class StickTest : public ControlsTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(StickTest, TheStickGivesThePixelOffsetOfItsKnob) {
  const DragCase& c = GetParam();
  JoystickMove* stick = Stick({200, 150});
  // The knob needs a frame before its rest position is read, since everything after is measured
  // from that point.
  Step();
  const Vector2 rest = KnobAt(*stick);
  Drag(rest, rest + c.offset);
  EXPECT_NEAR(stick->H(), c.h, 1e-3f);
  EXPECT_NEAR(stick->V(), c.v, 1e-3f);
  const Vector2 knob = KnobAt(*stick) - rest;
  EXPECT_NEAR(knob.x, c.knob.x, 1e-3f);
  EXPECT_NEAR(knob.y, c.knob.y, 1e-3f);
}

// The knob trails the pointer by (2, 2), so {42, 22} gives 40 and 20. For 302 the remaining 300 is
// cut to the reach of 90 pixels at this screen width, and downwards -298 - 2 = -300 is cut to -90.
INSTANTIATE_TEST_SUITE_P(
    Drags, StickTest,
    ::testing::Values(DragCase{"FarRight", {302, 2}, 90, 0, {90, 0}},
                      DragCase{"WithinReach", {42, 22}, 40, 20, {40, 20}},
                      DragCase{"FarDown", {2, -298}, 0, -90, {0, -90}}),
    [](const auto& info) { return std::string(info.param.name); });

// The reach grows with the screen, from 90 pixels at a width of 960 to 180 at 1920, while the
// reported value has its own limit. The 300 pixels left after the lag are thus cut to 180 for the
// knob and to 100 for H. The rest position is read after the resize, so the changed scale does not
// matter.
TEST_F(ControlsTest, AWiderScreenLetsTheKnobGoFurtherButTheValuesStopAtAHundred) {
  Screen::SetResolution(1920, 1080);
  JoystickMove* stick = Stick({200, 150});
  Step();
  const Vector2 rest = KnobAt(*stick);
  Drag(rest, rest + Vector2(302, 2));
  EXPECT_NEAR(KnobAt(*stick).x - rest.x, 180, 1e-3f);
  EXPECT_FLOAT_EQ(stick->H(), 100);
}

TEST_F(ControlsTest, LettingGoOrHidingTheStickCentresIt) {
  JoystickMove* stick = Stick({200, 150});
  Step();
  const Vector2 rest = KnobAt(*stick);
  Drag(rest, rest + Vector2(60, 40));
  // Makes sure the stick was really off centre; otherwise the zeros expected afterwards would
  // prove nothing.
  ASSERT_NE(stick->H(), 0);
  Push(InputEvent::MouseButton(0, false, rest + Vector2(60, 40)));
  Step();
  EXPECT_EQ(stick->H(), 0);
  EXPECT_EQ(stick->V(), 0);
  testing::ExpectNear({KnobAt(*stick).x, KnobAt(*stick).y, 0}, {rest.x, rest.y, 0});

  Drag(rest, rest + Vector2(60, 40));
  ASSERT_NE(stick->V(), 0);
  // No Step follows, so the values must be cleared by the deactivation itself. A hidden stick gets
  // no release event and would otherwise keep steering.
  stick->gameObject()->SetActive(false);  // its panel is hidden mid-drag
  EXPECT_EQ(stick->H(), 0);
  EXPECT_EQ(stick->V(), 0);
}

TEST_F(ControlsTest, ASecondStickRemovesItselfAndTheFirstStaysLive) {
  JoystickMove* first = Stick({200, 150});
  // Held as a Ref because the object is expected to be destroyed: a Ref then tests as false, where
  // a raw pointer would dangle.
  Ref<GameObject> second = Stick({600, 150})->gameObject();
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(JoystickMove::instance.get(), first);
}

TEST_F(ControlsTest, FireIsHeldWhileAPointerIsDownAndLetGoWhenHidden) {
  Image* face = UiBuilder::CreatePanel(canvas->transform(), "Fire",
                                       UiLayout::At(UiLayout::BottomRight, {-200, 200}, {160, 160}),
                                       Color::white());
  auto* fire = face->gameObject()->AddComponent<JoystickFire>();
  Step();
  // The centre is taken from the laid-out rectangle, so the press hits the button whatever the
  // canvas scale. The Step before it lets the layout settle.
  const Vector2 at = face->GetComponent<RectTransform>()->ScreenRect().Center();
  Push(InputEvent::MouseButton(0, true, at));
  Step();
  EXPECT_TRUE(fire->Fire());
  Push(InputEvent::MouseButton(0, false, at));
  Step();
  EXPECT_FALSE(fire->Fire());
  Push(InputEvent::MouseButton(0, true, at));
  Step();
  // Hidden while still pressed and checked without a Step: Fire must drop at once, with no release
  // to wait for.
  face->gameObject()->SetActive(false);
  EXPECT_FALSE(fire->Fire());
}

TEST_F(ControlsTest, TheRigFollowsTheBodyAndTurnsToTheHead) {
  GameObject* body = scene().CreateGameObject("Body");
  // The rig is given only the head. Nothing here hands it the body, which it has to find by this
  // tag.
  body->SetTag("Player");
  body->transform()->SetPosition({10, 0, 0});
  GameObject* head = scene().CreateGameObject("Head");
  head->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  auto* rig = scene().CreateGameObject("Rig")->AddComponent<PlayerCamera>();
  rig->head = head->transform();
  Step(10);
  // The follow is quick (0.05 s) and the turn slow: a share of 2 x dt of the way a frame.
  testing::ExpectNear(rig->transform()->Position(), {10, 0, 0}, 0.3f);
  // With dt = 0.02 the turn covers 4% of what is left each frame, so after 10 frames 1 - 0.96^10,
  // about a third, is done: some 30 of the 90 degrees. After 160 frames less than a degree
  // remains.
  EXPECT_LT(rig->transform()->EulerAngles().y, 45);
  Step(150);
  EXPECT_NEAR(rig->transform()->EulerAngles().y, 90, 1);
}

TEST_F(ControlsTest, FootstepsPlayOnTheirOwnSource) {
  GameObject* robot = scene().CreateGameObject("Robot");
  auto* steps = robot->AddComponent<FootStep>();
  // Volume and clip are set before the first Step, after which the source exists and must already
  // carry the volume.
  steps->volume = 0.3f;
  steps->RightFootClip = AudioClip::Create("step", std::vector<float>(441, 0.1f), 1, 44100);
  Step();
  ASSERT_NE(steps->Source(), nullptr);
  // The source sits on an object of its own, recognised by name, so the steps do not share a
  // source with other sounds of the robot.
  EXPECT_EQ(steps->Source()->gameObject()->name, FootStep::kSourceName);
  EXPECT_FLOAT_EQ(steps->Source()->volume, 0.3f);
  // The steps are triggered by method name, through the message call, and not through a direct
  // call on the component.
  robot->SendMessage("RightFoot");
  EXPECT_TRUE(steps->Source()->isPlaying());
  robot->SendMessage("LeftFoot");  // no clip: nothing, and no failure
}

// ---- The touch controller of the rolling ball ----------------------------------------------

TEST(RollCtrlMobileTest, AStickValueLosesItsDeadZone) {
  struct Case {
    float value, expected;
  };
  // The zone is subtracted and not just cut out, so 10.5 gives 0.5 and 25 gives 15: the output
  // grows from zero at the edge without a jump. The edge value 10 itself still counts as inside.
  const Case cases[] = {{5, 0}, {-8, 0}, {10, 0}, {-10, 0}, {10.5f, 0.5f}, {25, 15}, {-25, -15}, {90, 80}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(RollCtrlMobile::PastDeadZone(c.value, 10), c.expected) << c.value;
}

class RollTest : public ControlsTest {
 protected:
  RollTest() {
    ball = scene().CreateGameObject("Ball");
    ball->AddComponent<SphereCollider>()->SetRadius(0.8f);
    // Without gravity the ball stays where a test puts it, so ground checks depend only on the
    // positions set.
    ball->AddComponent<Rigidbody>()->SetUseGravity(false);
    roll = ball->AddComponent<RollCtrlMobile>();
    sound = ball->AddComponent<AudioSource>();
    sound->clip = AudioClip::Create("roll", std::vector<float>(4410, 0.1f), 1, 44100);
    sound->loop = true;
    // The sound must not start by itself, or the checks on isPlaying would say nothing about the
    // controller.
    sound->playOnAwake = false;
    roll->Source = sound;
    GameObject* sphere = scene().CreateGameObject("Attack", ball->transform());
    auto* reach = sphere->AddComponent<SphereCollider>();
    // The attack's reach is a trigger on a child object and starts switched off.
    reach->SetIsTrigger(true);
    reach->SetEnabled(false);
    roll->Collider = reach;
    button = scene().CreateGameObject("Attack Button");
    roll->AttackButton = button;
    // Both times, in seconds, count from the start of the attack: the attack lasts 1 s and the
    // button comes back at 3 s. The tests' step counts are built on these two.
    roll->WaitToDisable = 1;
    roll->waitforbuttonforactivate = 3;
  }
  // The chosen character lives in the GameManager singleton and would carry over into the next
  // test.
  ~RollTest() override { GameManager::ResetForTests(); }

  GameObject* ball = nullptr;
  RollCtrlMobile* roll = nullptr;
  AudioSource* sound = nullptr;
  GameObject* button = nullptr;
};

TEST_F(RollTest, TheStickRollsTheBallPastItsDeadZonesAndRumblesWhileOffCentre) {
  struct Case {
    const char* what;
    Vector2 drag;  // the pointer's move on the knob; the knob lags it by (2, 2)
    Vector3 torque;
    bool rumbles;
  };
  // The torque is the stick value past a dead zone of 10, with V on the x axis and H negated on z.
  // Full right: 302 - 2 = 300, cut to 90, less 10 is 80, so z is -80. {12, 42} gives 10 and 40,
  // hence 0 and 30. {7, -6} gives 5 and -8 and turns nothing, yet it rumbles, because the sound
  // depends on the stick being off centre and not on the torque.
  const Case cases[] = {
      {"inside both dead zones", {7, -6}, {0, 0, 0}, true},
      {"full right", {302, 2}, {0, 0, -80}, true},
      {"full down", {2, -298}, {-80, 0, 0}, true},
      {"across one dead zone", {12, 42}, {30, 0, 0}, true},
  };
  for (const Case& c : cases) {
    JoystickMove* stick = Stick({200, 150});
    Step();
    const Vector2 rest = KnobAt(*stick);
    // Out past the event system's drag threshold first, then to the place of the case.
    Drag(rest, rest + Vector2(60, 60));
    // The small cases would not start a drag on their own, so the pointer comes back to them from
    // {60, 60} while the drag is already running.
    Push(InputEvent::MouseMove(rest + c.drag));
    Step(2);
    testing::ExpectNear(roll->torque(), c.torque, 1e-3f);
    EXPECT_EQ(sound->isPlaying(), c.rumbles) << c.what;
    Push(InputEvent::MouseButton(0, false, rest + c.drag));
    Step(2);
    EXPECT_FALSE(sound->isPlaying()) << c.what << ": the stick let go";
    // The old stick has to be gone before the next case creates one, since a second stick removes
    // itself while the first is live.
    Destroy(stick->gameObject());
    Step();
  }
}

TEST_F(RollTest, TheSpecialAttackRunsItsTimesAndAFormChangeLeavesNothingOn) {
  Step();
  roll->SpecialEffect();
  EXPECT_TRUE(roll->Attacking());
  EXPECT_FALSE(button->ActiveSelf());
  // 45 steps are 0.9 s, just short of the 1 s attack, and ten more pass it. A further 100 reach
  // 3.1 s, just past the button's 3 s.
  Step(45);
  EXPECT_TRUE(roll->Attacking()) << "0.9 s in";
  Step(10);
  EXPECT_FALSE(roll->Attacking()) << "1.1 s in";
  EXPECT_FALSE(button->ActiveSelf());
  Step(100);
  EXPECT_TRUE(button->ActiveSelf()) << "3.1 s in";

  roll->SpecialEffect();
  Step(5);
  // Checked without a Step: deactivation itself ends the attack and gives the button back, as the
  // running waits can no longer be relied on to do it.
  ball->SetActive(false);  // the player changes form mid-attack
  EXPECT_FALSE(roll->Attacking());
  EXPECT_TRUE(button->ActiveSelf());
  ball->SetActive(true);
  // 4 s is longer than both waits, so a leftover of the interrupted attack would show after
  // reactivation.
  Step(200);
  EXPECT_FALSE(roll->Attacking());
  EXPECT_TRUE(button->ActiveSelf());
}

TEST_F(RollTest, OnlyTheChosenCharactersTrailShowsAndItStreamsOnlyOnTheGround) {
  std::vector<TrailRenderer*> trails;
  for (int i = 0; i < 4; ++i) {
    GameObject* holder = scene().CreateGameObject("Trail", ball->transform());
    trails.push_back(holder->AddComponent<TrailRenderer>());
    roll->Trail.emplace_back(trails.back());
  }
  roll->m_GroundCheckDistance = 1;
  // The character number is used as a zero-based index, so 3 selects the last of the four trails.
  GameManager::Instance().CurrentPlayer = 3;
  GameObject* ground = scene().CreateGameObject("Ground");
  ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
  // The box is 1 high, so its top is at -1.2 + 0.5 = -0.7, within the check distance of 1 below
  // the ball's centre. Raised to 5, the ball is 5.7 above it and counts as airborne.
  ground->transform()->SetPosition({0, -1.2f, 0});
  Step(2);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(trails[i]->gameObject()->ActiveSelf(), i == 3) << i;
  EXPECT_TRUE(roll->IsGrounded);
  EXPECT_TRUE(trails[3]->emitting);
  ball->transform()->SetPosition({0, 5, 0});
  Step(2);
  EXPECT_FALSE(roll->IsGrounded);
  EXPECT_FALSE(trails[3]->emitting);
}

TEST_F(RollTest, ACharacterWithoutATrailRollsWithoutOneAndSaysSo) {
  // The trail list is empty here, so index 7 is out of range. It must be reported and not used for
  // access.
  GameManager::Instance().CurrentPlayer = 7;
  Step();
  EXPECT_TRUE(log.Contains("no trail for character 7"));
}

}  // namespace
}  // namespace iron
