// One frame of a tornado holding 50 things, half still being pulled in and half spinning up
// round it: its catch query, pull and spin steps and the 50 flights. Beside it, the bare
// overlap query the catch is built on.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "weapons/Tornado.h"
#include "weapons/TornadoFlyActivator.h"

namespace iron {
namespace {

constexpr int kHeld = 50;
constexpr int kPropLayer = 11;

struct Storm {
  Tornado* tornado = nullptr;
  std::vector<TornadoFlyActivator*> flights;
};

// Rates of zero keep the 50 where they are, so every frame does the same work.
Storm Build(Scene& scene, Engine& engine) {
  Storm storm;
  GameObject* funnel = scene.CreateGameObject("Tornado");
  auto* trigger = funnel->AddComponent<SphereCollider>();
  trigger->SetRadius(3);
  trigger->SetIsTrigger(true);
  storm.tornado = funnel->AddComponent<Tornado>();
  storm.tornado->LayersToPull = 1 << kPropLayer;
  storm.tornado->pullInSpeed = 0;
  for (int i = 0; i < kHeld; ++i) {
    GameObject* thing = scene.CreateGameObject("Crate");
    thing->SetLayer(kPropLayer);
    const float reach = i % 2 == 0 ? 1.5f : 12.0f;  // inside the funnel, or on its way
    const float angle = static_cast<float>(i) * 0.7f;
    thing->transform()->SetPosition({reach * std::cos(angle), 1, reach * std::sin(angle)});
    thing->AddComponent<BoxCollider>()->SetSize({0.5f, 0.5f, 0.5f});
    thing->AddComponent<Rigidbody>()->SetUseGravity(false);
    auto* flight = thing->AddComponent<TornadoFlyActivator>();
    flight->movingUpSpeed = 0;
    flight->rotateSpeed = 0;
    storm.flights.push_back(flight);
  }
  engine.RunFrames(3, 1.0f / 60.0f);
  // The spinning half stays in the bookkeeping while the bench runs: no removal pays it off.
  storm.tornado->StopAllCoroutines();
  return storm;
}

void BM_TornadoHolding50(benchmark::State& state) {
  Engine engine;
  Storm storm = Build(engine.ActiveScene(), engine);
  for (auto _ : state) {
    storm.tornado->Update();
    for (TornadoFlyActivator* flight : storm.flights) flight->Update();
  }
  state.counters["held"] = static_cast<double>(storm.tornado->objectsToPullIn.size());
}

void BM_OverlapSphereOnly(benchmark::State& state) {
  Engine engine;
  Storm storm = Build(engine.ActiveScene(), engine);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Physics::OverlapSphere({0, 0, 0}, 20, 1 << kPropLayer));
  }
}

BENCHMARK(BM_TornadoHolding50)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverlapSphereOnly)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  return iron::bench::RunWithRatios(
      argc, argv, {{"BM_TornadoHolding50/repeats:5", "", 0.2, "tornado holding 50, one frame, ms"}});
}
