// The level controller of the gameplay scene: keeps the level the player chose, presents its
// objectives one at a time, runs the countdown of a timed level, and ends the level won or lost
// behind a panel that freezes the game. The session finds it by the tag "GameController".
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameManager.h"
#include "core/Scenes.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/services/Sprite.h"

namespace iron {

class AudioClip;
class AudioSource;
class GameObject;
class Image;
class Text;
class Transform;

class GameController : public Script, public GameManager::LevelController {
 public:
  static constexpr const char* kTag = "GameController";
  static constexpr const char* kEffectsSourceName = "FX_AudioSource";
  static constexpr const char* kEffectsParentName = "SFXController";
  static constexpr int kEffectsPriority = 128;
  static constexpr float kFadeOutSeconds = 1.0f;
  // The countdown turns red and its sound starts with this many seconds left.
  static constexpr float kCountdownWarningSeconds = 15.0f;

  // A prop that the level moves into place when it starts.
  struct ItemSpawner {
    Ref<GameObject> Item;
    Ref<Transform> SpawnPoint;
  };

  // One objective: a finish point that is live only while the objective is current, and the
  // text that tells the player what to do.
  struct Objectives_Info {
    Ref<GameObject> FinishPoint;
    std::string Instruction;
  };

  enum class RewardTypes { Coins = 0, Other = 1 };

  struct Reward_Info {
    RewardTypes RewardType = RewardTypes::Coins;
    int RewardAmount = 0;
  };

  // One reward tier: it applies when the share of the time limit left on winning, in whole
  // percent, lies within [MinTime, MaxTime].
  struct Reward_Data {
    int MinTime = 0;
    int MaxTime = 0;
    std::vector<Reward_Info> RewardInfo;
  };

  struct Level_Data {
    Ref<GameObject> LevelObject;  // everything that belongs to this level only
    Ref<Transform> playerSpawnPoint;
    std::vector<ItemSpawner> Items;
    std::vector<Objectives_Info> Objectives;  // done strictly in this order
    bool isTimeBased = false;
    int Minutes = 0;
    int Seconds = 0;
    bool GiveReward = false;
    std::vector<Reward_Data> RewardLevels;

    int TimeLimit() const { return Minutes * 60 + Seconds; }
  };

  // One reason a level can be lost, as the level-failed panel shows it.
  struct GameOver {
    std::shared_ptr<const Sprite> Icon;
    std::string Reason;
  };

  struct Game_Dialogues {
    Ref<GameObject> LevelComplete;
    Ref<GameObject> FinalComplete;
    Ref<GameObject> LevelFailed;
    Ref<GameObject> ReasonObject;
    Ref<Image> GameOverLogo;
    Ref<Text> GameOverText;
    Ref<GameObject> GameExit;
    Ref<GameObject> PauseMenu;
    Ref<GameObject> HelpScreen;
    Ref<GameObject> LoadingScreen;
    Ref<GameObject> Timer;
    Ref<Text> Timer_txt;
    Ref<Text> InstructionText;
    Ref<Text> coinsCollected;
  };

  struct SFX_Objects {
    std::vector<Ref<GameObject>> BGMusicLoops;
    std::shared_ptr<AudioClip> LevelCompleteSFX;
    std::shared_ptr<AudioClip> LevelFailedSFX;
    Ref<GameObject> CountDown;  // plays the last-seconds sound while active
  };

  // Configuration, set by the scene.
  Scenes PreviousScene = Scenes::MainMenu;
  Game_Dialogues Game_Elements;
  SFX_Objects SFX_Elements;
  int PlayableLevels = 6;
  std::vector<Level_Data> Levels;
  std::vector<GameOver> States;
  float GameWinDelay = 0;
  float GameLooseDelay = 0;

  // The startup sequence: runs on the scene's first frame.
  void Start() override;

  // The level check the session runs after each objective and on a loss.
  void OnLevelCheck(int reasonIndex) override;
  void SetTimerPaused(bool paused) override { TimerPaused_ = paused; }

  // Called by the scene: once per second of game time while the level runs.
  void GameTimer();
  // Called by the scene's buttons.
  void PauseGame();
  void ResumeGame();
  void RetryLevel();
  void NextLevel();
  void MainMenu();
  void ActivateFreeMode();
  void SetGameOverReason(int reasonIndex);
  // Advertising hooks for the scene's panels, passed on to the ad wrapper.
  void ShowInterstitial();
  void ShowMRec();
  void HideMRec();

  // Steps of the level check and the outcome.
  void GiveRewards();
  void CalculateRewardAmount(int index);
  void DisableAudio();
  void UpdateLevel();
  void OnLevelStatus();

  // Run-time state.
  int currentLevel() const { return currentLevel_; }
  int FinishCount() const { return FinishCount_; }
  float LevelTime() const { return LevelTime_; }
  bool TimerPaused() const { return TimerPaused_; }
  bool isTimerEnabled() const { return isTimerEnabled_; }
  int ObjectivesLeft() const { return ObjectivesLeft_; }
  int minutes() const { return minutes_; }
  int seconds() const { return seconds_; }
  const std::string& time() const { return time_; }
  bool IsSoundPlay() const { return IsSoundPlay_; }
  bool isGameWin() const { return isGameWin_; }
  // The share of the time limit left, in percent, as the last reward evaluation saw it.
  float TimePerct() const { return TimePerct_; }
  // Coins the reward tiers paid into the save record in this scene.
  int RewardCoinsPaid() const { return rewardCoinsPaid_; }
  // The source the level's own sounds play on.
  AudioSource* EffectsSource() const;

  const MethodTable& Methods() const override;

 private:
  void Init();
  void InitializeGame();
  void InitializeAudio(std::string_view name);
  void SpecifyCurrentLevel();
  void InitializeLevel();
  void ActivateLevel();
  void LevelSpecificDecisions();
  void ActivateFinishPoint();
  void ShowInstruction();
  void SetItemPosition(const Ref<GameObject>& Item, const Ref<Transform>& Position);

  void OnLevelWon();
  void OnLevelLost();
  void PlayEndSound(const std::shared_ptr<AudioClip>& clip);
  void LogMissingReferences() const;
  void ShowTimerText();
  void LoadWithLoadingScreen(std::string_view sceneName);
  Coroutine OutcomeSequence();
  void PayCoinRewards(int coins);

  Level_Data& CurrentLevelData() { return Levels[static_cast<std::size_t>(currentLevel_ - 1)]; }
  bool HasCurrentLevel() const {
    return currentLevel_ >= 1 && currentLevel_ <= static_cast<int>(Levels.size());
  }

  int currentLevel_ = 0;
  int FinishCount_ = 0;
  float LevelTime_ = 0;
  bool TimerPaused_ = false;
  bool isTimerEnabled_ = false;
  int ObjectivesLeft_ = 0;
  int minutes_ = 0;
  int seconds_ = 0;
  std::string time_;
  bool IsSoundPlay_ = false;
  bool isGameWin_ = false;
  float TimePerct_ = 0;
  int rewardCoinsPaid_ = 0;
  bool rewardsPaid_ = false;
  int rewardCoinsDue_ = 0;
  Ref<AudioSource> effectsSource_;
};

}  // namespace iron
