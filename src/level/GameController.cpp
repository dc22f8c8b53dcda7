/*
 * Runs a level from its first frame to its end panel. Start clears the last outcome, prepares a
 * sound source, settles which level is played, destroys the roots of the others and opens the
 * first finish point. From then on GameTimer takes off a second per call and reports a loss at
 * zero, while OnLevelCheck reads the session's open objectives and status to move on, win or lose.
 * Both outcomes end in a coroutine that shows a panel and then freezes time. Levels count from 1,
 * so their list indexes are one lower.
 */
#include "level/GameController.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

#include "ads/QuorvelSDK.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "core/ScreenFader.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/services/Debug.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace iron {

namespace {

constexpr const char* kNoObjectives = "No Objectives have been defined in the inspector !";

// A status that Start has cleared compares unequal, so a level still in play doesn't count as
// lost.
bool IsLost() { return GameManager::Instance().GameStatus == GameManager::kLooseStatus; }

// An unset reference is skipped, so a scene can leave out a panel or a sound and the level still
// runs.
void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.get()) go->SetActive(shown);
}

const char* RewardTypeName(GameController::RewardTypes type) {
  switch (type) {
    case GameController::RewardTypes::Coins: return "Coins";
    case GameController::RewardTypes::Other: return "Other";
  }
  // Reached only by a value that is neither enumerator; CalculateRewardAmount skips such a reward.
  return nullptr;
}

// Pads to at least two digits: 5 gives "05" and 125 stays "125".
std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

// ---- Startup -------------------------------------------------------------------------------

void GameController::Start() {
  // The session outlives the scene. A loss left from the previous attempt would hold the countdown
  // still and turn the first level check into another loss.
  GameManager::Instance().GameStatus.reset();
  // PauseGame and the end panels leave time stopped and the loading path doesn't restart it, so a
  // reloaded scene has to do so here.
  Time::SetTimeScale(1);
  AudioListener::SetPause(false);
  Init();
  if (ScreenFader* fader = ScreenFader::Instance.get()) fader->FadeOut(kFadeOutSeconds, {}, true);
  IsSoundPlay_ = false;
}

// The order matters. The level number must be settled before anything indexes Levels,
// InitializeLevel must hide the finish points before LevelSpecificDecisions shows the first, and
// ActivateLevel must set the time before it is written to the timer text.
void GameController::Init() {
  InitializeGame();
  InitializeAudio(kEffectsSourceName);
  SpecifyCurrentLevel();
  LogMissingReferences();
  InitializeLevel();
  ActivateLevel();
  LevelSpecificDecisions();
}

void GameController::InitializeGame() { GameManager::Instance().StartSession(); }

void GameController::InitializeAudio(std::string_view name) {
  GameObject* parent = GameObject::Find(kEffectsParentName);
  if (parent == nullptr) {
    Debug::LogWarning(std::string("GameController: no object named \"") + kEffectsParentName +
                      "\" in the scene; the level's sounds play from the controller");
  }
  Transform* anchor = parent != nullptr ? parent->transform() : transform();
  // The new object hangs under the effects parent when there is one; otherwise it has no parent
  // and is only placed where the controller stands.
  GameObject* holder = gameObject()->scene()->CreateGameObject(
      std::string(name), parent != nullptr ? anchor : nullptr);
  holder->transform()->SetPositionAndRotation(anchor->Position(), anchor->Rotation());
  holder->AddComponent<AudioSource>()->priority = kEffectsPriority;

  // The lookup by name may return another object with the same name, perhaps one without an
  // AudioSource; the source just added is then the fallback.
  GameObject* found = GameObject::Find(name);
  effectsSource_ = found != nullptr ? found->GetComponent<AudioSource>() : nullptr;
  if (!effectsSource_) effectsSource_ = holder->GetComponent<AudioSource>();
}

