#include "app/FirstScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "menus/DeveloperTools.h"
#include "menus/GameSettings.h"
#include "platform/core/SceneManager.h"
#include "scenes/menus/MenuScenes.h"

namespace iron {

namespace {

// A level asked for on the command line is played as the level selection starts it: its number
// and its score target's multiple chosen (in memory, as there).
void ChooseLevel(int level) {
  GameManager& session = GameManager::Instance();
  session.StartSession();
  session.CurrentLevel = level;
  if (SaveData::Instance) SaveData::Instance->TargetInLevel = kLevelTargetMultiple;
}

}  // namespace

FirstScene LoadFirstScene(SceneManager& scenes, const RunOptions& options) {
  const std::vector<std::string> names = scenes.SceneNames();
  if (names.empty()) return FirstScene::NoneRegistered;
  const std::string first = options.scene.empty() ? names.front() : options.scene;
  if (options.level) ChooseLevel(*options.level);
  DeveloperTools::SetEnabled(options.developer);
  GameSettings::Current().Apply();
  if (!scenes.LoadNow(first)) {
    std::fprintf(stderr, "ironshift: unknown scene '%s' (scenes: %s)\n", first.c_str(),
                 JoinNames(names).c_str());
    return FirstScene::Unknown;
  }
  return FirstScene::Loaded;
}

}  // namespace iron
