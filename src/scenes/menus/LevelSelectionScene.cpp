// The level grid: one numbered button per level with its lock and target score, balances,
// back, and the loading bar of the gameplay scene.
#include "menus/LevelSelection.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "scenes/kit/SoundKit.h"
#include "scenes/menus/LevelGrid.h"
#include "scenes/menus/MenuSceneKit.h"
#include "scenes/menus/MenuScenes.h"

namespace iron {

namespace {

// Each character plays in its own gameplay scene; until they have their own they share one.
constexpr int kCharacters = 4;
constexpr int kLevels = 6;
constexpr float kTargetMultiple = 200;

GameObject* LevelButtonTemplate(Scene& scene) {
  GameObject* button = scene.CreateTemplate("Level");
  UiLayout::At(UiLayout::Top, {0, 0}, {200, 200}).ApplyTo(*button->AddComponent<RectTransform>());
  button->AddComponent<Image>()->color = MenuSceneKit::kAccent;
  button->AddComponent<Button>();
  UiBuilder::CreateText(button->transform(), "Number", UiLayout::At(UiLayout::Center, {0, 20}, {180, 110}), "", 80);
  Image* lock = UiBuilder::CreatePanel(button->transform(), "Lock", UiLayout::Fill(), {0.1f, 0.1f, 0.12f, 0.8f});
  UiBuilder::CreateText(lock->transform(), "Locked", UiLayout::Fill(), "LOCKED", 34);
  UiBuilder::CreateText(button->transform(), "Target", UiLayout::At(UiLayout::Bottom, {0, 25}, {180, 40}), "", 28);
  return button;
}

}  // namespace

void BuildLevelSelection(Scene& scene) {
  Transform* canvas = MenuSceneKit::Screen(scene, "LevelSelection");
  MenuSceneKit::AddAds(scene);
  UiBuilder::CreateText(canvas, "Title", UiLayout::At(UiLayout::Top, {0, -80}, {1000, 110}), "SELECT LEVEL", 72);

  auto* screen = scene.CreateGameObject("LevelSelection")->AddComponent<LevelSelection>();
  screen->PreviousScene = Scenes::PlayerSelection;
  screen->GameplayName.assign(kCharacters, "GamePlay");
  screen->isLocked = true;
  screen->unlockLevels = kLevels;
  screen->LoadingSequence = true;
  screen->TotalLevelNumber = kLevels;
  screen->MultipleOfLevel = kTargetMultiple;
  screen->availableCashText = MenuSceneKit::Balance(canvas, "Coins", {-420, -60}, {1, 0.82f, 0.2f, 1});
  screen->availableGermsText = MenuSceneKit::Balance(canvas, "Gems", {-140, -60}, {0.3f, 0.85f, 0.95f, 1});

  RectTransform* grid = UiBuilder::CreateGroup(canvas, "Levels", UiLayout::At(UiLayout::Center, {0, -40}, {1300, 700}));
  grid->gameObject()->AddComponent<LevelGrid>()->columns = 3;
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