void GameController::SpecifyCurrentLevel() {
  GameManager& session = GameManager::Instance();
  currentLevel_ = session.CurrentLevel;
  // With no levels HasCurrentLevel stays false whatever the number is, and the later steps return
  // early on it.
  if (Levels.empty()) {
    Debug::LogError("GameController: no levels have been defined in this scene");
    return;
  }
  const int last = static_cast<int>(Levels.size());
  if (currentLevel_ >= 1 && currentLevel_ <= last) return;
  // With 6 levels, a request for 9 plays level 6 and a request for 0 plays level 1.
  const int played = std::clamp(currentLevel_, 1, last);
  Debug::LogError("GameController: level " + std::to_string(currentLevel_) +
                  " does not exist in this scene (levels 1 to " + std::to_string(last) +
                  "); playing level " + std::to_string(played));
  currentLevel_ = played;
  // Written back because NextLevel raises the session's number, which must count on from the level
  // really played.
  session.CurrentLevel = played;
}

void GameController::LogMissingReferences() const {
  const struct {
    bool set;
    const char* name;
  } references[] = {
      {bool(Game_Elements.LevelComplete), "LevelComplete"},
      {bool(Game_Elements.FinalComplete), "FinalComplete"},
      {bool(Game_Elements.LevelFailed), "LevelFailed"},
      {bool(Game_Elements.LoadingScreen), "LoadingScreen"},
      {bool(Game_Elements.Timer), "Timer"},
      {bool(Game_Elements.Timer_txt), "Timer_txt"},
      {bool(Game_Elements.InstructionText), "InstructionText"},
      {bool(SFX_Elements.CountDown), "CountDown"},
  };
  for (const auto& reference : references) {
    if (reference.set) continue;
    Debug::LogWarning(std::string("GameController: ") + reference.name +
                      " is not set in the scene; it will not be shown");
  }
}

void GameController::InitializeLevel() {
  Time::SetTimeScale(1);
  for (const Ref<GameObject>* panel :
       {&Game_Elements.LevelComplete, &Game_Elements.FinalComplete, &Game_Elements.LevelFailed,
        &Game_Elements.GameExit, &Game_Elements.LoadingScreen, &Game_Elements.PauseMenu,
        &Game_Elements.HelpScreen}) {
    SetShown(*panel, false);
  }
  if (!HasCurrentLevel()) return;
  Level_Data& level = CurrentLevelData();
  // Only logged: the level still starts, and LevelSpecificDecisions then opens no finish point.
  if (level.Objectives.empty()) Debug::LogError(kNoObjectives);
  for (std::size_t i = 0; i < level.Objectives.size(); ++i) {
    SetShown(level.Objectives[i].FinishPoint, false);
    if (!level.Objectives[i].Instruction.empty()) continue;
    Debug::LogWarning("Please write insctruction for Level->" +
                      std::to_string(GameManager::Instance().CurrentLevel) + " Objective->" +
                      std::to_string(i + 1) + " in the inspector !");
  }
  for (const ItemSpawner& item : level.Items) SetItemPosition(item.Item, item.SpawnPoint);
  if (level.GiveReward && level.RewardLevels.empty()) {
    Debug::LogError("No Rewards have been defined in the inspector !");
  }
}

void GameController::SetItemPosition(const Ref<GameObject>& Item, const Ref<Transform>& Position) {
  if (!Item || !Position) {
    Debug::LogWarning("GameController: a prop of level " + std::to_string(currentLevel_) +
                      " has no item or no spawn point set; it stays where it is");
    return;
  }
  Item->transform()->SetPositionAndRotation(Position->Position(), Position->Rotation());
}

void GameController::ActivateLevel() {
  for (std::size_t i = 0; i < Levels.size(); ++i) {
    const Ref<GameObject>& root = Levels[i].LevelObject;
    // Entry i is level i + 1, so with level 2 chosen Levels[1] stays and the other roots go. Only
    // scene objects are destroyed; the list keeps its entries, so the index of the current level
    // remains valid.
    if (static_cast<int>(i) + 1 == currentLevel_) {
      SetShown(root, true);
    } else {
      Destroy(root);
    }
  }
  if (!HasCurrentLevel()) return;
  const Level_Data& level = CurrentLevelData();
  if (!level.LevelObject) {
    Debug::LogWarning("GameController: level " + std::to_string(currentLevel_) +
                      " has no root object set in the scene");
  }
  // The session's number is the one GameTimer and OnLevelCheck decide by; ObjectivesLeft_ is a
  // copy, refreshed at each level check.
  GameManager::Instance().Objectives = static_cast<int>(level.Objectives.size());
  ObjectivesLeft_ = GameManager::Instance().Objectives;
  LevelTime_ = static_cast<float>(level.TimeLimit());
}

