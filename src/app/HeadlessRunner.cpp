#include "app/HeadlessRunner.h"

#include <cstdio>
#include <string>

#include "app/AutoPlayer.h"
#include "app/FirstScene.h"
#include "menus/GameSettings.h"
#include "platform/core/Engine.h"
#include "platform/services/Application.h"
#include "platform/services/StoredSettings.h"
#include "scenes/GameScenes.h"

namespace iron {

namespace {

constexpr float kHeadlessStep = kFixedFrameStep;
constexpr int kDefaultFrames = 600;
constexpr int kAutoplayFrames = 60 * 300;

// Plays until the level ends (or the frames run out) and prints the outcome.
int Autoplay(Engine& engine, const RunOptions& options) {
  AutoPlayer player(AutoPlayer::LevelPolicy());
  const int frames = options.frames.value_or(kAutoplayFrames);
  int frame = 0;
  for (; frame < frames && !player.Outcome() && !Application::IsQuitRequested(); ++frame) {
    player.BeforeFrame(kHeadlessStep);
    engine.Frame(kHeadlessStep);
  }
  StoredSettings::Flush();
  if (!player.Outcome()) {
    std::printf("autoplay: no outcome after %d frames in scene '%s'\n", frame,
                engine.ActiveScene().Name().c_str());
    return 1;
  }
  std::printf("autoplay: %s after %d frames, %d key presses and %d clicks\n",
              player.Outcome()->c_str(), frame, player.KeyPresses(), player.Clicks());
  return 0;
}

}  // namespace

int RunHeadless(const RunOptions& options) {
  Application::SetHeadless(true);
  if (!options.dataDir.empty()) Application::SetDataPathOverride(options.dataDir);
  GameSettings::Reload();
  Engine engine(EngineOptions{options.seed, true});
  RegisterGameScenes(engine.Scenes());
  switch (LoadFirstScene(engine.Scenes(), options)) {
    case FirstScene::NoneRegistered:
      std::printf("ironshift: no scenes are registered yet, so there is nothing to run\n");
      return options.scene.empty() ? 0 : 2;
    case FirstScene::Unknown: return 2;
    case FirstScene::Loaded: break;
  }
  if (options.autoplay) return Autoplay(engine, options);
  const int frames = options.frames.value_or(kDefaultFrames);
  for (int i = 0; i < frames && !Application::IsQuitRequested(); ++i) engine.Frame(kHeadlessStep);
  StoredSettings::Flush();
  std::printf("ironshift: ran %d frames, ending in scene '%s'\n", frames,
              engine.ActiveScene().Name().c_str());
  return 0;
}

}  // namespace iron
