// Game time and real time as the frame sees them. Game time is scaled and stops at time scale
// 0; real time never stops. The engine advances both once per frame.
#pragma once

#include <cstdint>

namespace iron {

struct TimeState {
  double time = 0;             // scaled seconds since start
  double realtime = 0;         // unscaled seconds since start
  double fixedTime = 0;        // game time of the last fixed step
  float deltaTime = 0;         // scaled frame time
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  bool inFixedStep = false;
  std::uint64_t frameCount = 0;
  std::uint64_t fixedStepCount = 0;
  double fixedAccumulator = 0;
};

class Time {
 public:
  static constexpr float kFixedDeltaTime = 0.02f;
  static constexpr float kMaxUnscaledDelta = 0.333f;
  // Frame steps are floats summed into a double: a wait of 0.1 s after five steps of 0.02 s
  // must count as due, though the sum falls short of 0.1f by a rounding error.
  static constexpr double kDueSlack = 1e-5;

  static float DeltaTime() { return state().inFixedStep ? kFixedDeltaTime : state().deltaTime; }
  static float UnscaledDeltaTime() { return state().unscaledDeltaTime; }
  static float FixedDeltaTime() { return kFixedDeltaTime; }
  static float TimeScale() { return state().timeScale; }
  static void SetTimeScale(float scale);
  static float time() { return static_cast<float>(state().time); }
  static double TimeAsDouble() { return state().time; }
  static float unscaledTime() { return static_cast<float>(state().realtime); }
  static float fixedTime() { return static_cast<float>(state().fixedTime); }
  static double RealtimeSinceStartup() { return state().realtime; }
  static std::uint64_t FrameCount() { return state().frameCount; }
  static std::uint64_t FixedStepCount() { return state().fixedStepCount; }
  static bool InFixedStep() { return state().inFixedStep; }

  // The engine points Time at its own state; with no engine a zeroed state answers.
  static void Bind(TimeState* state);
  static TimeState& state() { return *current_; }

 private:
  static TimeState* current_;
};

}  // namespace iron