void GameController::LevelSpecificDecisions() {
  if (!HasCurrentLevel()) return;
  const Level_Data& level = CurrentLevelData();
  if (!level.Objectives.empty()) ActivateFinishPoint();
  isTimerEnabled_ = level.isTimeBased;
  SetShown(Game_Elements.Timer, isTimerEnabled_);
  // The full time shows from the start, not only from the first tick.
  if (isTimerEnabled_) ShowTimerText();
}

// ---- Objectives ----------------------------------------------------------------------------

void GameController::ActivateFinishPoint() {
  // FinishCount_ is the number of finish points shown so far, so the current one is at
  // FinishCount_ - 1. With 3 objectives, the first call shows index 0, the second hides 0 and
  // shows 1, the third hides 1 and shows 2, and the fourth only hides 2.
  if (!HasCurrentLevel()) return;
  std::vector<Objectives_Info>& objectives = CurrentLevelData().Objectives;
  const int count = static_cast<int>(objectives.size());
  if (FinishCount_ > 0) {
    SetShown(objectives[static_cast<std::size_t>(FinishCount_ - 1)].FinishPoint, false);
    // After the last objective there is no next entry, and going on would index past the end of
    // the list.
    if (FinishCount_ >= count) return;
  }
  if (count == 0) return;
  SetShown(objectives[static_cast<std::size_t>(FinishCount_)].FinishPoint, true);
  ShowInstruction();
}

// Also advances FinishCount_, so it must run exactly once for each finish point shown, and only
// after that finish point has been switched on.
void GameController::ShowInstruction() {
  const Objectives_Info& objective =
      CurrentLevelData().Objectives[static_cast<std::size_t>(FinishCount_)];
  if (Text* text = Game_Elements.InstructionText.get()) text->text = objective.Instruction;
  ++FinishCount_;
}

// ---- Countdown -----------------------------------------------------------------------------

void GameController::GameTimer() {
  if (TimerPaused_) return;
  const GameManager& session = GameManager::Instance();
  // The clock stands still once the level is lost or no objective is open, which keeps the time
  // left at the win for the reward tiers. A level with no time set starts at 0 and drops to -1 on
  // its first running tick, so it misses the zero test below and can't be lost by the clock.
  if (LevelTime_ >= 0 && !IsLost() && session.Objectives >= 1) LevelTime_ -= 1;
  ShowTimerText();

  if (LevelTime_ > 0 && LevelTime_ <= kCountdownWarningSeconds) {
    if (Text* text = Game_Elements.Timer_txt.get()) text->color = Color(1, 0, 0, 1);
    SetShown(SFX_Elements.CountDown, true);
    // If the last objective is done within the final seconds, a further tick must not leave the
    // warning sound on.
    if (session.Objectives <= 0) SetShown(SFX_Elements.CountDown, false);
    return;
  }
  // The exact comparison works because the time starts as whole seconds and loses 1 per tick: a
  // limit of 3 goes 2, 1, 0 and is lost on the third tick.
  if (LevelTime_ == 0 && !IsLost() && session.Objectives >= 1) {
    SetShown(SFX_Elements.CountDown, false);
    GameManager::Instance().GameLoose(0);
  }
}

void GameController::ShowTimerText() {
  // 125 seconds left give 2 minutes and 5 seconds, shown as "02:05".
  const int whole = static_cast<int>(LevelTime_);
  seconds_ = whole % 60;
  minutes_ = whole / 60;
  time_ = TwoDigits(minutes_) + ":" + TwoDigits(seconds_);
  if (Text* text = Game_Elements.Timer_txt.get()) text->text = time_;
}

// ---- Level check and outcome ---------------------------------------------------------------

