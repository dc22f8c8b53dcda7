// The input a run takes in, kept or given back. With --record every event the game receives
// (from the devices or the scripted player) is kept with its frame number and written out when
// the run ends; with --replay a recorded run's events reach the game at the frames they first
// did, in place of the devices', under the recorded seed, scene, level, screen size, look speed
// and day. Each event the game takes passes `onEvent` first (the front end's pause key), so a
// replay pauses where the player paused.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InputRecording.h"
#include "app/RunOptions.h"
#include "platform/input/InputSource.h"

namespace iron {

class Engine;

class InputTape : public InputSource, public std::enable_shared_from_this<InputTape> {
 public:
  // For --replay: reads the file and sets the options it fixes (seed, scene, level, screen
  // size). False, with a one-line reason, when the file can't be used.
  static bool LoadReplay(RunOptions& options, std::optional<InputRecording>& replay, std::string& error);

  InputTape(const RunOptions& options, std::optional<InputRecording> replay);

  // Takes over where the engine's input comes from and, for a replay, the calendar clock and
  // the headless screen size. The tape must be held by a shared_ptr.
  void Attach();
  // Once the first scene is loaded (the settings are applied by then): the recorded look speed.
  void SceneLoaded();

  // The frames the run should last: the replay's length, unless the command line asked.
  std::optional<int> Frames(const std::optional<int>& asked) const;
  bool Replaying() const { return replay_.has_value(); }

  // Writes the recording and prints a line on what was recorded or replayed; false (with the
  // reason on stderr) when the file can't be written.
  bool Finish(Engine& engine);

  void Collect(std::uint64_t frame, std::vector<InputEvent>& out) override;

  std::function<void(const InputEvent&)> onEvent;

 private:
  RunOptions options_;
  std::optional<InputRecording> replay_;
  std::size_t next_ = 0;  // the replay's next event
  InputRecording recording_;
  std::vector<InputEvent> live_;
};

}  // namespace iron
