// The physics world against raw Bullet in the same run: one fixed step of a pile of boxes and
// balls dropped on a ground slab, and a frame of ship feeler rays over a city of static boxes.
// Both sides are built alike (shapes, order, solver and world settings), and the program
// checks that they end with the same poses and the same hits.
#include "platform/physics/Physics.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace iron {
namespace {

constexpr float kStep = 0.02f;
constexpr int kSettleSteps = 25;  // bodies land before the timing starts
constexpr int kTimedSteps = 100;

// Where the i-th body of a pile starts: layers of a square grid, boxes and balls in turn.
struct Drop {
  Vector3 position;
  bool box;
};

std::vector<Drop> Pile(int count) {
  const int side = static_cast<int>(std::ceil(std::sqrt(count / 4.0)));
  std::vector<Drop> out;
  for (int i = 0; i < count; ++i) {
    const int layer = i / (side * side), cell = i % (side * side);
    out.push_back({{(cell % side - side / 2) * 1.3f, 1.0f + layer * 1.2f,
                    (cell / side - side / 2) * 1.3f + 0.15f * (layer % 2)},
                   i % 2 == 0});
  }
  return out;
}

// Final positions per pile size and side, compared once both sides have run.
std::map<int, std::vector<Vector3>> enginePoses, rawPoses;

// ---- raw Bullet, set up as the engine sets up its world ----

struct RawWorld {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  RawWorld() {
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
  }
  ~RawWorld() {
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, float mass, btVector3 at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    auto body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(mass, nullptr, shape.get(), inertia));
    btTransform pose;
    pose.setIdentity();
    pose.setOrigin(at);
    body->setWorldTransform(pose);
    body->setInterpolationWorldTransform(pose);
    body->setSleepingThresholds(0.1f, 0.1f);
    // The engine's default angular drag of 0.05 per step, as Bullet damping.
    if (mass > 0) body->setDamping(0, 1 - std::pow(1 / (1 + 0.05f * kStep), 1 / kStep));
    if (mass == 0)
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    world.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    shapes.push_back(std::move(shape));
    bodies.push_back(std::move(body));
    return bodies.back().get();
  }
};

void BM_Step_RawBullet(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  RawWorld raw;
  raw.Add(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100)), 0, {0, -0.5f, 0});
  for (const Drop& d : Pile(count)) {
    std::unique_ptr<btCollisionShape> shape;
    if (d.box) {
      shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    } else {
      shape = std::make_unique<btSphereShape>(0.5f);
    }
    raw.Add(std::move(shape), 1, {d.position.x, d.position.y, d.position.z});
  }
  for (int i = 0; i < kSettleSteps; ++i) raw.world.stepSimulation(kStep, 0, kStep);
  for (auto _ : state) raw.world.stepSimulation(kStep, 0, kStep);
  auto& poses = rawPoses[count];
  poses.clear();
  for (std::size_t i = 1; i < raw.bodies.size(); ++i) {
    const btVector3& o = raw.bodies[i]->getWorldTransform().getOrigin();
    poses.push_back({o.x(), o.y(), o.z()});
  }
  state.SetItemsProcessed(state.iterations() * count);
}