void GameController::OnLevelCheck(int /*reasonIndex*/) {
  // The open count and the status decide together: 2 open on a running level brings up the next
  // finish point, 2 open on a lost one ends it, and 0 open goes to the win.
  const int open = GameManager::Instance().Objectives;
  ObjectivesLeft_ = open;
  if (open >= 1 && !IsLost()) {
    if (HasCurrentLevel() && !CurrentLevelData().Objectives.empty()) {
      ActivateFinishPoint();
    } else {
      Debug::LogWarning(kNoObjectives);
    }
    return;
  }
  if (open != 0) {
    if (IsLost()) OnLevelLost();
    return;
  }
  OnLevelWon();
}

void GameController::OnLevelLost() {
  DisableAudio();
  PlayEndSound(SFX_Elements.LevelFailedSFX);
  OnLevelStatus();
}

void GameController::OnLevelWon() {
  if (HasCurrentLevel() && !CurrentLevelData().Objectives.empty()) {
    // Once every finish point has been shown, this call only hides the last one.
    ActivateFinishPoint();
  } else {
    Debug::LogWarning(kNoObjectives);
  }
  if (HasCurrentLevel() && CurrentLevelData().GiveReward) GiveRewards();
  DisableAudio();
  PlayEndSound(SFX_Elements.LevelCompleteSFX);
  OnLevelStatus();
}

// Win and loss share one flag, so a level check that runs again plays no second end sound. The
// flag is set even when there is no clip or source; Start clears it.
void GameController::PlayEndSound(const std::shared_ptr<AudioClip>& clip) {
  if (IsSoundPlay_) return;
  if (AudioSource* source = EffectsSource(); source != nullptr && clip) source->PlayOneShot(clip);
  IsSoundPlay_ = true;
}

void GameController::DisableAudio() {
  for (const Ref<GameObject>& music : SFX_Elements.BGMusicLoops) SetShown(music, false);
}

void GameController::GiveRewards() {
  if (!HasCurrentLevel()) return;
  const Level_Data& level = CurrentLevelData();
  if (level.RewardLevels.empty()) {
    Debug::LogError("No rewards have been defined in the inspector !");
    return;
  }
  // Each evaluation starts from zero; otherwise a repeated level check would add the same tiers on
  // top of the earlier sum.
  rewardCoinsDue_ = 0;
  // Tier ranges may overlap: every tier that holds the percentage adds its coins.
  for (std::size_t i = 0; i < level.RewardLevels.size(); ++i) {
    CalculateRewardAmount(static_cast<int>(i));
  }
  // A level check that runs again after the win evaluates the tiers again, but the coins
  // they pay are paid once.
  if (rewardsPaid_) return;
  rewardsPaid_ = true;
  PayCoinRewards(rewardCoinsDue_);
}

void GameController::CalculateRewardAmount(int index) {
  if (!HasCurrentLevel()) return;
  const Level_Data& level = CurrentLevelData();
  if (index < 0 || index >= static_cast<int>(level.RewardLevels.size())) {
    Debug::LogError("GameController: reward tier " + std::to_string(index) +
                    " does not exist for level " + std::to_string(currentLevel_));
    return;
  }
  const Reward_Data& tier = level.RewardLevels[static_cast<std::size_t>(index)];
  const int limit = level.TimeLimit();
  // An untimed level has no limit to take a share of: winning it counts as winning with all
  // of the time left.
  TimePerct_ = limit > 0 ? LevelTime_ / static_cast<float>(limit) * 100.0f : 100.0f;
  // The fraction is cut off, not rounded: 50 of 120 seconds left is 41.67 percent and counts as
  // 41, so a tier from 0 to 41 applies and one from 42 to 100 doesn't.
  const int percent = static_cast<int>(TimePerct_);
  if (percent < tier.MinTime || percent > tier.MaxTime) return;
  for (std::size_t i = 0; i < tier.RewardInfo.size(); ++i) {
    const Reward_Info& info = tier.RewardInfo[i];
    const int reward = info.RewardAmount;
    const char* typeName = RewardTypeName(info.RewardType);
    if (typeName == nullptr) continue;
    Debug::Log("Reward # " + std::to_string(i) + "-> " + std::to_string(reward) + " " + typeName);
    if (info.RewardType == RewardTypes::Coins && reward > 0) {
      // The test comes before the addition because signed overflow is undefined; a sum too large
      // stops at INT_MAX. The check for a positive reward keeps the subtraction itself in range.
      rewardCoinsDue_ = rewardCoinsDue_ > INT_MAX - reward ? INT_MAX : rewardCoinsDue_ + reward;
    }
  }
}

