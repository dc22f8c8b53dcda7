/*
 * Stands between the input queue and the engine as the input source, recording a run, replaying
 * one or both at once. LoadReplay comes before the tape is built and puts the recorded values into
 * the options. Attach then installs the source, SceneLoaded deals with what is settled only once a
 * scene is up, and Collect passes on the events of a frame. Finish gives the clock back and writes
 * the recording with the frame count it ended on.
 */
#include "app/InputTape.h"

#include <cstdio>

#include "menus/GameSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/services/Clock.h"
#include "scenes/gameplay/GamePlayLevels.h"

namespace iron {

namespace {

// The look speed the settings give the player now, as Input takes it.
Vector2 CurrentLookScale() {
  const GameSettings& settings = GameSettings::Current();
  // Only the vertical part is inverted: a speed of 2 gives 2, -2.
  return {settings.mouseSpeed, settings.invertLook ? -settings.mouseSpeed : settings.mouseSpeed};
}

}  // namespace

bool InputTape::LoadReplay(RunOptions& options, std::optional<InputRecording>& replay, std::string& error) {
  if (options.replay.empty()) return true;
  replay = InputRecording::Read(options.replay, error);
  if (!replay) return false;
  const int levels = static_cast<int>(GamePlayLevelPlans().size());
  if (replay->level > levels) {
    error = options.replay + " asks for level " + std::to_string(replay->level) + "; the levels are 1 to " +
            std::to_string(levels);
    replay.reset();
    return false;
  }
  // The options change only once the level is accepted, so a refused replay leaves them as they
  // were.
  options.seed = replay->seed;
  options.scene = replay->scene;
  // Cleared first, because a recorded level of 0 has to drop a level asked for on the command line
  // too.
  options.level.reset();
  if (replay->level > 0) options.level = replay->level;
  options.width = replay->width;
  options.height = replay->height;
  return true;
}

InputTape::InputTape(const RunOptions& options, std::optional<InputRecording> replay)
    : options_(options), replay_(std::move(replay)) {
  recording_.seed = options.seed;
  recording_.scene = options.scene;
  recording_.level = options.level.value_or(0);
  recording_.width = options.width;
  recording_.height = options.height;
  recording_.startedAt = Clock::UtcNow().epochSeconds;
}

void InputTape::Attach() {
  if (replay_) {
    if (replay_->game != kGameVersion) {
      std::fprintf(stderr, "ironshift: %s was recorded by %s, this is %s; it may play differently\n",
                   options_.replay.c_str(), replay_->game.c_str(), kGameVersion);
    }
    // The day the run was played, moving on with the replay's own time.
    Clock::SetSource([start = replay_->startedAt] {
      // With no current engine the elapsed time is 0. Fractions are cut: 2.7 seconds after a start
      // of 1000 gives 1002.
      const double since = Engine::HasCurrent() ? Time::RealtimeSinceStartup() : 0.0;
      return start + static_cast<std::int64_t>(since);
    });
    if (options_.headless) Screen::SetResolution(replay_->width, replay_->height);
  }
  Input::SetSource(shared_from_this());
}

void InputTape::SceneLoaded() {
  if (replay_) {
    Input::SetLookScale(replay_->lookScale);
  } else {
    recording_.lookScale = CurrentLookScale();
    // The options may name no scene, and a recording with an empty one is refused on reading, so
    // the loaded scene's name is kept.
    recording_.scene = SceneManager::GetActiveScene().Name();
  }
}

std::optional<int> InputTape::Frames(const std::optional<int>& asked) const {
  if (asked || !replay_) return asked;
  return static_cast<int>(replay_->frames);
}

void InputTape::Collect(std::uint64_t frame, std::vector<InputEvent>& out) {
  const std::size_t first = out.size();
  if (replay_) {
    // What the devices did meanwhile is not part of the run being replayed.
    live_.clear();
    Input::Queue().Collect(frame, live_);
    const std::vector<InputRecording::Entry>& events = replay_->events;
    // The cursor only moves on, and <= also hands over events of earlier frames not yet given out.
    for (; next_ < events.size() && events[next_].frame <= frame; ++next_) out.push_back(events[next_].event);
  } else {
    Input::Queue().Collect(frame, out);
  }
  // Starts at first so that events the caller already had in out are neither announced nor
  // recorded.
  for (std::size_t i = first; i < out.size(); ++i) {
    if (onEvent) onEvent(out[i]);
    if (!options_.record.empty()) recording_.events.push_back({frame, out[i]});
  }
}

bool InputTape::Finish(Engine& engine) {
  Clock::ResetSource();
  const std::uint64_t frames = engine.TimeData().frameCount;
  const std::string scene = engine.ActiveScene().Name();
  if (replay_) {
    std::printf("replay: played %llu of %llu recorded frames of %s, ending in scene '%s'\n",
                static_cast<unsigned long long>(frames), static_cast<unsigned long long>(replay_->frames),
                options_.replay.c_str(), scene.c_str());
  }
  if (options_.record.empty()) return true;
  // The frames that really ran, as reading refuses an event later than this count.
  recording_.frames = frames;
  std::string error;
  if (!recording_.Write(options_.record, error)) {
    std::fprintf(stderr, "ironshift: the recording could not be written: %s\n", error.c_str());
    return false;
  }
  std::printf("record: %zu input events over %llu frames written to %s\n", recording_.events.size(),
              static_cast<unsigned long long>(frames), options_.record.c_str());
  return true;
}

}  // namespace iron
