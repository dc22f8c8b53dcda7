// The character-selection screen: one character at a time with its stats, unlocks with coins
// or by progress, body colours previewed and bought with gems, and the start of play with the
// chosen character. Unlocks live in the save's character list and are mirrored here each visit.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Scenes.h"
#include "platform/core/Script.h"
#include "platform/math/Color.h"

namespace iron {

class Button;
class Image;
class PlayerCustomizer;
class Text;
struct AsyncOperation;

class PlayerSelection : public Script {
 public:
  // One character, in display order.
  struct PlayerAttributes {
    std::string Name;
    std::string Info;  // shown while the character waits for a level
    Ref<GameObject> PlayerObject;
    int Speed = 0;
    int Handling = 0;
    int Acceleration = 0;
    bool Locked = false;
    int cashPrice = 0;
    int LevelRequired = -1;  // 1 or more: unlocked by reaching that level, not bought
  };

  struct Selection_Elements {
    Ref<GameObject> LoadingScreen;
    Ref<Image> FillBar;
    Ref<Image> lockedIndicator;
    Ref<Text> availableCashText;
    Ref<Text> availableGermsText;
    Ref<Image> Speed_Bar;
    Ref<Image> Handling_Bar;
    Ref<Image> Acceleration_Bar;
    Ref<Text> InfoText;
    Ref<Button> PlayLevelsBtn;
    Ref<GameObject> NextBtn;
    Ref<GameObject> PrevBtn;
    Ref<Button> buyBtn;
    Ref<GameObject> colorBuy;
    Ref<Text> nameText;  // the character's name
    // One mark per body colour, shown on the colour the character wears or previews.
    std::vector<Ref<GameObject>> colorMarks;
  };

  // Stat values that fill a bar.
  static constexpr float kFullSpeed = 360;
  static constexpr float kFullHandling = 100;
  static constexpr float kFullAcceleration = 150;
  static constexpr float kLoadingWait = 3;

  Scenes PreviousScene = Scenes::MainMenu;
  Scenes NextScene = Scenes::LevelSelection;
  Selection_Elements Selection_UI;
  std::vector<PlayerAttributes> Players;
  bool LoadingSequence = false;

  // The last bought colour the player applied. Each character's own choice is also saved
  // (`SelectedColor`), and its gameplay scene paints it in that.
  static inline Color playerColor = Color::white();

  void Start() override;
  void Update() override;
  const MethodTable& Methods() const override;

  void Previous();
  void Next(int num);
  void SetColor(int index);
  void UnlockColor(GameObject* panel);
  void BuyCurrentPlayerWithCashPrice(GameObject* Panel);
  void PlayLevels();
  void BackBtn();

  int Current() const { return current; }
  int CurrentColor() const { return currentColor; }

 private:
  void UpdateUI();
  void LocalSavePlayersData();
  void LocalLoadSavedPlayersData();
  void InitializeGame();
  Coroutine LoadScene(std::string sceneName);
  PlayerCustomizer* CustomizerOf(const PlayerAttributes& player) const;
  void ShowLockState(PlayerAttributes& player);
  void ShowArrows();
  void MarkColor(int index);
  // The colour a character plays in is kept in its save entry.
  void RememberColor(int index);
  int SavedColor(int character) const;
  bool HasCharacter(int index) const;

  int current = 0;
  int currentColor = 0;
  std::shared_ptr<AsyncOperation> loading;
  bool loadStarted = false;
};

}  // namespace iron
