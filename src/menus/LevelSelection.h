// The level-selection screen: builds the grid of numbered level buttons, marks the open ones,
// and starts the chosen level in the chosen character's gameplay scene behind a loading bar.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Scenes.h"
#include "platform/core/Script.h"

namespace iron {

class AudioSource;
class Button;
class Image;
class Text;
struct AsyncOperation;

class LevelSelection : public Script {
 public:
  static constexpr float kLoadingWait = 2;
  // Added to the multiple of the level number to give its target score.
  static constexpr float kTargetBase = 500;

  Scenes PreviousScene = Scenes::PlayerSelection;
  std::vector<std::string> GameplayName;  // per character, by GameManager::CurrentPlayer
  bool isLocked = false;
  int unlockLevels = 6;
  Ref<GameObject> LoadingPanel;
  Ref<Image> FillBar;
  Ref<Text> availableCashText;
  Ref<Text> availableGermsText;
  Ref<AudioSource> ButtonClick;
  bool LoadingSequence = false;
  int TotalLevelNumber = 0;
  Ref<GameObject> ParentOfLevels;
  Ref<GameObject> LevelPrefab;
  float MultipleOfLevel = 0;

  void Start() override;
  void Update() override;
  const MethodTable& Methods() const override;

  void LevelSelected(int level);
  void BackButton();

  const std::vector<Ref<Button>>& Buttons() const { return LevelButtons; }

 private:
  void Initialize();
  void LevelCreate();
  void CacheButtons();
  void LevelsInit();
  Coroutine LevelStart();
  Coroutine GoBack();
  void ShowInterstitial();
  std::string ChosenGameplayScene() const;

  Ref<GameObject> LevelsPanel;
  std::vector<Ref<Button>> LevelButtons;
  std::shared_ptr<AsyncOperation> loading;
  bool leaving = false;
};

}  // namespace iron
