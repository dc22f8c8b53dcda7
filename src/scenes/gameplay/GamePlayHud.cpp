/*
 * Builds the player's HUD on one canvas and stores in the Handler the widgets that play will
 * change or switch. Read-outs and hidden pop-ups serve the whole game, while the robot, lizard and
 * car have a control panel and a transform panel each, with just the robot's pair active at the
 * start. Sticks and hold buttons pass input on by axis and button name, and transform buttons call
 * Handler methods by name. The build has to come before BuildFormWeapons, which hangs its buttons
 * on the robot and car panels.
 */
#include "scenes/gameplay/GamePlayHud.h"

#include <string>

#include "platform/core/Scene.h"
#include "platform/input/KeyCode.h"
#include "platform/packages/TouchButton.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/ui/UiBuilder.h"
#include "player/CommonOnScreenControl.h"
#include "player/Handler.h"
#include "player/JoystickFire.h"
#include "player/JoystickMove.h"
#include "scenes/gameplay/KeyButton.h"
#include "scenes/gameplay/PopUp.h"

namespace iron {

namespace {

using L = UiLayout;

constexpr Color kPanel{0.08f, 0.1f, 0.16f, 0.7f};
constexpr Color kStickBase{1, 1, 1, 0.18f};
constexpr Color kStickKnob{1, 1, 1, 0.55f};
constexpr Color kActionColor{0.95f, 0.62f, 0.1f, 0.85f};
constexpr Color kChangeColor{0.25f, 0.6f, 0.95f, 0.9f};
constexpr Color kCoinColor{1.0f, 0.82f, 0.1f, 1};
constexpr Color kGemColor{0.2f, 0.95f, 0.95f, 1};
// Centre of the stick, measured from the bottom-left corner. With a size of 300 the base covers
// 130 to 430 on both axes.
constexpr Vector2 kStickAt{280, 280};
constexpr float kBesideRadar = 270;  // the radar takes the top-left corner
constexpr Vector2 kStickSize{300, 300};
constexpr Vector2 kKnobSize{130, 130};

// A layout hung at a point of the parent by its own centre.
L CentredAt(Vector2 point, Vector2 position, Vector2 size) {
  // Both anchors sit on one point, so the size stays fixed whatever the parent's size. The
  // position is that of the centre: a 170-wide button at {-170, 170} from the bottom right ends 85
  // short of either edge.
  return {point, point, L::Center, position, size};
}

// ---- Read-outs -----------------------------------------------------------------------------

void BuildReadouts(Transform* hud, Handler& h) {
  // The panels start at kBesideRadar to clear the radar. Rows are 60 high and 70 apart, which
  // leaves a gap of 10.
  Image* back = UiBuilder::CreatePanel(hud, "Health Panel", L::At(L::TopLeft, {kBesideRadar, -30}, {560, 60}),
                                       kPanel);
  UiBuilder::CreateText(back->transform(), "Health Label", L::At(L::Left, {16, 0}, {120, 50}),
                        "HEALTH", 28, Text::Anchor::MiddleLeft);
  h.healthBar = UiBuilder::CreateBar(back->transform(), "Health Bar",
                                     L::At(L::Right, {-14, 0}, {400, 32}),
                                     Color(0.9f, 0.2f, 0.2f, 1), Color(0.2f, 0.05f, 0.05f, 1));

  // The four texts are laid end to end by hand: 16 to 136, 140 to 300, 300 to 420 and 420 to 550,
  // inside a width of 560. Widening one means moving those after it.
  Image* score = UiBuilder::CreatePanel(hud, "Score Panel", L::At(L::TopLeft, {kBesideRadar, -100}, {560, 60}),
                                        kPanel);
  UiBuilder::CreateText(score->transform(), "Score Label", L::At(L::Left, {16, 0}, {120, 50}),
                        "SCORE", 28, Text::Anchor::MiddleLeft);
  h.scoreGain = UiBuilder::CreateText(score->transform(), "Score", L::At(L::Left, {140, 0}, {160, 50}),
                                      "0", 36, Text::Anchor::MiddleLeft);
  UiBuilder::CreateText(score->transform(), "Target Label", L::At(L::Left, {300, 0}, {120, 50}),
                        "TARGET", 28, Text::Anchor::MiddleLeft);
  h.targetScore = UiBuilder::CreateText(score->transform(), "Target Score",
                                        L::At(L::Left, {420, 0}, {130, 50}), "0", 36,
                                        Text::Anchor::MiddleLeft);

  // The level's own coins and gems, under the pause button.
  const struct {
    const char* name;
    Color color;
    float y;
    // Address of the Handler field that receives the number's text, which lets one loop build both
    // rows.
    Ref<Text>* text;
  } balances[] = {{"Coins", kCoinColor, -130, &h.coinCollected},
                  {"Gems", kGemColor, -200, &h.gersmCollected}};
  for (const auto& b : balances) {
    Image* row = UiBuilder::CreatePanel(hud, std::string(b.name) + " Panel",
                                        L::At(L::TopRight, {-30, b.y}, {260, 60}), kPanel);
    UiBuilder::CreatePanel(row->transform(), std::string(b.name) + " Icon",
                           L::At(L::Left, {14, 0}, {36, 36}), b.color);
    UiBuilder::CreateText(row->transform(), std::string(b.name) + " Label",
                          L::At(L::Left, {60, 0}, {100, 50}), b.name, 26, Text::Anchor::MiddleLeft);
    *b.text = UiBuilder::CreateText(row->transform(), b.name, L::At(L::Right, {-14, 0}, {110, 50}),
                                    "0", 34, Text::Anchor::MiddleRight, b.color);
  }

  // The crosshair: a dot the form guns recolour, with four ticks around it.
  Image* dot = UiBuilder::CreatePanel(hud, "Crosshair", L::At(L::Center, {0, 0}, {12, 12}),
                                      Color::white());
  // The crosshair sits in mid-screen and must not catch touches meant for what lies under it; its
  // ticks are switched off for the same reason.
  dot->raycastTarget = false;
  // Only the dot is handed over, so recolouring this image leaves the ticks' own colour as set
  // below.
  h.cosshairImage = dot;
  for (const Vector2 tick : {Vector2(0, 26), Vector2(0, -26), Vector2(26, 0), Vector2(-26, 0)}) {
    // Ticks above and below the dot have x = 0 and stand 4 by 18; those at the sides lie 18 by 4.
    // Centred 26 out, a tick starts 17 from the middle, clear of the dot's radius of 6.
    const bool upright = tick.x == 0;
    Image* t = UiBuilder::CreatePanel(dot->transform(), "Tick", L::At(L::Center, tick,
                                      upright ? Vector2(4, 18) : Vector2(18, 4)),
                                      Color(1, 1, 1, 0.8f));
    t->raycastTarget = false;
  }
}

// ---- Pop-ups -------------------------------------------------------------------------------

Ref<GameObject> PopUpText(Transform* hud, const std::string& name, const L& layout,
                          const std::string& text, Color color) {
  // Makes a bold message that ignores touches and starts inactive, so it shows once something
  // activates the returned object. The PopUp component is added before the object is switched off.
  Text* label = UiBuilder::CreateText(hud, name, layout, text, 52, Text::Anchor::MiddleCenter, color);
  label->fontStyle = Text::Style::Bold;
  label->raycastTarget = false;
  label->gameObject()->AddComponent<PopUp>();
  label->gameObject()->SetActive(false);
  return label->gameObject();
}

// The three kill messages share one place at the top centre, and coin and cash share another. The
// amounts are plain text written here, not worked out from a payment.
void BuildPopUps(Transform* hud, Handler& h) {
  const Color reward{1.0f, 0.9f, 0.3f, 1};
  h.enemyKillCash = PopUpText(hud, "Enemy Kill Cash", L::At(L::Top, {0, -310}, {500, 80}),
                              "+200 KILL", reward);
  h.trafficCrashCash = PopUpText(hud, "Traffic Crash Cash", L::At(L::Top, {0, -310}, {500, 80}),
                                 "+200 WRECK", reward);
  h.airItemKillCrash = PopUpText(hud, "Air Item Kill Cash", L::At(L::Top, {0, -310}, {500, 80}),
                                 "+200 SHIP DOWN", reward);
  // The balance rows end 290 from the right edge, so at 300 a pick-up message sits just left of
  // its row: -130 for coins, -200 for gems.
  h.OncoinPick = PopUpText(hud, "On Coin Pick", L::At(L::TopRight, {-300, -130}, {300, 70}),
                           "+100", kCoinColor);
  h.OncashPick = PopUpText(hud, "On Cash Pick", L::At(L::TopRight, {-300, -130}, {300, 70}),
                           "+100 CASH", Color(0.4f, 0.95f, 0.4f, 1));
  h.OngermsPick = PopUpText(hud, "On Germs Pick", L::At(L::TopRight, {-300, -200}, {300, 70}),
                            "+50", kGemColor);
}

// ---- Controls ------------------------------------------------------------------------------

GameObject* ControlPanel(Transform* hud, const std::string& name, bool shown) {
  // Fills the whole canvas, so sticks and buttons anchored to the panel's corners land in the
  // corners of the screen. Switching this one object shows or hides a form's controls together.
  RectTransform* panel = UiBuilder::CreateGroup(hud, name, L::Fill());
  panel->gameObject()->AddComponent<CommonOnScreenControl>();
  panel->gameObject()->SetActive(shown);
  return panel->gameObject();
}

}  // namespace

// Makes a stick that feeds two named axes. The names must match those the form's movement reads:
// the robot and the car use different pairs.
void HudTouchStick(Transform* panel, const std::string& horizontal, const std::string& vertical) {
  Image* base = UiBuilder::CreatePanel(panel, "Stick", CentredAt(L::BottomLeft, kStickAt, kStickSize),
                                       kStickBase);
  Image* knob = UiBuilder::CreatePanel(base->transform(), "Knob", L::At(L::Center, {0, 0}, kKnobSize),
                                       kStickKnob);
  // The joystick component is on the base, so a touch on the knob has to pass through to it.
  knob->raycastTarget = false;
  auto* stick = base->gameObject()->AddComponent<TouchJoystick>();
  stick->horizontalAxis = horizontal;
  stick->verticalAxis = vertical;
  stick->knob = knob->GetComponent<RectTransform>();
}

// The name is for the object, the label is what the player sees and the input is the button name
// reported while held. The position is that of the button's centre, from the bottom-right corner.
void HudHoldButton(Transform* panel, const std::string& name, const std::string& label,
                const std::string& input, Vector2 position) {
  Button* button = UiBuilder::CreateButton(panel, name, CentredAt(L::BottomRight, position, {170, 170}),
                                           label, kActionColor);
  button->gameObject()->AddComponent<TouchButton>()->buttonName = input;
}

namespace {

void BuildRobotControls(Transform* hud, Handler& h) {
  // The robot's panel is the one shown at the start; the other two are created inactive.
  GameObject* panel = ControlPanel(hud, "RobotControls", true);
  HudTouchStick(panel->transform(), "Joystick Move X", "Joystick Move Y");
  HudHoldButton(panel->transform(), "Jump", "JUMP\nSpace", "Jump", {-170, 170});
  // Centres 210 apart with a width of 170 leave 40 between the two buttons.
  HudHoldButton(panel->transform(), "Sprint", "RUN\nShift", "Sprint", {-380, 130});
  h.RobotControls = panel;
}

// The roll controls use their own JoyPad components instead of TouchJoystick and TouchButton, so
// no axis or button names are passed here.
void BuildLizardControls(Transform* hud, Handler& h) {
  GameObject* panel = ControlPanel(hud, "LizardControls", false);
  Image* base = UiBuilder::CreatePanel(panel->transform(), "Roll Stick",
                                       CentredAt(L::BottomLeft, kStickAt, kStickSize), kStickBase);
  // The reverse of HudTouchStick: here the knob carries the component, so the base lets touches
  // through and the knob keeps them.
  base->raycastTarget = false;
  Image* knob = UiBuilder::CreatePanel(base->transform(), "Roll Knob",
                                       L::At(L::Center, {0, 0}, kKnobSize), kStickKnob);
  knob->gameObject()->AddComponent<JoyPad::Input::JoystickMove>();
  Button* jump = UiBuilder::CreateButton(panel->transform(), "Roll Jump",
                                         CentredAt(L::BottomRight, {-170, 170}, {170, 170}),
                                         "JUMP\nSpace", kActionColor);
  jump->gameObject()->AddComponent<JoyPad::Input::JoystickFire>();
  h.LizardControls = panel;
}

void BuildCarControls(Transform* hud, Handler& h) {
  GameObject* panel = ControlPanel(hud, "RccControls", false);
  HudTouchStick(panel->transform(), "Horizontal", "Vertical");
  HudHoldButton(panel->transform(), "Brake", "BRAKE\nSpace", "Brake", {-170, 170});
  // BuildCarWeapons later takes this panel from the Handler for its laser and rocket buttons, and
  // gives up if it is null.
  h.RccControls = panel;
}

// ---- Transform buttons ---------------------------------------------------------------------

struct Change {
  const char* label;  // the form it turns into, and the key
  // Name of the Handler method to call, matched as text. The spellings in BuildTransformPanels
  // differ from one another, so correcting one there alone would break its button.
  Name operation;
  KeyCode key;
  PadButton pad;
};

// Offers the two forms the player is not in, one button above the other, each with a keyboard key
// and a pad button beside the click.
GameObject* TransformPanel(Transform* hud, Handler& h, const std::string& name, const Change& first,
                           const Change& second, bool shown) {
  RectTransform* panel = UiBuilder::CreateGroup(hud, name, L::At(L::Right, {-30, 0}, {280, 240}));
  // The first button is centred at 60 and the second at -60. At 100 high they leave 20 between
  // them and 10 at the top and bottom of the 240-high panel.
  float y = 60;
  for (const Change* change : {&first, &second}) {
    Button* button = UiBuilder::CreateButton(panel->transform(), change->label,
                                             L::At(L::Center, {0, y}, {280, 100}), change->label,
                                             kChangeColor);
    button->AddMethodListener(&h, change->operation);
    auto* key = button->gameObject()->AddComponent<KeyButton>();
    key->key = change->key;
    key->padKey = KeyOf(change->pad);
    y -= 120;
  }
  panel->gameObject()->SetActive(shown);
  return panel->gameObject();
}

// Three forms with two ways out of each make six changes. The key depends on the form aimed at, so
// 1 means robot from either other form, while the method depends on the pair. Cow, lizard and
// animal are one form here: the cow changes go on the lizard's panel.
void BuildTransformPanels(Transform* hud, Handler& h) {
  const Change toRobotFromCow{"ROBOT  [1]", "Transform_Cow_To_Robot", KeyCode::Alpha1,
                              PadButton::DPadLeft};
  const Change toRobotFromCar{"ROBOT  [1]", "Transform_To_Robot_From_Car", KeyCode::Alpha1,
                              PadButton::DPadLeft};
  const Change toCarFromRobot{"CAR  [2]", "Transform_To_Car_From_Robot", KeyCode::Alpha2,
                              PadButton::DPadUp};
  const Change toCarFromCow{"CAR  [2]", "Tranfrom_To_Car_From_Cow", KeyCode::Alpha2,
                            PadButton::DPadUp};
  const Change toCowFromRobot{"ANIMAL  [3]", "Transform_Robot_To_Cow", KeyCode::Alpha3,
                              PadButton::DPadRight};
  const Change toCowFromCar{"ANIMAL  [3]", "Tranform_To_Cow_From_car", KeyCode::Alpha3,
                            PadButton::DPadRight};
  h.RobotPlayerTransformButtons =
      TransformPanel(hud, h, "RobotPlayerTransformButtons", toCarFromRobot, toCowFromRobot, true);
  h.CarPlayerTransformButtons =
      TransformPanel(hud, h, "CarPlayerTransformButtons", toRobotFromCar, toCowFromCar, false);
  h.LizardPlayerTransformButtons =
      TransformPanel(hud, h, "LizardPlayerTransformButtons", toRobotFromCow, toCarFromCow, false);
}

}  // namespace

// Each builder writes its widgets into the Handler as it goes, so the Handler's HUD fields are
// complete only when this returns.
void BuildGamePlayHud(Scene& scene, Handler& handler) {
  // Below the level's own canvas, whose pause and outcome panels cover the HUD.
  Canvas* canvas = UiBuilder::CreateCanvas(scene, "Player HUD", -1);
  Transform* hud = canvas->transform();
  BuildReadouts(hud, handler);
  BuildRobotControls(hud, handler);
  BuildLizardControls(hud, handler);
  BuildCarControls(hud, handler);
  BuildTransformPanels(hud, handler);
  BuildPopUps(hud, handler);
}

}  // namespace iron
