#include "app/FirstScene.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "menus/DeveloperTools.h"
#include "menus/GameSettings.h"
#include "platform/core/SceneManager.h"

namespace iron {

FirstScene LoadFirstScene(SceneManager& scenes, const RunOptions& options) {
  const std::vector<std::string> names = scenes.SceneNames();
  if (names.empty()) return FirstScene::NoneRegistered;
  const std::string first = options.scene.empty() ? names.front() : options.scene;
  if (options.level) GameManager::Instance().CurrentLevel = *options.level;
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
