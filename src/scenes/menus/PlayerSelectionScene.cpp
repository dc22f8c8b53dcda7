// Character selection: four characters from the kit on a turntable spot, their stats as bars,
// unlocks by coins or by level, six body colours each bought with gems, and the way on.
#include <memory>

#include "menus/PlayerCustomizer.h"
#include "menus/PlayerSelection.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/PlayerCharacters.h"
#include "scenes/kit/DragonModel.h"
#include "scenes/kit/IconKit.h"
#include "scenes/kit/ModelKit.h"
#include "scenes/menus/MenuSceneKit.h"
#include "scenes/menus/MenuScenes.h"

namespace iron {

namespace {

using Attributes = PlayerSelection::PlayerAttributes;

enum class Model { Robot, Car, Dragon, HeavyRobot };

// Beside each character's save name: its look on the turntable and its stats.
struct CharacterSpec {
  // Empty for characters that need no explanation; the one unlocked by level states its condition
  // here.
  const char* info;
  Model model;
  int speed, handling, acceleration;
  bool locked;
  int cashPrice;
  // -1 means no level condition, as in every row that is open from the start or bought with coins.
  int levelRequired;
};

// Row i belongs to entry i of kPlayerCharacters, which supplies the name. Each locked row has one
// way in, either a price or a level: the dragon costs 0 and needs level 3, while the car costs 500
// and has -1 for its level.
const CharacterSpec kCharacters[] = {
    {"", Model::Robot, 220, 70, 90, false, 0, -1},
    {"", Model::Car, 340, 60, 140, true, 500, -1},
    {"REACH LEVEL 3 TO UNLOCK", Model::Dragon, 300, 85, 120, true, 0, 3},
    {"", Model::HeavyRobot, 180, 95, 70, true, 1500, -1},
};
// Catches a row missing from either table, but not two rows in the wrong order.
static_assert(std::size(kCharacters) == kPlayerCharacterCount);

GameObject* Preview(Scene& scene, const CharacterSpec& design) {
  const ModelPlacement at{.position = {0, 0, 0}, .rotation = Quaternion::Euler(0, 200, 0)};
  switch (design.model) {
    case Model::Car: return ModelKit::Car(scene, at);
    // The dragon has its own placement: 1.7 higher, 3 units further back and turned 15 degrees
    // more than the others.
    case Model::Dragon: return DragonModel::Build(scene, {.position = {0, 1.7f, 3}, .rotation = Quaternion::Euler(0, 215, 0)});
    case Model::Robot: return ModelKit::Robot(scene, at);
    // Leaves the switch for the return below it, so the function ends with a model on every path.
    case Model::HeavyRobot: break;
  }
  return ModelKit::HeavyRobot(scene, at);
}

// Turns one table row into the record the selection screen works with, including a finished model
// that is already in the scene but hidden.
Attributes Character(Scene& scene, const char* name, const CharacterSpec& design) {
  Attributes player;
  player.Name = name;
  player.Info = design.info;
  GameObject* model = Preview(scene, design);
  auto* customizer = model->AddComponent<PlayerCustomizer>();
  // The swatches take their colours from this same list, so the index a swatch sends means the
  // same colour on the model.
  customizer->colors = PlayerCharacters::BodyColors();
  customizer->bodyMaterials = PlayerCharacters::BodyMaterials();
  // The models stand on nearly the same spot, so all of them start hidden; otherwise they would be
  // seen inside one another.
  model->SetActive(false);
  player.PlayerObject = model;
  player.Speed = design.speed;
  player.Handling = design.handling;
  player.Acceleration = design.acceleration;
  player.Locked = design.locked;
  player.cashPrice = design.cashPrice;
  player.LevelRequired = design.levelRequired;
  return player;
}

// Puts a caption and its bar on one row. `y` is measured from the panel's top, so it is negative:
// -60, -130 and -200 give three rows 70 apart. The bar starts empty, and it is returned so the
// screen can fill it.
Image* StatBar(Transform* panel, const char* label, float y) {
  UiBuilder::CreateText(panel, std::string(label) + " Label", UiLayout::At(UiLayout::TopLeft, {40, y}, {240, 50}),
                        label, 32, Text::Anchor::MiddleLeft);
  return UiBuilder::CreateBar(panel, std::string(label) + " Bar", UiLayout::At(UiLayout::TopLeft, {290, y}, {240, 30}),
                              MenuSceneKit::kAccent, MenuSceneKit::kQuiet, 0);
}

// Each swatch sits in a light frame, so the dark one shows on the dark screen; the chosen one
// is marked by a ring in the accent colour.
void ColourSwatches(Transform* canvas, PlayerSelection* screen) {
  RectTransform* row = UiBuilder::CreateGroup(canvas, "Colours", UiLayout::At(UiLayout::Bottom, {0, 250}, {900, 130}));
  // The count is fixed, so BodyColors has to offer at least six entries.
  for (int i = 0; i < 6; ++i) {
    // Centres or edges alike are 150 apart, and the frames are 124 wide, which leaves 26 between
    // them. The offsets run from 75 to 825.
    const UiLayout at = UiLayout::At(UiLayout::Left, {75.0f + 150.0f * static_cast<float>(i), 0}, {124, 124});
    Image* frame = UiBuilder::CreatePanel(row->transform(), "Swatch " + std::to_string(i + 1), at, {0.85f, 0.88f, 0.95f, 1});
    frame->raycastTarget = false;
    // The negative inset makes the ring reach 8 beyond the frame on each side, so it stands out
    // around it when switched on.
    Image* ring = UiBuilder::CreatePanel(frame->transform(), "Selected", UiLayout::Fill(-8), MenuSceneKit::kAccent);
    ring->raycastTarget = false;
    ring->gameObject()->SetActive(false);
    // Keeps the ring behind the swatch. As the frame's child it is drawn over the frame, so on the
    // chosen colour the accent takes the place of the light border.
    ring->transform()->SetAsFirstSibling();
    Button* swatch = UiBuilder::CreateButton(frame->transform(), "Colour " + std::to_string(i + 1), UiLayout::Fill(6), "",
                                             PlayerCharacters::BodyColors()[static_cast<std::size_t>(i)].color);
    // The swatch passes its own index, and its ring is stored at the same position in colorMarks,
    // so mark i always belongs to SetColor(i).
    swatch->AddMethodListener(screen, "SetColor", i);
    screen->Selection_UI.colorMarks.emplace_back(ring->gameObject());
  }
}

// Returns the offer hidden, with its price blank. Only the panel is handed back, so the price text
// has to be reached through the children "Cost" and "Price".
GameObject* ColourBuyPanel(Transform* canvas, PlayerSelection* screen) {
  Image* panel = UiBuilder::CreatePanel(canvas, "ColorBuy", UiLayout::At(UiLayout::BottomRight, {-250, 380}, {440, 300}),
                                        MenuSceneKit::kCard);
  UiBuilder::CreateText(panel->transform(), "Title", UiLayout::At(UiLayout::Top, {0, -40}, {400, 60}), "BUY COLOUR", 40);
  RectTransform* cost = UiBuilder::CreateGroup(panel->transform(), "Cost", UiLayout::At(UiLayout::Center, {0, 20}, {300, 70}));
  UiBuilder::CreateText(cost->transform(), "Price", UiLayout::At(UiLayout::Left, {0, 0}, {200, 70}), "", 48,
                        Text::Anchor::MiddleRight);
  IconKit::Create(cost->transform(), "Gem", UiLayout::At(UiLayout::Right, {-30, 0}, {56, 50}));
  Button* buy = UiBuilder::CreateButton(panel->transform(), "Buy Colour", UiLayout::At(UiLayout::Bottom, {0, 40}, {320, 84}),
                                        "BUY WITH GEMS", MenuSceneKit::kAccent);
  Ref<PlayerSelection> owner(screen);
  Ref<GameObject> self(panel->gameObject());
  // The click passes the panel itself to UnlockColor, so the method receives the object it was
  // called from.
  buy->onClick.AddListener([owner, self] {
    if (PlayerSelection* s = owner.get()) s->UnlockColor(self.get());
  });
  panel->gameObject()->SetActive(false);
  return panel->gameObject();
}

void Arrows(Transform* canvas, PlayerSelection* screen) {
  // A reference, not a copy: the assignments below have to land in the screen's own record.
  PlayerSelection::Selection_Elements& ui = screen->Selection_UI;
  ui.PrevBtn = MenuSceneKit::Action(canvas, "<", UiLayout::At(UiLayout::Left, {120, 0}, {140, 200}), screen, "Previous",
                                    MenuSceneKit::kQuiet)
                   ->gameObject();
  Button* next = UiBuilder::CreateButton(canvas, "> Button", UiLayout::At(UiLayout::Right, {-120, 0}, {140, 200}), ">",
                                         MenuSceneKit::kQuiet);
  Ref<PlayerSelection> owner(screen);
  // Next needs the index to go to, so it is worked out at the click, when Current() is up to date;
  // on character 1 it calls Next(2). Previous takes no argument, so a plain Action is enough for
  // it.
  next->onClick.AddListener([owner] {
    if (PlayerSelection* s = owner.get()) s->Next(s->Current() + 1);
  });
  ui.NextBtn = next->gameObject();
}

}  // namespace

void BuildPlayerSelection(Scene& scene) {
  // No backdrop panel, because it would hide the models standing in front of the camera.
  Transform* canvas = MenuSceneKit::Screen(scene, "PlayerSelection", false);
  MenuSceneKit::AddAds(scene);
  MenuSceneKit::AddNotice(scene, canvas);
  ModelKit::Sun(scene);

  auto* screen = scene.CreateGameObject("PlayerSelection")->AddComponent<PlayerSelection>();
  screen->PreviousScene = Scenes::MainMenu;
  screen->NextScene = Scenes::LevelSelection;
  screen->LoadingSequence = false;
  // Pairs the two tables by index, and the position in Players is the character's number from here
  // on.
  for (std::size_t i = 0; i < kPlayerCharacterCount; ++i) {
    screen->Players.push_back(Character(scene, kPlayerCharacters[i].name, kCharacters[i]));
  }

  // Again a reference, so each element created below is stored directly in the screen script.
  PlayerSelection::Selection_Elements& ui = screen->Selection_UI;
  MenuSceneKit::Title(canvas, "CHOOSE YOUR ROBOT", UiLayout::At(UiLayout::Top, {-150, -70}, {900, 100}), 56);
  const MenuSceneKit::BalanceTexts balances = MenuSceneKit::Balances(canvas);
  ui.availableCashText = balances.coins;
  ui.availableGermsText = balances.gems;
  // Beside the turntable, not over it.
  Image* stats = UiBuilder::CreatePanel(canvas, "Stats", UiLayout::At(UiLayout::Left, {230, 190}, {560, 260}),
                                        MenuSceneKit::kCard);
  ui.Speed_Bar = StatBar(stats->transform(), "SPEED", -60);
  ui.Handling_Bar = StatBar(stats->transform(), "HANDLING", -130);
  ui.Acceleration_Bar = StatBar(stats->transform(), "ACCELERATION", -200);
  ui.nameText = UiBuilder::CreateText(canvas, "Name", UiLayout::At(UiLayout::Top, {0, -200}, {900, 90}), "", 64);
  ui.nameText->fontStyle = Text::Style::Bold;
  ui.InfoText = UiBuilder::CreateText(canvas, "Info", UiLayout::At(UiLayout::Center, {0, -200}, {1000, 70}), "", 44);
  ui.lockedIndicator = UiBuilder::CreatePanel(canvas, "Locked", UiLayout::At(UiLayout::Center, {0, 300}, {300, 90}),
                                              {0.75f, 0.15f, 0.15f, 0.9f});
  UiBuilder::CreateText(ui.lockedIndicator->transform(), "Text", UiLayout::Fill(), "LOCKED", 48);

  ui.PlayLevelsBtn = MenuSceneKit::Action(canvas, "PLAY", UiLayout::At(UiLayout::BottomRight, {-220, 100}, {360, 120}),
                                          screen, "PlayLevels");
  ui.buyBtn = UiBuilder::CreateButton(canvas, "Buy Button", UiLayout::At(UiLayout::Bottom, {0, 100}, {420, 110}), "",
                                      MenuSceneKit::kAccent);
  // Shifts the caption 30 to the left to leave room for the coin on the right.
  ui.buyBtn->gameObject()->GetComponentInChildren<Text>(true)->rectTransform()->SetAnchoredPosition({-30, 0});
  IconKit::Create(ui.buyBtn->transform(), "Coin", UiLayout::At(UiLayout::Right, {-60, 0}, {60, 60}));
  Ref<PlayerSelection> owner(screen);
  // Buys whichever character is current at the click, so one button serves them all.
  ui.buyBtn->onClick.AddListener([owner] {
    if (PlayerSelection* s = owner.get()) s->BuyCurrentPlayerWithCashPrice(nullptr);
  });
  MenuSceneKit::Action(canvas, "BACK", UiLayout::At(UiLayout::TopLeft, {150, -70}, {240, 90}), screen, "BackBtn",
                       MenuSceneKit::kQuiet);
  Arrows(canvas, screen);
  ColourSwatches(canvas, screen);
  ui.colorBuy = ColourBuyPanel(canvas, screen);

  // LoadingPanel writes to a plain Image pointer, so the bar goes through this local before it is
  // stored. The panel is made last, which places it over everything built before it.
  Image* fill = nullptr;
  ui.LoadingScreen = MenuSceneKit::LoadingPanel(canvas, fill);
  ui.FillBar = fill;
}

}  // namespace iron
