// The level grid: one numbered button per level with its lock and target score, balances,
// back, and the loading bar of the gameplay scene.
#include "menus/LevelSelection.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "scenes/PlayerCharacters.h"
#include "scenes/kit/IconKit.h"
#include "scenes/kit/SoundKit.h"
#include "scenes/menus/LevelGrid.h"
#include "scenes/menus/MenuSceneKit.h"
#include "scenes/menus/MenuScenes.h"

namespace iron {

namespace {

constexpr int kLevels = 6;
constexpr Vector2 kCell{340, 300};

GameObject* LevelButtonTemplate(Scene& scene) {
  GameObject* button = scene.CreateTemplate("Level");
  UiLayout::At(UiLayout::Top, {0, 0}, {kCell.x, kCell.y}).ApplyTo(*button->AddComponent<RectTransform>());
  button->AddComponent<Image>()->color = MenuSceneKit::kAccent;
  button->AddComponent<Button>();
  // The level's parts in the order the screen fills them: number, lock, target score.
  UiBuilder::CreateText(button->transform(), "Number", UiLayout::At(UiLayout::Top, {0, -75}, {200, 120}), "", 100);
  // A locked level keeps its number in view; the padlock sits in the corner, the button dims.
  RectTransform* lock = UiBuilder::CreateGroup(button->transform(), "Lock", UiLayout::Fill());
  Image* shade = UiBuilder::CreatePanel(lock->transform(), "Shade", UiLayout::Fill(), {0.05f, 0.06f, 0.1f, 0.55f});
  shade->raycastTarget = false;
  IconKit::Create(lock->transform(), "Lock", UiLayout::At(UiLayout::TopRight, {-20, -18}, {60, 65}));
  UiBuilder::CreateText(button->transform(), "Target", UiLayout::At(UiLayout::Bottom, {0, 40}, {kCell.x - 20, 50}), "", 40);
  UiBuilder::CreateText(button->transform(), "Target Label", UiLayout::At(UiLayout::Bottom, {0, 88}, {kCell.x - 20, 36}),
                        "TARGET", 28);
  return button;
}

}  // namespace

void BuildLevelSelection(Scene& scene) {
  Transform* canvas = MenuSceneKit::Screen(scene, "LevelSelection");
  MenuSceneKit::AddAds(scene);
  MenuSceneKit::AddNotice(scene, canvas);
  MenuSceneKit::Title(canvas, "SELECT LEVEL", UiLayout::At(UiLayout::Top, {0, -80}, {1000, 110}), 72);

  auto* screen = scene.CreateGameObject("LevelSelection")->AddComponent<LevelSelection>();
  screen->PreviousScene = Scenes::PlayerSelection;
  // Each character plays in its own gameplay scene, in the order of the character screen.
  screen->GameplayName = PlayerCharacters::GameplayNames();
  screen->isLocked = true;
  screen->unlockLevels = kLevels;
  screen->LoadingSequence = true;
  screen->TotalLevelNumber = kLevels;
  screen->MultipleOfLevel = kLevelTargetMultiple;
  const MenuSceneKit::BalanceTexts balances = MenuSceneKit::Balances(canvas);
  screen->availableCashText = balances.coins;
  screen->availableGermsText = balances.gems;

  RectTransform* grid = UiBuilder::CreateGroup(canvas, "Levels", UiLayout::At(UiLayout::Center, {0, -60}, {1300, 700}));
  auto* layout = grid->gameObject()->AddComponent<LevelGrid>();
  layout->columns = 3;
  layout->cellSize = kCell;
  layout->spacing = {60, 60};
  screen->ParentOfLevels = grid->gameObject();
  screen->LevelPrefab = LevelButtonTemplate(scene);

  auto* click = scene.CreateGameObject("ButtonClick")->AddComponent<AudioSource>();
  click->clip = SoundKit::Get().click;
  click->playOnAwake = false;
  screen->ButtonClick = click;

  MenuSceneKit::Action(canvas, "BACK", UiLayout::At(UiLayout::TopLeft, {150, -70}, {240, 90}), screen, "BackButton",
                       MenuSceneKit::kQuiet);
  Image* fill = nullptr;
  screen->LoadingPanel = MenuSceneKit::LoadingPanel(canvas, fill);
  screen->FillBar = fill;
}

}  // namespace iron