void BM_Step_Engine(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Engine engine;
  Scene& scene = engine.ActiveScene();
  GameObject* ground = scene.CreateGameObject("Ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
  std::vector<GameObject*> pile;
  for (const Drop& d : Pile(count)) {
    GameObject* go = scene.CreateGameObject(d.box ? "Box" : "Ball");
    go->transform()->SetPosition(d.position);
    // The body first, so each object holds one Bullet body from the start.
    go->AddComponent<Rigidbody>()->SetMaxAngularVelocity(1e9f);
    if (d.box) {
      go->AddComponent<BoxCollider>();
    } else {
      go->AddComponent<SphereCollider>();
    }
    pile.push_back(go);
  }
  for (int i = 0; i < kSettleSteps; ++i) engine.Frame(kStep);
  for (auto _ : state) engine.Frame(kStep);
  auto& poses = enginePoses[count];
  poses.clear();
  for (GameObject* go : pile) poses.push_back(go->transform()->Position());
  state.SetItemsProcessed(state.iterations() * count);
}

// The same steps on both sides: each run builds its pile afresh and times the same 100 steps.
BENCHMARK(BM_Step_RawBullet)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(kTimedSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_Engine)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(3000)
    ->Iterations(kTimedSteps)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// ---- rays ----

constexpr int kBuildings = 2000;
constexpr int kShips = 64;
constexpr int kFeelers = 8;

struct Building {
  Vector3 centre;
  Vector3 size;
};

// A deterministic city: a grid of blocks of varied height.
std::vector<Building> City() {
  std::vector<Building> out;
  for (int i = 0; i < kBuildings; ++i) {
    const int x = i % 50, z = i / 50;
    const float height = 4.0f + static_cast<float>((i * 7919) % 23);
    out.push_back({{x * 12.0f - 300, height * 0.5f, z * 12.0f - 240}, {8, height, 8}});
  }
  return out;
}

struct Feeler {
  Vector3 origin;
  Vector3 direction;
};

std::vector<Feeler> Feelers() {
  std::vector<Feeler> out;
  for (int s = 0; s < kShips; ++s) {
    const Vector3 ship{static_cast<float>((s * 37) % 600) - 300, 8 + static_cast<float>(s % 9),
                       static_cast<float>((s * 53) % 480) - 240};
    for (int f = 0; f < kFeelers; ++f) {
      const float angle = f * (6.2831853f / kFeelers) + s * 0.1f;
      out.push_back({ship, Vector3{std::cos(angle), -0.15f, std::sin(angle)}.Normalized()});
    }
  }
  return out;
}

constexpr float kFeelerLength = 30;
std::vector<Vector3> engineHits, rawHits;

// The city in raw Bullet, stepped once as the engine's first frame steps its world.
struct RawCity {
  RawWorld raw;
  RawCity() {
    for (const Building& b : City()) {
      raw.Add(std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f), 0,
              {b.centre.x, b.centre.y, b.centre.z});
    }
    raw.world.stepSimulation(kStep, 0, kStep);
  }
  void Cast(const std::vector<Feeler>& feelers, std::vector<Vector3>& hits) {
    hits.clear();
    for (const Feeler& f : feelers) {
      const btVector3 from(f.origin.x, f.origin.y, f.origin.z);
      // The engine takes a direction and a length and normalises the direction itself.
      const Vector3 end = f.origin + f.direction.Normalized() * kFeelerLength;
      const btVector3 to(end.x, end.y, end.z);
      btCollisionWorld::ClosestRayResultCallback callback(from, to);
      raw.world.rayTest(from, to, callback);
      if (callback.hasHit()) {
        const btVector3& p = callback.m_hitPointWorld;
        hits.push_back({p.x(), p.y(), p.z()});
      }
    }
    benchmark::DoNotOptimize(hits.data());
  }
};

// The same city as the engine's static colliders, its first frame run.
struct EngineCity {
  Engine engine;
  EngineCity() {
    Scene& scene = engine.ActiveScene();
    for (const Building& b : City()) {
      GameObject* go = scene.CreateGameObject("Building");
      go->transform()->SetPosition(b.centre);
      go->AddComponent<BoxCollider>()->SetSize(b.size);
    }
    engine.Frame(kStep);
  }
  static void Cast(const std::vector<Feeler>& feelers, std::vector<Vector3>& hits) {
    hits.clear();
    for (const Feeler& f : feelers) {
      RaycastHit hit;
      if (Physics::Raycast(f.origin, f.direction, hit, kFeelerLength)) hits.push_back(hit.point);
    }
    benchmark::DoNotOptimize(hits.data());
  }
};

void BM_Rays_RawBullet(benchmark::State& state) {
  RawCity city;
  const std::vector<Feeler> feelers = Feelers();
  std::vector<Vector3> hits;
  for (auto _ : state) city.Cast(feelers, hits);
  rawHits = hits;
  state.SetItemsProcessed(state.iterations() * kShips * kFeelers);
}

void BM_Rays_Engine(benchmark::State& state) {
  EngineCity city;
  const std::vector<Feeler> feelers = Feelers();
  std::vector<Vector3> hits;
  for (auto _ : state) city.Cast(feelers, hits);
  engineHits = hits;
  state.SetItemsProcessed(state.iterations() * kShips * kFeelers);
}

