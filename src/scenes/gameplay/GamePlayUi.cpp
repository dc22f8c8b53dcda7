/*
 * Builds the whole canvas in code and connects it to the GameController. A local UiBuilder makes
 * the basic pieces, the functions after it arrange them into the HUD and the panels, and what the
 * controller needs is stored in its Game_Elements. Button presses reach the controller by method
 * name or switch a panel directly, while panels that refresh their contents do so in
 * PanelShownEvent listeners. Order matters twice: later siblings draw on top, and some steps read
 * Game_Elements entries that earlier steps filled in.
 */
#include "scenes/gameplay/GamePlayUi.h"

#include <functional>
#include <memory>
#include <string>

#include "core/OrvDemo.h"
#include "core/ScreenFader.h"
#include "level/GameController.h"
#include "menus/DeveloperTools.h"
#include "menus/GameSettings.h"
#include "menus/MenuPanel.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/gameplay/PanelShownEvent.h"
#include "scenes/kit/IconKit.h"
#include "scenes/menus/SettingsPanel.h"

namespace iron {

namespace {

// Indexes into the controller's game-over reasons.
constexpr int kReasonTimeUp = 0;
// Both indexes must match the order in which BuildGamePlayUi fills controller.States: the time-up
// entry first, the destroyed robot second.
constexpr int kReasonDestroyed = 1;

constexpr Color kDim{0, 0, 0, 0.75f};
constexpr Color kCard{0.12f, 0.14f, 0.2f, 1};
constexpr Color kButtonColor{0.95f, 0.62f, 0.1f, 1};
constexpr Color kDemoButtonColor{0.35f, 0.55f, 0.95f, 1};
constexpr Color kTextColor = Color::white();
constexpr Vector2 kButtonSize{360, 90};
// Measured from one button's centre to the next, so buttons 90 high stand 20 units apart.
constexpr float kButtonGap = 110;

const Vector2 kCentre{0.5f, 0.5f};

// Builds the user interface of one scene: objects with rectangles laid out on one canvas.
class UiBuilder {
 public:
  // The builder is a local of BuildGamePlayUi and is gone once the canvas stands, so no listener
  // may capture it. The listeners here hold Refs, or are bound to a lasting object such as the
  // controller.
  UiBuilder(Scene& scene, GameController& controller) : scene_(scene), controller_(&controller) {}

  // Both anchors are the same point, so the size stays fixed whatever the parent's size, and
  // position is the offset of the rectangle's centre from that point. The timer, anchored at {0.5,
  // 1} with offset -60 and height 90, covers the strip from 15 to 105 units below the top edge.
  GameObject* Rect(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
                   Vector2 size) {
    GameObject* object = scene_.CreateGameObject(name, parent);
    object->AddComponent<RectTransform>()->Set(anchor, anchor, kCentre, position, size);
    return object;
  }

  // Stretched over the whole of its parent.
  GameObject* FullScreen(const std::string& name, Transform* parent, Color color) {
    GameObject* object = scene_.CreateGameObject(name, parent);
    object->AddComponent<RectTransform>()->Set({0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0});
    object->AddComponent<Image>()->color = color;
    return object;
  }

  Text* Label(const std::string& name, Transform* parent, Vector2 anchor, Vector2 position,
              Vector2 size, const std::string& text, int fontSize) {
    auto* label = Rect(name, parent, anchor, position, size)->AddComponent<Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = kTextColor;
    // Labels lie on top of buttons, so they must not catch the pointer, or they would take the
    // press meant for the button below.
    label->raycastTarget = false;
    return label;
  }

  Button* PushButton(const std::string& label, Transform* parent, Vector2 position,
                     Color color = kButtonColor, Vector2 size = kButtonSize) {
    GameObject* object = Rect(label + " Button", parent, kCentre, position, size);
    object->AddComponent<Image>()->color = color;
    auto* button = object->AddComponent<Button>();
    Label("Label", object->transform(), kCentre, {0, 0}, size, label, 40)->fontStyle =
        Text::Style::Bold;
    return button;
  }

  // A button that calls one of the level controller's actions.
  Button* ActionButton(const std::string& label, Transform* parent, Vector2 position, Name action) {
    // The action is a name and not a function pointer, so the compiler cannot tell whether the
    // controller has it. Renaming a controller method means changing the strings passed in here
    // too.
    Button* button = PushButton(label, parent, position);
    button->AddMethodListener(controller_, action);
    return button;
  }