void GameController::PayCoinRewards(int coins) {
  // Written before the zero check, so a win that pays nothing shows 0 instead of the text the
  // scene held.
  if (Text* text = Game_Elements.coinsCollected.get()) text->text = std::to_string(coins);
  if (coins <= 0) return;
  SaveData* record = SaveData::Instance.get();
  if (record == nullptr) {
    Debug::LogError("GameController: no save record is loaded, so the reward of " +
                    std::to_string(coins) + " coins can't be kept");
    return;
  }
  // The player's balance is capped in the same way, so a large reward can't wrap it to a negative
  // number.
  record->Coins = record->Coins > INT_MAX - coins ? INT_MAX : record->Coins + coins;
  rewardCoinsPaid_ += coins;
  SaveLoad::SaveProgress();
}

void GameController::UpdateLevel() {
  SaveData* record = SaveData::Instance.get();
  if (record == nullptr) {
    Debug::LogError(
        "GameController: no save record is loaded, so the next level can't be unlocked");
    return;
  }
  // Only a win on the newest unlocked level unlocks another. With level 4 saved, winning level 4
  // saves 5, while replaying level 2 changes nothing. A repeated check after the win finds 5 saved
  // and stops here too.
  if (currentLevel_ != record->Level) return;
  record->Level = currentLevel_ + 1;
  SaveLoad::SaveProgress();
}

void GameController::OnLevelStatus() { StartCoroutine(OutcomeSequence()); }

Coroutine GameController::OutcomeSequence() {
  // Drops the script's scheduled calls, so no countdown tick comes in while the sequence waits for
  // its panel.
  CancelInvoke();
  GameManager::Instance().PauseTimer();
  SetShown(SFX_Elements.CountDown, false);
  const std::string level = "Level " + std::to_string(currentLevel_);
  if (IsLost()) {
    co_await WaitForSeconds{GameLooseDelay};
    SetShown(Game_Elements.LevelFailed, true);
    Debug::Log(level + " failed");
  } else {
    // Saved before the delay, so the unlock doesn't depend on the player staying until the panel
    // appears.
    UpdateLevel();
    co_await WaitForSeconds{GameWinDelay};
    // The last playable level gets its own panel and leaves isGameWin_ false; NextLevel refuses to
    // go on from the same number.
    if (currentLevel_ == PlayableLevels) {
      SetShown(Game_Elements.FinalComplete, true);
      Debug::Log(level + " complete: every level is complete");
    } else {
      SetShown(Game_Elements.LevelComplete, true);
      isGameWin_ = true;
      Debug::Log(level + " complete");
    }
  }
  // Comes last, so the scene keeps moving through the delay and freezes only once a panel has been
  // switched on.
  Time::SetTimeScale(0);
}

// Fills in only the icon and text of the reason; ending the level and showing the failed panel are
// left to OutcomeSequence. An index outside States leaves the present contents as they are.
void GameController::SetGameOverReason(int reasonIndex) {
  if (reasonIndex < 0 || reasonIndex >= static_cast<int>(States.size())) {
    Debug::LogError("Game over reason for index " + std::to_string(reasonIndex) +
                    " does not exist !");
    return;
  }
  const GameOver& state = States[static_cast<std::size_t>(reasonIndex)];
  SetShown(Game_Elements.ReasonObject, true);
  if (Image* logo = Game_Elements.GameOverLogo.get()) logo->sprite = state.Icon;
  if (Text* text = Game_Elements.GameOverText.get()) text->text = state.Reason;
}

// ---- Actions of the scene's buttons --------------------------------------------------------

void GameController::PauseGame() {
  Time::SetTimeScale(0);
  AudioListener::SetPause(true);
}

