// Flying ships at work: eight fighting ships as the gameplay scene builds them, round a city
// crossing with four buildings, hunting a player who walks a circle, so they steer with their
// feelers, close in, hold and fire their bolts. The game's share of a frame is the whole frame
// less the physics step; the same ships hanging without their flight give the frame to
// compare with (their bodies, hulls, exhausts, bars and radar marks).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/support/PairReporter.h"
#include "enemies/FlyingAIPathfinding.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Name.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/Handler.h"
#include "scenes/gameplay/GamePlayShips.h"

namespace iron {
namespace {

constexpr int kShips = 8;
constexpr float kStep = 0.02f;
constexpr int kWarmUpFrames = 150;
// The benchmark names in main spell this count out, so the two must change together. At kStep it
// makes 10 seconds of game time.
constexpr int kFrames = 500;
constexpr double kOwnLimitMs = 0.5;

void Box(Scene& scene, Vector3 center, Vector3 size, int layer) {
  GameObject* go = scene.CreateGameObject(layer == 8 ? "Street" : "Building");
  go->SetLayer(layer);
  go->transform()->SetPosition(center);
  go->AddComponent<BoxCollider>()->SetSize(size);
}

GameObject* Player(Scene& scene) {
  GameObject* player = scene.CreateGameObject("Robot_Player");
  player->SetTag("Player");
  player->SetLayer(10);
  player->AddComponent<Rigidbody>()->SetIsKinematic(true);
  player->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
  return player;
}

// The crossing, the walking player and the ships, already warmed up when the constructor returns.
// The flight argument decides only whether each ship's FlyingAIPathfinding is enabled, so the two
// benchmarks differ by that setting alone.
struct Sky {
  Engine engine{EngineOptions{.seed = 11}};
  GameObject* player = nullptr;
  std::vector<FlyingAIPathfinding*> ships;
  int frame = 0;

  explicit Sky(bool flight) {
    Scene& scene = engine.ActiveScene();
    Box(scene, {0, -0.5f, 0}, {400, 1, 400}, 8);
    for (float x : {-50.0f, 50.0f}) {
      // Each building spans 20 to 80 from the centre lines and stands on the street's top at
      // height 0. That leaves streets 40 wide, and the player's circle of radius 15 fits inside
      // the crossing.
      for (float z : {-50.0f, 50.0f}) Box(scene, {x, 15, z}, {60, 30, 60}, 15);
    }
    player = Player(scene);
    GameObject* holder = scene.CreateGameObject("Handler");
    auto* handler = holder->AddComponent<Handler>();
    handler->RespawnE_Zero = true;
    BuildGamePlayShips(scene, *handler);
    // Only its SpaceShip template is used below, and it is switched off before the first frame
    // runs.
    handler->SetEnabled(false);
    for (int i = 0; i < kShips; ++i) {
      const float a = static_cast<float>(i) * 6.2832f / kShips;
      // The ships stand 45 degrees apart at radius 90, at heights 25, 30, 35 and 40 in turn: ship
      // 2 starts near (0, 35, 90). Negating the position turns each one towards the origin.
      const Vector3 at{std::cos(a) * 90, 25.0f + static_cast<float>(i % 4) * 5, std::sin(a) * 90};
      GameObject* ship = Instantiate(handler->SpaceShip.get(), at, Quaternion::LookRotation(-at));
      auto* brain = ship->GetComponent<FlyingAIPathfinding>();
      brain->SetEnabled(flight);
      ships.push_back(brain);
    }
    Run(kWarmUpFrames);
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      // The frame count lasts between calls, so the timed loop's one-frame calls carry on the
      // circle the warm-up began. The angle grows by 0.004 radians a frame, about 3 units a second
      // at radius 15.
      const float a = static_cast<float>(frame++) * kStep * 0.2f;
      player->transform()->SetPosition({std::cos(a) * 15, 0, std::sin(a) * 15});
      engine.Frame(kStep);
    }
  }

  int Firing() const {
    int n = 0;
    for (const FlyingAIPathfinding* ship : ships) n += ship->IsFiring() ? 1 : 0;
    return n;
  }
};

struct Clock {
  std::chrono::steady_clock::time_point physicsStart;
  double physics = 0;
};
Clock* theClock = nullptr;

// Two of these bracket the physics work of a fixed step: the one with negative order notes the
// start, the other adds the time since. Several fixed steps in one frame add up, and any system
// ordered between the two counts as physics. The clock is reached through a global because the
// constructor takes only the scene.
template <int kOrder>
struct Probe final : FrameSystem {
  explicit Probe(Scene&) {}
  int Order() const override { return kOrder; }
  void FixedStep(float) override {
    const auto now = std::chrono::steady_clock::now();
    if constexpr (kOrder < 0) {
      theClock->physicsStart = now;
    } else {
      theClock->physics += std::chrono::duration<double>(now - theClock->physicsStart).count();
    }
  }
};

void GameSide(benchmark::State& state, bool flight) {
  Sky sky(flight);
  Clock clock;
  theClock = &clock;
  Scene& scene = sky.engine.ActiveScene();
  scene.GetSystem<Probe<-1000>>();
  scene.GetSystem<Probe<1000>>();
  const std::uint64_t hashes = Name::RuntimeHashCount();
  double physics = 0, frames = 0;
  for (auto _ : state) {
    clock.physics = 0;
    const auto start = std::chrono::steady_clock::now();
    sky.Run(1);
    const double whole =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(whole - clock.physics);
    physics += clock.physics;
    ++frames;
  }
  // Locals are destroyed in reverse order, so the clock goes before sky. No frame may run past
  // this point, as the probes use the pointer unchecked.
  theClock = nullptr;
  state.counters["physics_ms"] = physics / frames * 1e3;
  // Counted once, after the last frame; it is not a mean over the run.
  state.counters["firing"] = sky.Firing();
  state.counters["hashes"] = static_cast<double>(Name::RuntimeHashCount() - hashes);
}

void BM_Ships8_GameSide(benchmark::State& state) { GameSide(state, true); }
BENCHMARK(BM_Ships8_GameSide)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kFrames)
    ->Repetitions(3);

void BM_Ships8_Hanging(benchmark::State& state) { GameSide(state, false); }
BENCHMARK(BM_Ships8_Hanging)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kFrames)
    ->Repetitions(3);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  return iron::bench::RunPairFigures(
      argc, argv,
      {.with = "BM_Ships8_GameSide/iterations:500/repeats:3/manual_time",
       .without = "BM_Ships8_Hanging/iterations:500/repeats:3/manual_time",
       .withLabel = "8 ships, frame less physics (ms)",
       .withoutLabel = "  of which the ships hanging without flight (ms)",
       .differenceLabel = "  flight, feelers and firing (ms)",
       .limit = iron::kOwnLimitMs});
}
