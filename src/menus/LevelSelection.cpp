/*
 * Builds the grid of numbered level buttons, decides which are open, and leads on to gameplay or
 * back. Start begins the session, then LevelCreate clones the template, CacheButtons sorts and
 * wires the buttons, and LevelsInit labels and locks them. LevelSelected, BackButton and Update
 * share the leaving flag, so only the first way out counts. The load started by either coroutine
 * is kept in loading, which Update feeds to the fill bar.
 */
#include "menus/LevelSelection.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include "ads/QuorvelSDK.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "menus/MenuFlow.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace iron {

namespace {

// A level button's parts, by child position: the number, the lock icon, the target score.
constexpr std::size_t kNumberChild = 0;
constexpr std::size_t kLockChild = 1;
constexpr std::size_t kTargetChild = 2;

// Null for an index past the last child, so a button built without a lock or target part is still
// usable.
GameObject* Child(const Button& button, std::size_t index) {
  const auto& children = button.transform()->Children();
  return index < children.size() ? children[index]->gameObject() : nullptr;
}

void SetChildText(const Button& button, std::size_t index, std::string value) {
  GameObject* child = Child(button, index);
  if (Text* text = child != nullptr ? child->GetComponentInChildren<Text>(true) : nullptr)
    text->text = std::move(value);
}

// The whole name has to be a number in int range: "12" gives 12, while "12b", an empty name or an
// overflowing one gives nullopt.
std::optional<int> LevelNumberOf(std::string_view name) {
  int value = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), value);
  if (error != std::errc() || end != name.data() + name.size()) return std::nullopt;
  return value;
}

}  // namespace

const MethodTable& LevelSelection::Methods() const {
  static const MethodTable table{{Method<&LevelSelection::LevelSelected>("LevelSelected"),
                                  Method<&LevelSelection::BackButton>("BackButton")},
                                 &Script::Methods()};
  return table;
}

void LevelSelection::Start() {
  if (Image* bar = FillBar.get()) bar->SetFillAmount(0);
  MenuFlow::ResumeTimeAndSound();
  MenuFlow::SetActive(LoadingPanel, false);
  // The session comes before the grid, because LevelsInit reads the reached level from
  // SaveData::Instance.
  Initialize();
  LevelCreate();
  GameManager::totalLevelsCount = unlockLevels;
}

void LevelSelection::Initialize() { MenuFlow::StartSession(); }

void LevelSelection::LevelCreate() {
  if (TotalLevelNumber <= 0) return;
  GameObject* tmpl = LevelPrefab.get();
  GameObject* parent = ParentOfLevels.get();
  if (tmpl == nullptr || parent == nullptr) {
    Debug::LogError("LevelSelection: the level button template or its parent is not set in the scene");
    return;
  }
  for (int n = 1; n <= TotalLevelNumber; ++n) {
    GameObject* button = Instantiate(tmpl, tmpl->transform()->Position(),
                                     tmpl->transform()->Rotation(), parent->transform());
    button->name = std::to_string(n);
  }
  // CacheButtons searches through LevelsPanel, so it has to be set first.
  LevelsPanel = ParentOfLevels;
  CacheButtons();
  LevelsInit();
}

