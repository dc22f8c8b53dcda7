// Engine: time, the scene manager, engine-wide systems and the frame that drives them all.
// One engine is current at a time; the engine's static faces (Time, SceneManager, the
// searches of GameObject) answer for it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/FrameProfile.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

namespace iron {

struct EngineOptions {
  std::uint32_t seed = 0;
  bool headless = true;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Inline: every search by tag and every call of the static faces passes through here.
  static Engine& Current() { return current_ != nullptr ? *current_ : NoEngine(); }
  static bool HasCurrent() { return current_ != nullptr; }

  SceneManager& Scenes() { return scenes_; }
  Scene& ActiveScene() { return scenes_.ActiveScene(); }
  TimeState& TimeData() { return time_; }
  const EngineOptions& Options() const { return options_; }

  // An engine-wide system of type S (input, for one), made on first use.
  template <class S>
  S& GetSystem() {
    for (auto& entry : systems_) {
      if (entry.key == &kSystemKey<S>) return static_cast<S&>(*entry.system);
    }
    systems_.push_back({&kSystemKey<S>, std::make_unique<S>()});
    return static_cast<S&>(*systems_.back().system);
  }

  // While on, each frame measures its phases into LastFrameProfile().
  void SetProfiling(bool on) { profiling_ = on; }
  const FrameProfile& LastFrameProfile() const { return profile_; }

  // True while Frame runs its draw callback.
  bool IsDrawing() const { return drawing_; }

  // One frame of `realDelta` seconds of real time; `draw` runs where the desktop draws.
  void Frame(float realDelta, const std::function<void()>& draw = {});
  void RunFrames(int count, float realDelta);

 private:
  [[noreturn]] static Engine& NoEngine();
  static inline Engine* current_ = nullptr;

  struct SystemEntry {
    const void* key;
    std::unique_ptr<FrameSystem> system;
  };
  void AdvanceTime(float realDelta);
  void RunFixedSteps(Scene& scene);
  template <class F>
  void ForEachSystem(Scene& scene, F&& f);
  template <class F>
  void Timed(FrameProfile::Phase phase, F&& f);

  EngineOptions options_;
  TimeState time_;
  SceneManager scenes_;
  std::vector<SystemEntry> systems_;
  Engine* previous_ = nullptr;
  bool drawing_ = false;
  bool profiling_ = false;
  FrameProfile profile_;
};

}  // namespace iron