  // A button that shows or hides a panel.
  Button* PanelButton(const std::string& label, Transform* parent, Vector2 position,
                      GameObject* panel, bool show) {
    Button* button = PushButton(label, parent, position);
    // The listener outlives this call and keeps a Ref instead of the raw pointer, so a press after
    // the panel has been destroyed does nothing.
    Ref<GameObject> target(panel);
    button->onClick.AddListener([target, show] {
      if (target) target->SetActive(show);
    });
    return button;
  }

  // A hidden full-screen panel with a centred card and a title; buttons go on the card.
  GameObject* Panel(const std::string& name, Transform* parent, const std::string& title,
                    Vector2 cardSize) {
    GameObject* panel = FullScreen(name, parent, kDim);
    GameObject* card = Rect("Card", panel->transform(), kCentre, {0, 0}, cardSize);
    card->AddComponent<Image>()->color = kCard;
    // Anchored to the card's top edge, the title keeps its place whatever the card's height. Its
    // width of 40 less than the card leaves a margin of 20 on each side.
    Label("Title", card->transform(), {0.5f, 1}, {0, -70}, {cardSize.x - 40, 100}, title, 64)
        ->fontStyle = Text::Style::Bold;
    // The panels keep their order under the loading screen and the fader.
    auto* opening = panel->AddComponent<MenuPanel>();
    opening->bringToFront = false;
    opening->card = card->GetComponent<RectTransform>();
    panel->SetActive(false);
    return panel;
  }
  // Finds the card by the name Panel gives it, so this works for panels made by Panel and the two
  // names must stay the same.
  static Transform* CardOf(GameObject* panel) { return panel->transform()->Find("Card"); }

  GameController& controller() { return *controller_; }

