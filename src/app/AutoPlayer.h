// The scripted player of --autoplay: in a level it plays with the keys (changing form, rolling,
// walking to the markers and taking pickups on the way, see LevelBot); on other screens every
// half second it clicks, with the same pointer events a mouse makes, the next button of its
// policy that is on screen and pressable. It reads the level's outcome from the log.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/LevelBot.h"

namespace iron {

class Engine;

class AutoPlayer {
 public:
  // Button object names, pressed in turn (a button that is not on screen is passed over) when
  // there is no level to play with the keys.
  static std::vector<std::string> LevelPolicy();

  explicit AutoPlayer(std::vector<std::string> policy);
  ~AutoPlayer();
  AutoPlayer(const AutoPlayer&) = delete;
  AutoPlayer& operator=(const AutoPlayer&) = delete;

  // Called before each frame with the frame's real time.
  void BeforeFrame(float realDelta);
  // "Level 3 complete" or "Level 3 failed" once the level has ended.
  const std::optional<std::string>& Outcome() const { return outcome_; }
  int Clicks() const { return clicks_; }
  int KeyPresses() const { return bot_.KeyPresses(); }
  bool Won() const;
  const LevelBot& Bot() const { return bot_; }
  // "14 kills, 6 pickups, 3 transformations, 212 shots".
  std::string Summary() const;
  // The run's one closing line ("autoplay: Level 2 complete after 5210 frames: ..."), after
  // `frames` frames in the scene named; the exit status goes with it: 0 for a won level.
  std::string Report(long long frames, const std::string& sceneName) const;
  int ExitStatus() const { return Won() ? 0 : 1; }

 private:
  bool ClickFirstAvailable();

  LevelBot bot_;
  std::vector<std::string> policy_;
  std::optional<std::string> outcome_;
  int sink_ = 0;
  float sinceLastClick_ = 0;
  bool releasePending_ = false;
  float releaseX_ = 0, releaseY_ = 0;
  int clicks_ = 0;
  std::size_t next_ = 0;
};

}  // namespace iron
