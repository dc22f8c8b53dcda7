/*
 * Drives one engine through its frames: Frame advances time, then runs scripts, fixed steps,
 * sequences, animation, visibility and drawing in a fixed order, each stage working on what the
 * earlier ones left. Scene systems and engine-wide systems are stepped together through
 * ForEachSystem. Engines nest, each remembering the one it displaced, so they must be destroyed in
 * reverse order of construction.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/services/Debug.h"
#include "platform/services/Random.h"

namespace iron {

Engine::Engine(EngineOptions options) : options_(options), previous_(current_) {
  current_ = this;
  Time::Bind(&time_);
  Random::InitState(options.seed);
}

Engine::~Engine() {
  // Scene and systems go while this engine is still current, so teardown code can still reach it
  // through Engine::Current.
  scenes_.UnloadActive();
  systems_.clear();
  current_ = previous_;
  Time::Bind(previous_ != nullptr ? &previous_->time_ : nullptr);
}

Engine& Engine::NoEngine() {
  Debug::LogError("No engine is running");
  std::abort();
}

template <class F>
void Engine::ForEachSystem(Scene& scene, F&& f) {
  // By index with the size read again each pass, because a system may call GetSystem and grow the
  // list.
  for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i].system);
  scene.ForEachSystem(f);
}

void Engine::AdvanceTime(float realDelta) {
  if (!std::isfinite(realDelta) || realDelta < 0) realDelta = 0;
  time_.unscaledDeltaTime = std::min(realDelta, Time::kMaxUnscaledDelta);
  time_.deltaTime = time_.unscaledDeltaTime * time_.timeScale;
  time_.time += time_.deltaTime;
  // Real time takes the whole delta, while game time is built from the capped one.
  time_.realtime += realDelta;
  ++time_.frameCount;
}

void Engine::RunFixedSteps(Scene& scene) {
  if (time_.timeScale <= 0) return;
  time_.fixedAccumulator += time_.deltaTime;
  constexpr double kSlack = 1e-7;  // a frame of exactly one fixed step owes one step
  // With a step of 0.02, an accumulated 0.05 runs two steps and carries about 0.01 into the next
  // frame.
  while (time_.fixedAccumulator + kSlack >= Time::kFixedDeltaTime) {
    time_.fixedAccumulator -= Time::kFixedDeltaTime;
    time_.inFixedStep = true;
    scene.RunFixedUpdate();
    ForEachSystem(scene, [](FrameSystem& s) { s.FixedStep(Time::kFixedDeltaTime); });
    ++time_.fixedStepCount;
    time_.fixedTime += Time::kFixedDeltaTime;
    scene.RunFixedWaits(WaitClock::Now(true));
    time_.inFixedStep = false;
  }
}

template <class F>
void Engine::Timed(FrameProfile::Phase phase, F&& f) {
  if (!profiling_) {
    f();
    return;
  }
  const auto start = std::chrono::steady_clock::now();
  f();
  // Added, not assigned: the scripts phase is timed several times per frame.
  profile_.seconds[phase] +=
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Engine::Frame(float realDelta, const std::function<void()>& draw) {
  Time::Bind(&time_);
  Scene& scene = scenes_.ActiveScene();
  profile_ = {};
  AdvanceTime(realDelta);
  Timed(FrameProfile::kScripts, [&] {
    ForEachSystem(scene, [](FrameSystem& s) { s.FrameStart(); });
    scene.RunStarts();
  });
  Timed(FrameProfile::kFixedSteps, [&] { RunFixedSteps(scene); });
  Timed(FrameProfile::kScripts, [&] { scene.RunUpdate(); });
  Timed(FrameProfile::kSequences, [&] { scene.RunScheduled(WaitClock::Now(false)); });
  Timed(FrameProfile::kAnimation,
        [&] { ForEachSystem(scene, [](FrameSystem& s) { s.AnimationStep(); }); });
  Timed(FrameProfile::kScripts, [&] { scene.RunLateUpdate(); });
  ForEachSystem(scene, [this](FrameSystem& s) {
    Timed(s.LaysOutInterface() ? FrameProfile::kLayout : FrameProfile::kVisibility,
          [&] { s.VisibilityStep(); });
  });
  if (draw) {
    // A guard object, so the flag is cleared even if the draw callback throws.
    struct Drawing {
      bool& flag;
      explicit Drawing(bool& f) : flag(f) { flag = true; }
      ~Drawing() { flag = false; }
    } drawing(drawing_);
    Timed(FrameProfile::kDraw, draw);
  }
  scene.FlushDestroys(time_.time);
  ForEachSystem(scene, [](FrameSystem& s) { s.EndOfFrame(); });
  scenes_.EndOfFrame();
}

void Engine::RunFrames(int count, float realDelta) {
  for (int i = 0; i < count; ++i) Frame(realDelta);
}

}  // namespace iron
