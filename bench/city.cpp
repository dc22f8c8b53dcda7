// The city the levels are played in: building the whole scene's city from its layout (every
// street, block, building, lamp, prop and district batch), and building its tiled navigation
// mesh, the two costs a level pays while it loads.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/support/RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavigationSystem.h"
#include "scenes/city/CityBuilder.h"

namespace iron {
namespace {

void BM_CityScene(benchmark::State& state) {
  Engine engine;
  std::size_t objects = 0;
  for (auto _ : state) {
    auto scene = std::make_unique<Scene>("City", -1);
    BuildCity(*scene);
    state.PauseTiming();
    objects = scene->ObjectCount();
    scene.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_CityScene)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

void BM_CityNavMesh(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  BuildCity(scene);
  engine.RunFrames(1, 0.02f);
  NavigationSystem& navigation = scene.GetSystem<NavigationSystem>();
  for (auto _ : state) navigation.Rebuild();
  state.counters["polygons"] = static_cast<double>(navigation.LastBuild().polygons);
}
BENCHMARK(BM_CityNavMesh)->Repetitions(3)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  return iron::bench::RunWithRatios(
      argc, argv,
      {{"BM_CityScene/repeats:5", "", 1000.0, "city scene built, ms"},
       {"BM_CityNavMesh/repeats:3", "", 2000.0, "city navigation mesh built, ms"}});
}