BENCHMARK(BM_Rays_RawBullet)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Rays_Engine)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

double SecondsOf(const auto& cast) {
  const auto start = std::chrono::steady_clock::now();
  cast();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The ratio itself: a busy machine swings a 2 ms batch of rays by more than the two sides
// differ, so both cast their 512 rays in each iteration, in the order engine, raw, raw,
// engine, and each iteration gives one ratio; the figure is the median of those ratios,
// printed with the swing of their middle half.
void BM_Rays_EngineAgainstRaw(benchmark::State& state) {
  RawCity raw;
  EngineCity ours;
  const std::vector<Feeler> feelers = Feelers();
  std::vector<Vector3> rawSide, ourSide;
  std::vector<double> ratios;
  for (auto _ : state) {
    const double e1 = SecondsOf([&] { ours.Cast(feelers, ourSide); });
    const double r1 = SecondsOf([&] { raw.Cast(feelers, rawSide); });
    const double r2 = SecondsOf([&] { raw.Cast(feelers, rawSide); });
    const double e2 = SecondsOf([&] { ours.Cast(feelers, ourSide); });
    state.SetIterationTime(e1 + r1 + r2 + e2);
    ratios.push_back((e1 + e2) / (r1 + r2));
  }
  std::sort(ratios.begin(), ratios.end());
  const auto at = [&](double q) { return ratios[static_cast<std::size_t>(q * (ratios.size() - 1))]; };
  state.counters["ratio"] = at(0.5);
  state.counters["ratio_spread"] = (at(0.75) - at(0.25)) / 2 / at(0.5);
  state.counters["hits_differ"] = ourSide == rawSide ? 0 : 1;  // the same work on both sides
}
BENCHMARK(BM_Rays_EngineAgainstRaw)->UseManualTime()->Iterations(200)->Repetitions(5);

float LargestDifference(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
  if (a.size() != b.size()) return INFINITY;
  float most = 0;
  for (std::size_t i = 0; i < a.size(); ++i) most = std::fmax(most, Vector3::Distance(a[i], b[i]));
  return most;
}

// Prints whether both sides of each pair ended alike; false when one did not.
bool ReportSameResults() {
  bool same = true;
  for (const auto& [count, poses] : enginePoses) {
    const float diff = LargestDifference(poses, rawPoses[count]);
    std::printf("%d bodies: final poses differ by at most %g m\n", count,
                static_cast<double>(diff));
    same = same && diff == 0;
  }
  if (!engineHits.empty() || !rawHits.empty()) {
    const float diff = LargestDifference(engineHits, rawHits);

    std::printf("%zu feelers of %d hit; hit points differ by at most %g m\n", engineHits.size(),
                kShips * kFeelers, static_cast<double>(diff));
    same = same && diff == 0;
  }
  return same;
}

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  const int status =
      iron::bench::RunWithRatios(argc, argv,
                                 {{"BM_Step_Engine/100/iterations:100/repeats:5",
                                   "BM_Step_RawBullet/100/iterations:100/repeats:5", 1.1,
                                   "fixed step, 100 bodies, engine / raw Bullet"},
                                  {"BM_Step_Engine/1000/iterations:100/repeats:5",
                                   "BM_Step_RawBullet/1000/iterations:100/repeats:5", 1.1,
                                   "fixed step, 1000 bodies, engine / raw Bullet"},
                                  {"BM_Step_Engine/3000/iterations:100/repeats:5",
                                   "BM_Step_RawBullet/3000/iterations:100/repeats:5", 1.1,
                                   "fixed step, 3000 bodies, engine / raw Bullet"},
                                  {"BM_Rays_EngineAgainstRaw/iterations:200/repeats:5/manual_time",
                                   "", 1.1, "512 feeler rays, engine / raw rayTest", "ratio",
                                   "ratio_spread"},
                                  {"BM_Rays_EngineAgainstRaw/iterations:200/repeats:5/manual_time",
                                   "", 0.0, "  and the hits of both sides differ", "hits_differ"}},
                                 iron::bench::Repetitions::Interleaved);
  const bool same = iron::ReportSameResults();
  return status != 0 || !same ? 1 : 0;
}