// Levels are handed out by position after sorting, not by the name itself: buttons named 2, 5 and
// 10 become levels 1, 2 and 3. Comparing numbers keeps 10 after 2, and the stable sort leaves
// equal numbers in the order they were found.
void LevelSelection::CacheButtons() {
  struct Numbered {
    int number;
    Button* button;
  };
  std::vector<Numbered> found;
  for (Button* button : LevelsPanel->GetComponentsInChildren<Button>(true)) {
    const std::optional<int> number = LevelNumberOf(button->gameObject()->name);
    if (!number) {
      Debug::LogWarning("LevelSelection: the button '" + button->gameObject()->name +
                        "' under the level grid has no level number; it is left out");
      continue;
    }
    found.push_back({*number, button});
  }
  std::stable_sort(found.begin(), found.end(),
                   [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
  LevelButtons.clear();
  for (std::size_t k = 0; k < found.size(); ++k) {
    Button* button = found[k].button;
    const int level = static_cast<int>(k) + 1;
    // The listener holds a Ref and looks it up at click time, so a click after this screen is gone
    // does nothing. The level is captured by value, one per button.
    Ref<LevelSelection> self(this);
    button->onClick.AddListener(gameObject(), [self, level] {
      if (LevelSelection* screen = self.get()) screen->LevelSelected(level);
    });
    Ref<AudioSource> click = ButtonClick;
    button->onClick.AddListener(gameObject(), [click] {
      if (AudioSource* source = click.get()) source->Play();
    });
    LevelButtons.emplace_back(button);
  }
}

void LevelSelection::LevelsInit() {
  const int reached = SaveData::Instance->Level;
  for (std::size_t i = 0; i < LevelButtons.size(); ++i) {
    Button* button = LevelButtons[i].get();
    if (button == nullptr) continue;
    const int number = static_cast<int>(i) + 1;
    SetChildText(*button, kNumberChild, std::to_string(number));
    // With MultipleOfLevel at 100, level 2 shows 100 * 2 + 500 = 700.
    SetChildText(*button, kTargetChild,
                 MenuFlow::FloatText(MultipleOfLevel * static_cast<float>(number) + kTargetBase));
    const int index = static_cast<int>(i);
    // unlockLevels caps the open levels in both modes, and isLocked adds the saved progress as a
    // second limit. With unlockLevels 6 and reached 3, levels 1 to 6 are open when isLocked is
    // false, and 1 to 3 when it is true.
    const bool open = index < unlockLevels && (!isLocked || index < reached);
    // Locked levels can't be pressed either, so a locked button never looks clickable.
    button->interactable = open;
    if (GameObject* lock = Child(*button, kLockChild)) lock->SetActive(!open);
  }
}

void LevelSelection::LevelSelected(int level) {
  if (leaving) return;
  // The range test has to come first, since level - 1 is then used as an index.
  if (level < 1 || level > static_cast<int>(LevelButtons.size()) || !LevelButtons[level - 1]) {
    Debug::LogWarning("LevelSelection: there is no level button " + std::to_string(level));
    return;
  }
  const GameObject* lock = Child(*LevelButtons[static_cast<std::size_t>(level - 1)], kLockChild);
  if (lock != nullptr && lock->ActiveSelf()) return;
  GameManager::Instance().CurrentLevel = level;
  // Only a finite multiplier reaches the save. What is stored is the multiplier itself, not the
  // score shown on the button.
  if (std::isfinite(MultipleOfLevel)) {
    SaveData::Instance->TargetInLevel = MultipleOfLevel;
  } else {
    Debug::LogWarning("LevelSelection: the target multiplier is not a number; the saved one stays");
  }
  Debug::Log("Target multiplier: " + MenuFlow::FloatText(MultipleOfLevel));
  leaving = true;
  MenuFlow::SetActive(LoadingPanel, true);
  ShowInterstitial();
  StartCoroutine(LevelStart());
}

// Falls back in two steps: with no names at all it gives the GamePlay scene, and with a player
// outside the list it gives the first name. The empty test comes before front(), which needs at
// least one entry.
std::string LevelSelection::ChosenGameplayScene() const {
  const int player = GameManager::Instance().CurrentPlayer;
  if (player >= 0 && player < static_cast<int>(GameplayName.size()))
    return GameplayName[static_cast<std::size_t>(player)];
  if (GameplayName.empty()) return std::string(SceneName(Scenes::GamePlay));
  Debug::LogWarning("LevelSelection: character " + std::to_string(player) +
                    " has no gameplay scene; playing the first character's");
  return GameplayName.front();
}

Coroutine LevelSelection::LevelStart() {
  if (LoadingSequence) co_await WaitForSeconds{kLoadingWait};
  // The scene is chosen before CurrentPlayer goes back to 0; in the other order the player's
  // choice would be lost.
  loading = SceneManager::LoadSceneAsync(ChosenGameplayScene());
  GameManager::Instance().CurrentPlayer = 0;
}

void LevelSelection::BackButton() {
  if (leaving) return;
  leaving = true;
  ShowInterstitial();
  MenuFlow::SetActive(LoadingPanel, true);
  StartCoroutine(GoBack());
}

Coroutine LevelSelection::GoBack() {
  loading = SceneManager::LoadSceneAsync(SceneName(PreviousScene));
  co_return;
}

// Without an ad wrapper this only logs, and the callers carry on with the scene change.
void LevelSelection::ShowInterstitial() {
  if (QuorvelSDK* ads = QuorvelSDK::Instance.get()) {
    ads->ShowInterstitial();
  } else {
    Debug::LogWarning("LevelSelection: there is no ad wrapper in this scene");
  }
}

void LevelSelection::Update() {
  // The key counts as held on each frame it is down, so the flag keeps LoadScene to one call. This
  // way out shows neither the ad nor the loading panel.
  if (MenuFlow::BackKeyHeld() && !leaving) {
    leaving = true;
    LoadScene(PreviousScene);
  }
  MenuFlow::ShowLoadProgress(FillBar, loading);
  MenuFlow::ShowBalances(availableCashText, availableGermsText);
}

}  // namespace iron
