// The reference level headless: the game's whole frame at its busiest (200 robots on the crowd,
// 300 props, 30 cars, 8 ships, the tornado, a robot fighting on a beat), 3,000 frames timed
// after a warm-up, beside what the libraries alone take for the same world in the same run:
// one raw Bullet step of its physics world and one raw DetourCrowd update of its crowd. Also
// the phases of the frame, the live objects from the end of the warm-up to the end (they must
// stay flat) and the names hashed at run time in the timed frames (none).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <DetourCrowd.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/FrameTimes.h"
#include "bench/support/RatioReporter.h"
#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Name.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Screen.h"
#include "platform/services/Application.h"
#include "scenes/GameScenes.h"
#include "scenes/reference/ReferenceLevelScene.h"

namespace iron {
namespace {

constexpr float kFrameStep = 1.0f / 60.0f;
constexpr float kFixedStep = 0.02f;
constexpr int kWarmUpFrames = 600;
constexpr int kTimedFrames = 3000;
constexpr int kRawSteps = 600;
// Live objects swing with what is in flight (wrecks, shattered pieces): flat means the mean of
// the last stretch of timed frames is no higher than that of the first.
constexpr int kObjectWindow = 500;

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Median seconds of `count` calls of `f`.
template <class F>
double MedianSeconds(int count, F&& f) {
  std::vector<double> samples;
  samples.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto start = Clock::now();
    f();
    samples.push_back(SecondsSince(start));
  }
  std::nth_element(samples.begin(), samples.begin() + count / 2, samples.end());
  return samples[static_cast<std::size_t>(count / 2)];
}

// The slowest frames of a run and where their time went: what sets p99 and the worst frame
// is seldom what sets the median.
class SlowFrames {
 public:
  void Add(int index, double seconds, const FrameProfile& profile) {
    frames_.push_back({index, seconds, profile});
  }
  void Print() {
    if (frames_.empty()) return;
    std::sort(frames_.begin(), frames_.end(), [](const Frame& a, const Frame& b) { return a.seconds > b.seconds; });
    const std::size_t top = std::max<std::size_t>(1, frames_.size() / 100);
    FrameProfile mean;
    double frame = 0;
    for (std::size_t i = 0; i < top; ++i) {
      frame += frames_[i].seconds / static_cast<double>(top);
      for (int p = 0; p < FrameProfile::kPhases; ++p) mean.seconds[p] += frames_[i].profile.seconds[p] / static_cast<double>(top);
    }
    std::printf("reference level: slowest 1%% of frames (%zu), mean %.3f ms |%s\n", top, frame * 1e3, Phases(mean).c_str());
    for (std::size_t i = 0; i < std::min<std::size_t>(5, frames_.size()); ++i) {
      std::printf("reference level:   frame %d %.3f ms |%s\n", frames_[i].index, frames_[i].seconds * 1e3,
                  Phases(frames_[i].profile).c_str());
    }
  }

 private:
  struct Frame {
    int index;
    double seconds;
    FrameProfile profile;
  };
  static std::string Phases(const FrameProfile& profile) {
    std::string out;
    char part[64];
    for (int p = 0; p < FrameProfile::kPhases; ++p) {
      if (profile.seconds[p] < 5e-5) continue;
      std::snprintf(part, sizeof part, "  %s %.2f", FrameProfile::Name(p), profile.seconds[p] * 1e3);
      out += part;
    }
    return out;
  }
  std::vector<Frame> frames_ = [] {
    std::vector<Frame> frames;
    frames.reserve(kTimedFrames);
    return frames;
  }();
};

// Saves of the level's pickups go to a directory of the run's own.
class DataDir {
 public:
  DataDir() : path_(std::filesystem::temp_directory_path() / ("ironshift-reference-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(path_);
    Application::SetDataPathOverride(path_.string());
  }
  ~DataDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }

