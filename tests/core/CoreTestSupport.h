// The game-state tests' fixture: a fresh engine and session, no save record, a fixed culture
// for date-time text, and a stand-in level controller that records what the session asks.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "core/ScreenFader.h"
#include "platform/core/Scene.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Clock.h"
#include "platform/services/DateTimeText.h"
#include "support/EngineFixture.h"

namespace iron::testing {

// Records the level checks and timer changes it is asked for, with the open objectives at each.
class RecordingLevelController : public Script, public GameManager::LevelController {
 public:
  void OnLevelCheck(int reasonIndex) override {
    checks.push_back(reasonIndex);
    objectivesAtCheck.push_back(GameManager::Instance().Objectives);
  }
  void SetTimerPaused(bool paused) override { TimerPaused = paused; }

  std::vector<int> checks;
  std::vector<int> objectivesAtCheck;
  bool TimerPaused = false;
};

class CoreTest : public EngineTest {
 protected:
  CoreTest() {
    GameManager::ResetForTests();
    DateTimeText::SetCultureForTests("en-US");
  }
  ~CoreTest() override {
    GameManager::ResetForTests();
    ScreenFader::Instance.Reset();
    DateTimeText::SetCultureForTests("");
    Clock::ResetForTests();
  }

  RecordingLevelController* AddLevelController() {
    GameObject* go = scene().CreateGameObject("Level Controller");
    go->SetTag(GameManager::kLevelControllerTag);
    return go->AddComponent<RecordingLevelController>();
  }

  std::filesystem::path SavePath() const { return SaveLoad::GetSavePath(); }
  std::string SaveText() const { return ReadWholeFile(SavePath()).value_or("<no file>"); }
  void WriteSave(const std::string& text) const {
    ASSERT_TRUE(WriteFileAtomically(SavePath(), text));
  }

  // A record with something in every field: 8 characters of 6 colours and 7 reward days.
  static SaveData FullRecord() {
    std::vector<PlayerSaveableAttributes> players;
    for (int i = 0; i < 8; ++i) {
      players.push_back({"Robot " + std::to_string(i),
                         {false, i % 2 == 0, true, false, true, i > 4},
                         i % 6,
                         i > 2});
    }
    DailyRewardsSaveableData rewards;
    for (int day = 1; day <= 7; ++day)
      rewards.rewards.push_back({"Day " + std::to_string(day), day < 3});
    rewards.lastRewardClaimTime = "3/14/2026 9:26:53 PM";
    return SaveData(false, 12, 3.7f, 4321, 87, std::move(players), std::move(rewards));
  }
};

}  // namespace iron::testing
