#include "app/HeadlessRunner.h"

#include <cstdio>
#include <string>

#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/services/Application.h"
#include "platform/services/StoredSettings.h"
#include "scenes/GameScenes.h"

namespace iron {

namespace {

constexpr float kHeadlessStep = 1.0f / 60.0f;
constexpr int kDefaultFrames = 600;

std::string JoinNames(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

}  // namespace

int RunHeadless(const RunOptions& options) {
  Application::SetHeadless(true);
  if (!options.dataDir.empty()) Application::SetDataPathOverride(options.dataDir);
  Engine engine(EngineOptions{options.seed, true});
  RegisterGameScenes(engine.Scenes());
  const std::vector<std::string> names = engine.Scenes().SceneNames();
  if (names.empty()) {
    std::printf("ironshift: no scenes are registered yet, so there is nothing to run\n");
    return options.scene.empty() ? 0 : 2;
  }
  const std::string first = options.scene.empty() ? names.front() : options.scene;
  // The level a gameplay scene plays, as the level selection would have chosen it.
  if (options.level) GameManager::Instance().CurrentLevel = *options.level;
  if (!engine.Scenes().LoadNow(first)) {
    std::fprintf(stderr, "ironshift: unknown scene '%s' (scenes: %s)\n", first.c_str(),
                 JoinNames(names).c_str());
    return 2;
  }
  const int frames = options.frames.value_or(kDefaultFrames);
  for (int i = 0; i < frames && !Application::IsQuitRequested(); ++i) engine.Frame(kHeadlessStep);
  StoredSettings::Flush();
  std::printf("ironshift: ran %d frames, ending in scene '%s'\n", frames,
              engine.ActiveScene().Name().c_str());
  return 0;
}

}  // namespace iron