 private:
  std::filesystem::path path_;
};

void BM_ReferenceLevel(benchmark::State& state) {
  DataDir data;
  Application::SetHeadless(true);
  Screen::SetResolution(1280, 720);
  for (auto _ : state) {
    state.PauseTiming();
    GameManager::ResetForTests();
    Engine engine(EngineOptions{0, true});
    RegisterGameScenes(engine.Scenes());
    const auto loadStart = Clock::now();
    if (!engine.Scenes().LoadNow(kReferenceLevelSceneName)) {
      state.SkipWithError("the ReferenceLevel scene is not registered");
      return;
    }
    engine.Frame(kFrameStep);  // the navigation mesh is built on the first frame
    const double loadSeconds = SecondsSince(loadStart);
    for (int i = 1; i < kWarmUpFrames; ++i) engine.Frame(kFrameStep);

    Scene& scene = engine.ActiveScene();
    engine.SetProfiling(true);
    FrameTimes times;
    times.Reserve(kTimedFrames);
    SlowFrames slow;
    const std::size_t objectsAfterWarmUp = scene.ObjectCount();
    std::size_t fewest = objectsAfterWarmUp, most = objectsAfterWarmUp;
    double firstWindow = 0, lastWindow = 0;
    const std::uint64_t hashesBefore = Name::RuntimeHashCount();
    state.ResumeTiming();
    for (int i = 0; i < kTimedFrames; ++i) {
      const auto start = Clock::now();
      engine.Frame(kFrameStep);
      const double frame = SecondsSince(start);
      times.Add(frame, engine.LastFrameProfile());
      slow.Add(i, frame, engine.LastFrameProfile());
      const auto live = static_cast<double>(scene.ObjectCount());
      if (i < kObjectWindow) firstWindow += live / kObjectWindow;
      if (i >= kTimedFrames - kObjectWindow) lastWindow += live / kObjectWindow;
      fewest = std::min(fewest, scene.ObjectCount());
      most = std::max(most, scene.ObjectCount());
    }
    state.PauseTiming();
    const std::uint64_t hashes = Name::RuntimeHashCount() - hashesBefore;
    const std::size_t objectsAtEnd = scene.ObjectCount();
    engine.SetProfiling(false);

    // The libraries alone on the same world, as it stands after the timed frames.
    btDiscreteDynamicsWorld& world = scene.GetSystem<PhysicsWorld>().DynamicsWorld();
    const double physics = MedianSeconds(kRawSteps, [&] { world.stepSimulation(kFixedStep, 0, kFixedStep); });
    dtCrowd* crowd = scene.GetSystem<NavigationSystem>().DetourCrowd();
    const double crowdUpdate = crowd != nullptr ? MedianSeconds(kRawSteps, [&] { crowd->update(kFrameStep, nullptr); }) : 0;
    const int agents = crowd != nullptr ? crowd->getAgentCount() : 0;
    int activeAgents = 0;
    for (int a = 0; a < agents; ++a) activeAgents += crowd->getAgent(a)->active ? 1 : 0;

    const FrameTimes::Summary s = times.Summarize();
    std::printf("reference level: %s\n", times.Report().c_str());
    slow.Print();
    std::printf("reference level: raw Bullet step %.3f ms (%d bodies), raw crowd update %.3f ms (%d agents), "
                "live objects %zu after warm-up, %zu..%zu while timed (mean %.0f first, %.0f last), %zu at the end, "
                "%llu run-time name hashes, "
                "scene load with navigation mesh %.0f ms\n",
                physics * 1e3, world.getNumCollisionObjects(), crowdUpdate * 1e3, activeAgents, objectsAfterWarmUp,
                fewest, most, firstWindow, lastWindow, objectsAtEnd, static_cast<unsigned long long>(hashes), loadSeconds * 1e3);
    state.counters["p50_ms"] = s.p50 * 1e3;
    state.counters["p99_ms"] = s.p99 * 1e3;
    state.counters["max_ms"] = s.max * 1e3;
    for (int p = 0; p < FrameProfile::kPhases; ++p) {
      std::string name = FrameProfile::Name(p);
      std::replace(name.begin(), name.end(), ' ', '_');
      state.counters[name + "_ms"] = s.meanPhases.seconds[p] * 1e3;
    }
    state.counters["raw_physics_ms"] = physics * 1e3;
    state.counters["raw_crowd_ms"] = crowdUpdate * 1e3;
    state.counters["p50_over_raw"] = s.p50 / std::max(physics + crowdUpdate, 1e-9);
    state.counters["objects_growth"] = lastWindow - firstWindow;
    state.counters["objects_spread"] = static_cast<double>(most - fewest);
    state.counters["name_hashes"] = static_cast<double>(hashes);
    state.counters["load_ms"] = loadSeconds * 1e3;
    GameManager::ResetForTests();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ReferenceLevel)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  const std::string name = "BM_ReferenceLevel/iterations:1/repeats:3";
  return iron::bench::RunWithRatios(
      argc, argv,
      {{name, "", 1.5, "frame p50 / (raw Bullet step + raw crowd update)", "p50_over_raw"},
       {name, "", 6.0, "frame p99, ms", "p99_ms"},
       {name, "", 0.0, "run-time name hashes in 3,000 frames", "name_hashes"},
       {name, "", 50.0, "live objects gained, first 500 timed frames to last (mean)", "objects_growth"}});
}
