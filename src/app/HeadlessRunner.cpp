/*
 * Runs the game frame by frame at a fixed step with no devices and turns how it went into an exit
 * status. RunHeadless loads a replay first, because it overrides options that the engine and the
 * tape are then built from, and attaches the tape before the first scene loads. Autoplay or Play
 * then drives the frames through a FrameClock until the frame limit, a quit request or, for
 * Autoplay, an outcome. The tape is finished last, while the engine it reads is still alive.
 */
#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <string>

#include "app/AutoPlayer.h"
#include "app/FirstScene.h"
#include "app/FrameTimes.h"
#include "app/InputTape.h"
#include "app/PauseAction.h"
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

// One frame, timed phase by phase when the run reports its frame times.
class FrameClock {
 public:
  FrameClock(Engine& engine, const RunOptions& options, int frames)
      : engine_(engine), on_(options.fpsReport) {
    engine.SetProfiling(on_);
    if (on_) times_.Reserve(frames);
  }
  void Frame() {
    if (!on_) {
      engine_.Frame(kHeadlessStep);
      return;
    }
    const auto start = std::chrono::steady_clock::now();
    engine_.Frame(kHeadlessStep);
    // The end time is taken before Add, so the cost of storing the sample is not part of it.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    times_.Add(seconds, engine_.LastFrameProfile());
  }
  void Report() const {
    if (on_) std::printf("ironshift: %s\n", times_.Report().c_str());
  }

 private:
  Engine& engine_;
  bool on_;
  FrameTimes times_;
};

// Plays until the level ends (or the frames run out) and prints the outcome.
int Autoplay(Engine& engine, const RunOptions& options) {
  AutoPlayer player(AutoPlayer::LevelPolicy());
  const int frames = options.frames.value_or(kAutoplayFrames);
  FrameClock clock(engine, options, frames);
  int frame = 0;
  // Checked before each frame, so frame ends up as the number of frames run: an outcome found
  // after the tenth leaves it at 10.
  for (; frame < frames && !player.Outcome() && !Application::IsQuitRequested(); ++frame) {
    player.BeforeFrame(kHeadlessStep);
    clock.Frame();
  }
  StoredSettings::Flush();
  clock.Report();
  std::printf("%s\n", player.Report(frame, engine.ActiveScene().Name()).c_str());
  return player.ExitStatus();
}

// Runs the frames asked for (a replay's own length by default).
int Play(Engine& engine, const RunOptions& options, const InputTape& tape) {
  // An asked count wins, then the replay's length, then the default: with neither, 600 frames run.
  const int frames = tape.Frames(options.frames).value_or(kDefaultFrames);
  FrameClock clock(engine, options, frames);
  int ran = 0;
  for (; ran < frames && !Application::IsQuitRequested(); ++ran) clock.Frame();
  StoredSettings::Flush();
  clock.Report();
  std::printf("ironshift: ran %d frames, ending in scene '%s'\n", ran, engine.ActiveScene().Name().c_str());
  return 0;
}

}  // namespace

int RunHeadless(const RunOptions& asked, const std::function<void(Engine&)>& atEnd) {
  RunOptions options = asked;
  std::optional<InputRecording> replay;
  std::string error;
  if (!InputTape::LoadReplay(options, replay, error)) {
    std::fprintf(stderr, "ironshift: %s\n", error.c_str());
    return 1;
  }
  Application::SetHeadless(true);
  if (!options.dataDir.empty()) Application::SetDataPathOverride(options.dataDir);
  GameSettings::Reload();
  Engine engine(EngineOptions{options.seed, true});
  const auto tape = std::make_shared<InputTape>(options, std::move(replay));
  tape->onEvent = [&engine](const InputEvent& e) { PauseAction::PressOn(engine.ActiveScene(), e); };
  tape->Attach();
  RegisterGameScenes(engine.Scenes());
  switch (LoadFirstScene(engine.Scenes(), options)) {
    case FirstScene::NoneRegistered:
      std::printf("ironshift: no scenes are registered yet, so there is nothing to run\n");
      // Having nothing to run is a success unless the options name a scene, which gives 2 just as
      // an unknown scene does.
      return options.scene.empty() ? 0 : 2;
    case FirstScene::Unknown: return 2;
    case FirstScene::Loaded: break;
  }
  tape->SceneLoaded();
  int status = options.autoplay ? Autoplay(engine, options) : Play(engine, options, *tape);
  if (atEnd) atEnd(engine);
  // Finish reads the engine's frame count and scene, so it comes after the last frame; a recording
  // that can't be written overrides even a good status from the run.
  if (!tape->Finish(engine)) status = 1;
  return status;
}

int RunHeadless(const RunOptions& options) { return RunHeadless(options, {}); }

}  // namespace iron