// Undoes both halves of PauseGame, time and sound; Start does the same when the scene is reloaded
// while paused.
void GameController::ResumeGame() {
  Time::SetTimeScale(1);
  AudioListener::SetPause(false);
}

// The session's level number is left alone, so the reloaded scene picks the same level again.
void GameController::RetryLevel() { LoadWithLoadingScreen(SceneManager::GetActiveScene().Name()); }

void GameController::NextLevel() {
  if (currentLevel_ == PlayableLevels) return;
  // The same scene serves the next level: from level 3 the session's number becomes 4, and the
  // reloaded controller reads it in SpecifyCurrentLevel. It has to change before the load is asked
  // for.
  ++GameManager::Instance().CurrentLevel;
  LoadWithLoadingScreen(SceneManager::GetActiveScene().Name());
}

void GameController::MainMenu() { LoadWithLoadingScreen(SceneName(PreviousScene)); }

void GameController::LoadWithLoadingScreen(std::string_view sceneName) {
  // A loading screen over a scene that can't load would leave the player stuck behind it.
  if (!Engine::Current().Scenes().HasScene(sceneName)) {
    Debug::LogError("GameController: there is no scene \"" + std::string(sceneName) +
                    "\" to load; staying in this one");
    return;
  }
  SetShown(Game_Elements.LoadingScreen, true);
  SceneManager::LoadScene(sceneName);
}

void GameController::ActivateFreeMode() {
  SetShown(Game_Elements.Timer, false);
  // Unlike ActivateLevel, this removes the current level's root as well.
  for (const Level_Data& level : Levels) Destroy(level.LevelObject);
  // The open city has no objectives, so no hidden countdown may end it.
  CancelInvoke("GameTimer");
  SetShown(SFX_Elements.CountDown, false);
}

// ---- Advertising ---------------------------------------------------------------------------

namespace {

// Returns null after naming the hook in the log, so each caller just skips its request and a scene
// without ads keeps working.
QuorvelSDK* AdWrapper(const char* hook) {
  QuorvelSDK* wrapper = QuorvelSDK::Instance.get();
  if (wrapper == nullptr) {
    Debug::LogWarning(std::string("GameController.") + hook + ": no ad wrapper in this scene");
  }
  return wrapper;
}

}  // namespace

void GameController::ShowInterstitial() {
  if (QuorvelSDK* ads = AdWrapper("ShowInterstitial")) ads->ShowInterstitial();
}

void GameController::ShowMRec() {
  if (QuorvelSDK* ads = AdWrapper("ShowMRec")) ads->ShowMRecAd();
}

void GameController::HideMRec() {
  if (QuorvelSDK* ads = AdWrapper("HideMRec")) ads->HideMRecAd();
}

// Null before InitializeAudio has run, so callers have to check it, as PlayEndSound does.
AudioSource* GameController::EffectsSource() const { return effectsSource_.get(); }

const MethodTable& GameController::Methods() const {
  // These strings are what by-name calls must match; renaming "GameTimer" here also means changing
  // the CancelInvoke in ActivateFreeMode.
  static const MethodTable table{{Method<&GameController::GameTimer>("GameTimer"),
                                  Method<&GameController::OnLevelCheck>("OnLevelCheck"),
                                  Method<&GameController::PauseGame>("PauseGame"),
                                  Method<&GameController::ResumeGame>("ResumeGame"),
                                  Method<&GameController::RetryLevel>("RetryLevel"),
                                  Method<&GameController::NextLevel>("NextLevel"),
                                  Method<&GameController::MainMenu>("MainMenu"),
                                  Method<&GameController::ActivateFreeMode>("ActivateFreeMode"),
                                  Method<&GameController::SetGameOverReason>("SetGameOverReason"),
                                  Method<&GameController::OnLevelStatus>("OnLevelStatus"),
                                  Method<&GameController::ShowInterstitial>("ShowInterstitial"),
                                  Method<&GameController::ShowMRec>("ShowMRec"),
                                  Method<&GameController::HideMRec>("HideMRec")},
                                 &Script::Methods()};
  return table;
}

}  // namespace iron
