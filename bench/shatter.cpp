// Shattering one car body of about 2,000 triangles (a combined model in four materials) at one
// and at three cutting passes, the fragments' convex hulls built, as a traffic car breaks when
// a rocket hits it.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/packages/AutoDestroy.h"
#include "platform/packages/MeshCombine.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/services/Random.h"
#include "weapons/MeshDestroy.h"

namespace iron {
namespace {

void Part(Scene& scene, GameObject& root, std::shared_ptr<Mesh> mesh,
          std::shared_ptr<Material> material, Vector3 position, Vector3 euler = {}) {
  GameObject* part = scene.CreateTemplate("Part", root.transform());
  part->transform()->SetLocalPosition(position);
  part->transform()->SetLocalRotation(Quaternion::Euler(euler));
  part->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
  part->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
}

// A body, a rounded cabin, four wheels and two lamps, combined into one mesh.
GameObject* CarBody(Scene& scene, int cascades) {
  GameObject* car = scene.CreateTemplate("Traffic Car");
  auto paint = std::make_shared<Material>("Paint"), glass = std::make_shared<Material>("Glass"),
       tyre = std::make_shared<Material>("Tyre"), lamp = std::make_shared<Material>("Lamp");
  Part(scene, *car, PrimitiveMesh::Box({1.8f, 0.5f, 4}), paint, {0, 0.6f, 0});
  Part(scene, *car, PrimitiveMesh::Sphere(0.9f, 32, 20), glass, {0, 1.0f, -0.2f});
  for (float x : {-0.85f, 0.85f}) {
    for (float z : {-1.3f, 1.3f}) {
      Part(scene, *car, PrimitiveMesh::Cylinder(0.35f, 0.3f, 32), tyre, {x, 0.35f, z}, {0, 0, 90});
    }
  }
  for (float x : {-0.6f, 0.6f})
    Part(scene, *car, PrimitiveMesh::Sphere(0.15f, 16, 10), lamp, {x, 0.65f, 2});
  MeshCombine::Combine(*car);
  car->AddComponent<MeshDestroy>()->CutCascades = cascades;
  return car;
}

void BM_ShatterCarBody(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  const GameObject* templ = CarBody(scene, static_cast<int>(state.range(0)));
  std::size_t fragments = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Random::InitState(7);
    GameObject* car = Instantiate(templ, {0, 0, 0}, Quaternion::identity());
    state.ResumeTiming();
    car->GetComponent<MeshDestroy>()->DestroyMesh();
    // A query builds the bodies made since the last step: here, the fragments' hulls.
    benchmark::DoNotOptimize(Physics::Raycast({0, 100, 0}, Vector3::up(), 1));
    state.PauseTiming();
    fragments = 0;
    for (GameObject* go : scene.GetRootGameObjects()) {
      if (go->GetComponent<AutoDestroy>() == nullptr) continue;
      ++fragments;
      Destroy(go);
    }
    scene.FlushDestroys(Time::TimeAsDouble());
    state.ResumeTiming();
  }
  state.counters["triangles"] =
      static_cast<double>(templ->GetComponent<MeshFilter>()->sharedMesh()->TriangleCount());
  state.counters["fragments"] = static_cast<double>(fragments);
}

BENCHMARK(BM_ShatterCarBody)
    ->Arg(1)
    ->Arg(3)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  return iron::bench::RunWithRatios(
      argc, argv,
      {{"BM_ShatterCarBody/1/repeats:5", "", 1.0, "car body shattered, 1 pass, ms"},
       {"BM_ShatterCarBody/3/repeats:5", "", 4.0, "car body shattered, 3 passes, ms"}});
}
