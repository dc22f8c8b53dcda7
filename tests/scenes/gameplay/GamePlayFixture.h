// A fixture that starts a gameplay scene as built for play at a chosen level, with key taps
// and steps in seconds for the tests that drive the player through it.
#pragma once

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "player/Handler.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "support/EngineFixture.h"

namespace iron::testing {

class GamePlayTest : public EngineTest {
 protected:
  static void RegisterGamePlay(SceneManager& scenes) {
    scenes.Register(kGamePlaySceneName, kGamePlayBuildIndex, BuildGamePlay);
  }
  explicit GamePlayTest(void (*registerScenes)(SceneManager&) = RegisterGamePlay) {
    GameManager::ResetForTests();
    registerScenes(engine().Scenes());
  }
  ~GamePlayTest() override { GameManager::ResetForTests(); }

  // The scene at the level, with the levels up to `highestUnlocked` open, after its first
  // frame. What a test changed in the save data before is saved with it.
  Handler& PlayScene(const char* scene, int level, int highestUnlocked) {
    GameManager& session = GameManager::Instance();
    session.StartSession();
    SaveData::Instance->Level = highestUnlocked;
    SaveLoad::SaveProgress();
    session.CurrentLevel = level;
    engine().Scenes().LoadNow(scene);
    Step();
    return *Handler::Instance;
  }
  // The gameplay scene at the level, with every level up to it open.
  Handler& Play(int level) { return PlayScene(kGamePlaySceneName, level, level); }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }
  static void Key(KeyCode key, bool down) { Input::Queue().Push(InputEvent::Key(key, down)); }
  // The key held down for a while, then let go.
  void Hold(KeyCode key, float seconds) {
    Key(key, true);
    StepSeconds(seconds);
    Key(key, false);
    Step();
  }
  void Tap(KeyCode key) {
    Key(key, true);
    Step();
    Key(key, false);
    Step();
  }
};

}  // namespace iron::testing
