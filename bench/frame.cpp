// What one frame costs: component lookups by type, interface layout after a change and when
// nothing changed, and the headless gameplay frame, in time and in heap allocations (counted
// by the counting allocator, which this program puts in place of the standard one).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "bench/support/RatioReporter.h"
#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameProfile.h"
#include "platform/core/Scene.h"
#include "platform/core/Script.h"
#include "platform/core/Time.h"
#include "platform/render/Screen.h"
#include "platform/services/Application.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/GameScenes.h"

namespace iron {
namespace {

class Filler : public Script {};
class Wanted final : public Script {};

// The component asked for is the last of eight (the transform and seven scripts).
void BM_GetComponent_LastOfEight(benchmark::State& state) {
  Engine engine;
  GameObject* go = engine.ActiveScene().CreateGameObject("Actor");
  for (int i = 0; i < 6; ++i) go->AddComponent<Filler>();
  go->AddComponent<Wanted>();
  for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent<Wanted>());
}
BENCHMARK(BM_GetComponent_LastOfEight);

// By a base class: the first of the seven scripts answers.
void BM_GetComponent_ByBase(benchmark::State& state) {
  Engine engine;
  GameObject* go = engine.ActiveScene().CreateGameObject("Actor");
  for (int i = 0; i < 7; ++i) go->AddComponent<Filler>();
  for (auto _ : state) benchmark::DoNotOptimize(go->GetComponent<Behaviour>());
}
BENCHMARK(BM_GetComponent_ByBase);

// 500 elements in a tree five deep: four groups under the canvas, four under each of those,
// and so on, the last level partly filled.
constexpr int kElements = 500;

struct LayoutScene {
  Engine engine;
  EventSystem* events = nullptr;
  std::vector<RectTransform*> elements;