 private:
  Scene& scene_;
  GameController* controller_;
};

// Makes a sprite with a name and a colour but no picture. The game-over reasons use it with alpha
// 0, which gives the controller a sprite to set while nothing of it is seen.
std::shared_ptr<const Sprite> SolidIcon(const std::string& name, Color color) {
  auto icon = std::make_shared<Sprite>();
  icon->name = name;
  icon->color = color;
  return icon;
}

// The countdown, the objective text and the pause button; returns the pause button.
Button* BuildHud(UiBuilder& ui, Transform* canvas, GameController::Game_Dialogues& dialogues) {
  GameObject* timer = ui.Rect("Timer", canvas, {0.5f, 1}, {0, -60}, {260, 90});
  timer->AddComponent<Image>()->color = kCard;
  dialogues.Timer = timer;
  dialogues.Timer_txt =
      ui.Label("Timer Text", timer->transform(), kCentre, {0, 0}, {260, 90}, "00:00", 60);
  dialogues.InstructionText =
      ui.Label("Instruction Text", canvas, {0.5f, 1}, {0, -215}, {1400, 70}, "", 44);
  Button* pause = ui.PushButton("Pause", canvas, {0, 0}, kButtonColor, {180, 90});
  // PushButton anchors to the centre of its parent, so the rectangle is set again for the top
  // right corner. With an offset of {-110, -60} and a size of 180 by 90, the button ends 20 units
  // from the right edge and 15 from the top.
  pause->gameObject()->GetComponent<RectTransform>()->Set({1, 1}, {1, 1}, kCentre, {-110, -60},
                                                          {180, 90});
  pause->AddMethodListener(&ui.controller(), "PauseGame");
  return pause;
}

// Help, exit, settings and test panels open over the pause menu without hiding it, so closing one
// of them brings the player back here. Resume does two jobs, hiding the menu and calling
// ResumeGame; with just the first, the controller would never hear that the pause is over.
void FillPauseMenu(UiBuilder& ui, GameObject* pause, GameObject* help, GameObject* exit,
                   GameObject* settings, GameObject* demo) {
  Transform* card = UiBuilder::CardOf(pause);
  Button* resume = ui.PanelButton("Resume", card, {0, 2 * kButtonGap}, pause, false);
  resume->AddMethodListener(&ui.controller(), "ResumeGame");
  ui.ActionButton("Retry", card, {0, kButtonGap}, "RetryLevel");
  ui.PanelButton("Help", card, {0, 0}, help, true);
  ui.PanelButton("Main Menu", card, {0, -kButtonGap}, exit, true);
  ui.PanelButton("Settings", card, {0, -2 * kButtonGap}, settings, true);
  // The test panel itself is built in every case; this button is the way to it, so without
  // developer tools the panel stays hidden. It takes the sixth place, at -330, and the card's
  // height of 900 (450 below its centre) leaves room for it.
  if (DeveloperTools::Enabled()) ui.PanelButton("Test Buttons", card, {0, -3 * kButtonGap}, demo, true);
}

// Test buttons that drive the level's flow before the player's forms can.
GameObject* BuildDemoPanel(UiBuilder& ui, Transform* canvas) {
  GameObject* panel = ui.Panel("Test Buttons", canvas, "Test buttons", {640, 820});
  Transform* card = UiBuilder::CardOf(panel);
  auto* demo = panel->AddComponent<OrvDemo>();
  // One row for each test button: its label, the OrvDemo method to call and the argument to pass.
  // The loop places them downwards from 220 in steps of 110, to -110, and leaves y at -220 for
  // Back. A further row moves Back down by itself, but the card's height of 820 has to allow for
  // it.
  const struct {
    const char* label;
    Name method;
    MessageArg arg;
  } actions[] = {{"Complete Task", "TaskComplete", {}},
                 {"Lose", "GameLoose", MessageArg{0}},
                 {"Pause Timer", "PauseTimer", {}},
                 {"Resume Timer", "ResumeTimer", {}}};
  float y = 2 * kButtonGap;
  for (const auto& action : actions) {
    ui.PushButton(action.label, card, {0, y}, kDemoButtonColor)
        ->AddMethodListener(demo, action.method, action.arg);
    y -= kButtonGap;
  }
  ui.PanelButton("Back", card, {0, y}, panel, false);
  return panel;
}

// An outcome ends the level's objectives: their text leaves the top of the screen.
void ClearObjectiveOnShow(GameObject* panel, GameController::Game_Dialogues& d) {
  // Reads the text that BuildHud stored, so the HUD has to be built before any outcome panel.
  Ref<Text> objective = d.InstructionText;
  panel->AddComponent<PanelShownEvent>()->onShown.AddListener([objective] {
    if (Text* text = objective.get()) text->text.clear();
  });
}

void BuildOutcomePanels(UiBuilder& ui, Transform* canvas, GameController::Game_Dialogues& d) {
  GameObject* complete = ui.Panel("Level Complete", canvas, "Level Complete!", {700, 680});
  Transform* card = UiBuilder::CardOf(complete);
  // The coins the level paid, with their icon; a level that pays none says nothing of coins.
  GameObject* reward = ui.Rect("Reward", card, kCentre, {0, 160}, {600, 70});
  ui.Label("Reward Label", reward->transform(), kCentre, {-110, 0}, {340, 60}, "Coins earned", 40);
  IconKit::Create(reward->transform(), "Coin", UiLayout::At(UiLayout::Center, {90, 0}, {56, 56}));
  d.coinsCollected = ui.Label("Coins Collected", reward->transform(), kCentre, {200, 0}, {140, 60}, "0", 44);
  d.coinsCollected->alignment = Text::Anchor::MiddleLeft;
  Ref<Text> coins = d.coinsCollected;
  Ref<GameObject> rewardRow(reward);
  // The coin count is read from the label when the panel is shown, so it has to be written before
  // that. A text of "250" keeps the row, while "0", which is also the starting text, or an empty
  // one hides the caption, icon and number together, as all three are children of the row.
  complete->AddComponent<PanelShownEvent>()->onShown.AddListener([coins, rewardRow] {
    if (rewardRow && coins) rewardRow->SetActive(coins->text != "0" && !coins->text.empty());
  });
  ClearObjectiveOnShow(complete, d);
  // From here the buttons step down from 40 to -70 and -180, which keeps them clear of the reward
  // row at 160.
  ui.ActionButton("Next Level", card, {0, 40}, "NextLevel");
  ui.ActionButton("Retry", card, {0, 40 - kButtonGap}, "RetryLevel");
  ui.ActionButton("Main Menu", card, {0, 40 - 2 * kButtonGap}, "MainMenu");
  d.LevelComplete = complete;

  // This panel stands for the end of the last level, so it offers no Next Level button.
  GameObject* final = ui.Panel("Final Complete", canvas, "All Levels Complete!", {760, 560});
  card = UiBuilder::CardOf(final);
  ui.Label("Message", card, kCentre, {0, 100}, {680, 60}, "You have finished every level.", 40);
  ui.ActionButton("Retry", card, {0, -20}, "RetryLevel");
  ui.ActionButton("Main Menu", card, {0, -20 - kButtonGap}, "MainMenu");
  ClearObjectiveOnShow(final, d);
  d.FinalComplete = final;

  GameObject* failed = ui.Panel("Level Failed", canvas, "Level Failed", {700, 680});
  card = UiBuilder::CardOf(failed);
  GameObject* reason = ui.Rect("Reason", card, kCentre, {0, 140}, {640, 120});
  d.ReasonObject = reason;
  d.GameOverLogo = ui.Rect("Reason Icon", reason->transform(), {0, 0.5f}, {60, 0}, {90, 90})
                       ->AddComponent<Image>();
  d.GameOverLogo->raycastTarget = false;
  // The reason's picture: the stopwatch or the broken robot, drawn over the clear logo.
  RectTransform* clock = IconKit::Create(d.GameOverLogo->transform(), "Clock", UiLayout::Fill());
  RectTransform* broken = IconKit::Create(d.GameOverLogo->transform(), "BrokenRobot", UiLayout::Fill());
  d.GameOverText =
      ui.Label("Reason Text", reason->transform(), kCentre, {50, 0}, {520, 90}, "", 44);
  reason->SetActive(false);
  ui.ActionButton("Retry", card, {0, 0}, "RetryLevel");
  ui.ActionButton("Main Menu", card, {0, -kButtonGap}, "MainMenu");
  ClearObjectiveOnShow(failed, d);
  d.LevelFailed = failed;

  // The failed panel names what ended the level: the clock, or the robot's health.
  Ref<GameController> controller(&ui.controller());
  Ref<GameObject> clockIcon(clock->gameObject());
  Ref<GameObject> brokenIcon(broken->gameObject());
  failed->AddComponent<PanelShownEvent>()->onShown.AddListener([controller, clockIcon, brokenIcon] {
    if (!controller) return;
    // The timer has to be enabled as well as run out, otherwise an untimed level whose time reads
    // 0 would be blamed on the clock. A timed level at 0 picks reason 0 and the clock icon; one
    // lost with 12 seconds left picks reason 1 and the broken robot.
    const bool timeUp = controller->isTimerEnabled() && controller->LevelTime() <= 0;
    controller->SetGameOverReason(timeUp ? kReasonTimeUp : kReasonDestroyed);
    if (clockIcon) clockIcon->SetActive(timeUp);
    if (brokenIcon) brokenIcon->SetActive(!timeUp);
  });
}

std::string HelpText(const GameSettings& settings) {
  // Looks up the label of the key now bound to an action, so the text must use the action names
  // the settings know. Since the line breaks are written by hand, a longer key label makes its own
  // line longer.
  const auto key = [&](std::string_view action) { return settings.BoundKeyLabel(action); };
  return "Reach each green marker in turn and knock out the robots under each red beacon;\n"
         "the text at the top says what to do next. A timed level ends when the clock runs out.\n"
         "Fight as the robot: " + key("Kick") + " kicks, " + key("Punch") + " punches, " + key("FormP") +
         " heavy punch, " + key("SuperPunch") + " super punch, " + key("FormF") + " fire ball.\n"
         "Fly as the dragon on the same keys, " + key("Jump") + " up, " + key("FormC") + " down: " + key("FormF") +
         " breathes fire, " + key("FormE") + " throws\na fire ball, " + key("FormJ") + " beats the wings.\n"
         "Walk with " + key("Forward") + " " + key("Left") + " " + key("Back") + " " + key("Right") +
         " or the stick, run with " + key("Sprint") + ", jump with " + key("Jump") + ".\n"
         "Change form with " + key("Robot") + " robot, " + key("Car") + " car, " + key("Animal") +
         " animal (or the blue buttons).\n"
         "Pick up coins, gems, cash and health; the score target also wins.\n"
         "A tank and a drone wait on the plaza by the start: " + key("Board") + " boards and leaves.\n"
         "Punch or blast the four-legged walkers; the white ones fight for you.";
}

void BuildHelpAndExit(UiBuilder& ui, Transform* canvas, GameController::Game_Dialogues& d) {
  GameObject* help = ui.Panel("Help Screen", canvas, "How to play", {1100, 640});
  Transform* card = UiBuilder::CardOf(help);
  // The width of 1040 leaves 30 units on each side of the 1100 card, and the text starts empty
  // because the listener below writes it.
  Text* text = ui.Label("Help Text", card, kCentre, {0, 60}, {1040, 380}, "", 34);
  text->alignment = Text::Anchor::MiddleLeft;
  // The keys named are the ones bound in the settings, read each time help opens.
  Ref<Text> helpText(text);
  help->AddComponent<PanelShownEvent>()->onShown.AddListener([helpText] {
    if (Text* t = helpText.get()) t->text = HelpText(GameSettings::Current());
  });
  ui.PanelButton("Close", card, {0, -200}, help, false);
  d.HelpScreen = help;

  GameObject* exit = ui.Panel("Game Exit", canvas, "Leave this level?", {700, 480});
  card = UiBuilder::CardOf(exit);
  ui.ActionButton("Yes", card, {0, 20}, "MainMenu");
  // No hides just this panel; the pause menu it was opened from is still active underneath.
  ui.PanelButton("No", card, {0, 20 - kButtonGap}, exit, false);
  d.GameExit = exit;
}

}  // namespace

void BuildGamePlayUi(Scene& scene, GameController& controller) {
  UiBuilder ui(scene, controller);
  GameObject* canvasObject = scene.CreateGameObject("GamePlay Canvas");
  canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<Canvas>();
  Transform* canvas = canvasObject->transform();
  // A reference and not a copy: whatever the functions below assign goes straight into the
  // controller.
  GameController::Game_Dialogues& d = controller.Game_Elements;

  // Later objects draw above earlier ones: the HUD first, then the panels that cover it.
  Button* pauseButton = BuildHud(ui, canvas, d);
  GameObject* pause = ui.Panel("Pause Menu", canvas, "Paused", {640, 900});
  Ref<GameObject> pauseRef(pause);
  // The pause button already calls PauseGame from BuildHud. Showing the menu is added here because
  // the panel did not exist when the button was made, and it has to come after the HUD to draw
  // above it.
  pauseButton->onClick.AddListener([pauseRef] {
    if (pauseRef) pauseRef->SetActive(true);
  });
  d.PauseMenu = pause;
  BuildHelpAndExit(ui, canvas, d);
  // The help and exit entries are read back from the controller, so BuildHelpAndExit must run
  // first. C++ does not fix which of the two panels built as arguments comes first, but both land
  // above the pause menu and below the outcome panels.
  FillPauseMenu(ui, pause, d.HelpScreen.get(), d.GameExit.get(), BuildSettingsPanel(canvas),
                BuildDemoPanel(ui, canvas));
  BuildOutcomePanels(ui, canvas, d);

  // Made after all the panels and given an opaque colour, so it hides whichever of them is still
  // open.
  GameObject* loading = ui.FullScreen("Loading Screen", canvas, Color(0.05f, 0.05f, 0.08f, 1));
  ui.Label("Loading Text", loading->transform(), kCentre, {0, 0}, {800, 120}, "Loading...", 72);
  loading->SetActive(false);
  d.LoadingScreen = loading;

  // The reasons' pictures are the icons under the logo, so the logo itself stays clear.
  controller.States = {
      {SolidIcon("Clock", Color(0, 0, 0, 0)), "Time is up!"},
      {SolidIcon("Broken Robot", Color(0, 0, 0, 0)), "Your robot was destroyed!"},
  };

  GameObject* fader = ui.FullScreen("Screen Fader", canvas, Color::black());
  // The fader covers the whole canvas as its last child and stays active, so if it caught the
  // pointer no button below could be pressed.
  fader->GetComponent<Image>()->raycastTarget = false;
  fader->AddComponent<ScreenFader>()->_image = fader->GetComponent<Image>();
}

}  // namespace iron
