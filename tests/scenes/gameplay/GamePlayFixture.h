// A fixture that starts the gameplay scene as built for play at a chosen level, with key taps
// and steps in seconds for the tests that drive the player through it.
#pragma once

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "platform/input/Input.h"
#include "player/Handler.h"
#include "scenes/gameplay/GamePlayScene.h"
#include "support/EngineFixture.h"

namespace iron::testing {

class GamePlayTest : public EngineTest {
 protected:
  GamePlayTest() {
    GameManager::ResetForTests();
    engine().Scenes().Register(kGamePlaySceneName, kGamePlayBuildIndex, BuildGamePlay);
  }
  ~GamePlayTest() override { GameManager::ResetForTests(); }

  // The level played, with every level up to it unlocked, after its first frame.
  Handler& Play(int level) {
    GameManager& session = GameManager::Instance();
    session.StartSession();
    SaveData::Instance->Level = level;
    SaveLoad::SaveProgress();
    session.CurrentLevel = level;
    engine().Scenes().LoadNow(kGamePlaySceneName);
    Step();
    return *Handler::Instance;
  }
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }
  static void Key(KeyCode key, bool down) { Input::Queue().Push(InputEvent::Key(key, down)); }
  void Tap(KeyCode key) {
    Key(key, true);
    Step();
    Key(key, false);
    Step();
  }
};

}  // namespace iron::testing