  LayoutScene() {
    Screen::SetResolution(1920, 1080);
    Scene& scene = engine.ActiveScene();
    Canvas* canvas = UiBuilder::CreateCanvas(scene, "HUD");
    for (int i = 0; i < kElements; ++i) {
      Transform* parent = i < 4 ? canvas->transform() : elements[(i - 4) / 4]->transform();
      const UiLayout layout = UiLayout::At(UiLayout::TopLeft, {4, -4}, {40, 20});
      elements.push_back(UiBuilder::CreateGroup(parent, "Element", layout));
    }
    events = EventSystem::Current();
    events->LayoutCanvases();
  }
};

void BM_UiLayout_Steady(benchmark::State& state) {
  LayoutScene ui;
  const std::uint64_t before = bench::Allocations();
  for (auto _ : state) ui.events->LayoutCanvases();
  state.counters["allocations"] =
      bench::AllocationsPer(before, static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UiLayout_Steady);

// One group of the top level moves (a quarter of the tree follows), then the frame's pass.
void BM_UiLayout_OneChange(benchmark::State& state) {
  LayoutScene ui;
  RectTransform* group = ui.elements[1];
  bool flip = false;
  for (auto _ : state) {
    flip = !flip;
    group->SetAnchoredPosition({flip ? 40.0f : 4.0f, -4});
    ui.events->LayoutCanvases();
  }
}
BENCHMARK(BM_UiLayout_OneChange);

// The gameplay scene of level 1 as the headless runner plays it, after it has settled.
struct GameplayRun {
  std::filesystem::path data;
  std::unique_ptr<Engine> engine;

  GameplayRun() {
    data = std::filesystem::temp_directory_path() / "ironshift-bench-frame";
    std::filesystem::remove_all(data);
    Application::SetHeadless(true);
    Application::SetDataPathOverride(data.string());
    engine = std::make_unique<Engine>(EngineOptions{1, true});
    RegisterGameScenes(engine->Scenes());
    GameManager::Instance().CurrentLevel = 1;
    engine->Scenes().LoadNow("GamePlay");
    for (int i = 0; i < 300; ++i) engine->Frame(1.0f / 60.0f);
  }
  ~GameplayRun() {
    engine.reset();
    std::filesystem::remove_all(data);
  }
};

// Frames 300 to 600 of level 1: the city plays (traffic, robots, the tornado, ships) and the
// level is not yet over. Frames that made or destroyed objects allocate for them; the steady
// count is over the frames that did neither, and is the one that must be zero.
constexpr int kMeasuredFrames = 300;

void BM_GameplayFrame_Headless(benchmark::State& state) {
  GameplayRun run;
  Scene& scene = run.engine->ActiveScene();
  const std::uint64_t before = bench::Allocations();
  std::uint64_t steadyAllocations = 0, steadyFrames = 0;
  FrameProfile phases;
  run.engine->SetProfiling(true);
  {
    const bench::AllocationTrace trace;
    for (auto _ : state) {
      const std::uint64_t turnover = scene.ObjectTurnover();
      const std::uint64_t at = bench::Allocations();
      run.engine->Frame(1.0f / 60.0f);
      const FrameProfile& profile = run.engine->LastFrameProfile();
      for (int p = 0; p < FrameProfile::kPhases; ++p) phases.seconds[p] += profile.seconds[p];
      const bool steady = scene.ObjectTurnover() == turnover;
      // Each frame's traces end with a line that says whether the frame counts as steady.
      trace.Mark(steady ? "==== steady\n" : "==== churn\n");
      if (!steady) continue;
      steadyAllocations += bench::Allocations() - at;
      ++steadyFrames;
    }
  }  // the trace stops here: what follows is the benchmark's own
  if (Time::TimeScale() <= 0) {
    state.SkipWithError("the level ended inside the measured frames");
    return;
  }
  const auto perFrame = [&](std::uint64_t n, std::uint64_t frames) {
    return frames > 0 ? static_cast<double>(n) / static_cast<double>(frames) : 0.0;
  };
  state.counters["allocations"] =
      perFrame(bench::Allocations() - before, static_cast<std::uint64_t>(state.iterations()));
  state.counters["steady_allocations"] = perFrame(steadyAllocations, steadyFrames);
  state.counters["steady_frames"] = static_cast<double>(steadyFrames);
  state.counters["objects"] = static_cast<double>(scene.ObjectCount());
  // Where the frame goes, in microseconds a frame: fixed steps (with the physics step and
  // contacts), scripts, animation (animators, agents and the crowd), visibility.
  const double frames = static_cast<double>(state.iterations());
  for (int p : {FrameProfile::kFixedSteps, FrameProfile::kScripts, FrameProfile::kSequences,
                FrameProfile::kAnimation, FrameProfile::kLayout, FrameProfile::kVisibility}) {
    std::string key = FrameProfile::Name(p);
    for (char& c : key) c = c == ' ' ? '_' : c;
    state.counters[key + "_us"] = phases.seconds[p] / frames * 1e6;
  }
  state.SetLabel(scene.Name());
}
BENCHMARK(BM_GameplayFrame_Headless)->Unit(benchmark::kMicrosecond)->Iterations(kMeasuredFrames);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  return iron::bench::RunWithRatios(
      argc, argv,
      {{"BM_GetComponent_LastOfEight", "", 5.0, "GetComponent, the last of 8 components (ns)"},
       {"BM_GetComponent_ByBase", "", 5.0, "GetComponent by a base class (ns)"},
       {"BM_UiLayout_Steady", "", 5000.0, "layout of 500 elements, nothing changed (ns)"},
       {"BM_UiLayout_Steady", "", 0.0, "allocations of a steady layout pass", "allocations"},
       {"BM_UiLayout_OneChange", "", 50000.0, "layout of 500 elements after one change (ns)"},
       // 40 us was the limit for the level of its day: one street, the robot and its HUD. The
       // city of today (traffic and parked cars on their springs, robots, the tornado, ships)
       // took about 490 us before this limit and about 280 us after; the limit keeps it there.
       {"BM_GameplayFrame_Headless/iterations:300", "", 400.0,
        "headless gameplay frame, level 1 in the city (us)"},
       {"BM_GameplayFrame_Headless/iterations:300", "", 0.0, "allocations of a steady gameplay frame",
        "steady_allocations"}});
}
