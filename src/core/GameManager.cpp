/*
 * Keeps one session object for the process and relays gameplay events from it to the level
 * controller of the current scene. Completing a task or losing the level changes the session first
 * and then calls the controller, so its level check sees the new values. The controller is looked
 * up again on each call; without one, the change stands and a warning is logged.
 */
#include "core/GameManager.h"

#include <string>

#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Debug.h"

namespace iron {

GameManager& GameManager::Instance() {
  if (!instance) instance.reset(new GameManager());
  return *instance;
}

GameManager::LevelController* GameManager::FindLevelController(const char* caller) {
  GameObject* holder =
      Engine::HasCurrent() ? GameObject::FindWithTag(kLevelControllerTag) : nullptr;
  LevelController* controller =
      holder != nullptr ? holder->GetComponent<LevelController>() : nullptr;
  if (controller == nullptr) {
    Debug::LogWarning(std::string("GameManager.") + caller +
                      ": no level controller tagged \"GameController\" in this scene");
  }
  return controller;
}

void GameManager::TaskComplete() {
  if (Objectives >= 1) --Objectives;
  if (LevelController* controller = FindLevelController("TaskComplete"))
    controller->OnLevelCheck(0);
}

void GameManager::GameLoose(int reasonIndex) {
  if (GameStatus == kLooseStatus) {
    Debug::LogWarning("Game loose being called multiple times !");
    return;
  }
  // Set before the level check, so that a second report raised from inside the check stops at the
  // test above.
  GameStatus = kLooseStatus;
  if (LevelController* controller = FindLevelController("GameLoose")) {
    controller->OnLevelCheck(reasonIndex);
  }
}

void GameManager::PauseTimer() {
  if (LevelController* controller = FindLevelController("PauseTimer")) {
    controller->SetTimerPaused(true);
  }
}

void GameManager::ResumeTimer() {
  if (LevelController* controller = FindLevelController("ResumeTimer")) {
    controller->SetTimerPaused(false);
  }
}

void GameManager::StartSession() {
  // Without this test each later screen would replace the loaded record with a fresh default one.
  if (Initialized) return;
  SaveData::Instance = std::make_unique<SaveData>();
  SaveLoad::LoadProgress();
  Initialized = true;
}

void GameManager::ResetForTests() {
  // References obtained earlier from Instance() dangle after this; the next call builds a new
  // object.
  instance.reset();
  totalLevelsCount = kDefaultTotalLevelsCount;
  SaveData::Instance.reset();
}

}  // namespace iron
