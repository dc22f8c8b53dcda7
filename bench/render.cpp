// The visibility step of a built-up level: 400 kit buildings (about 9,000 renderers) seen by
// two cameras, with 20 particle effects and 20 trails moving. The step runs every frame,
// headless too, so it must stay within 2 ms.
#include <benchmark/benchmark.h>

#include "bench/support/RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/TrailRenderer.h"
#include "scenes/kit/ModelKit.h"

namespace iron {
namespace {

// Holds the level that the timed loop looks at. The constructor builds it in full: buildings,
// effects, cameras, then one frame. The RenderWorld pointer is taken last and is not owned here;
// it belongs to the engine's active scene, so it must not be used once the City is gone.
struct City {
  Engine engine;
  RenderWorld* world = nullptr;

  City() {
    Scene& scene = engine.ActiveScene();
    for (int i = 0; i < 400; ++i) {
      // Twenty columns by twenty rows, 20 apart, from -200 to 180 on both axes: building 21 falls
      // in column 1, row 1, and stands at (-180, -180).
      const float x = static_cast<float>(i % 20) * 20 - 200;
      const float z = static_cast<float>(i / 20) * 20 - 200;
      ModelKit::Building(scene, {.position = {x, 0, z}}, 5);
    }
    for (int i = 0; i < 20; ++i) {
      GameObject* fx = scene.CreateGameObject("fx");
      fx->transform()->SetPosition({static_cast<float>(i) * 5, 1, 0});
      fx->AddComponent<ParticleSystem>()->emission.rateOverTime = 50;
      fx->AddComponent<TrailRenderer>();
    }
    GameObject* main = scene.CreateGameObject("Main Camera");
    main->SetTag("MainCamera");
    main->transform()->SetPosition({0, 10, -220});
    main->AddComponent<Camera>();
    GameObject* map = scene.CreateGameObject("Map Camera");
    map->transform()->SetPosition({0, 300, 0});
    map->transform()->SetEulerAngles({90, 0, 0});
    // A quarter of the width and of the height, so this view covers one sixteenth of the screen.
    map->AddComponent<Camera>()->rect = {0.75f, 0.75f, 0.25f, 0.25f};
    // Runs before the benchmark loop, which keeps the cost of the first frame out of the samples.
    engine.Frame(0.02f);
    world = RenderWorld::Of(scene);
  }
};

void BM_VisibilityStep_City(benchmark::State& state) {
  City city;
  for (auto _ : state) city.world->VisibilityStep();
  state.counters["renderers"] = static_cast<double>(city.world->Renderers().size());
}
BENCHMARK(BM_VisibilityStep_City)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  return iron::bench::RunWithRatios(argc, argv,
                                    {{"BM_VisibilityStep_City", "", 2000.0,
                                      "visibility step of ~9,000 renderers and 2 cameras (us)"}});
}
