// The dragon at work: the form as the gameplay scene builds it, hovering over a street among a
// dozen robots, breathing fire and throwing a fire ball in turn (flame jets, the burning
// volume, balls in flight with their trails, their bursts and sounds). The same dragon hovering
// without attacking gives the frame to compare with; the difference is what the fire costs.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/PairReporter.h"
#include "enemies/Dragon.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Name.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "player/DragonFlight.h"
#include "player/Handler.h"
#include "scenes/gameplay/GamePlayDragon.h"

namespace iron {
namespace {

constexpr float kStep = 0.02f;
constexpr int kWarmUpFrames = 150;
constexpr int kFrames = 600;
constexpr int kRobots = 12;
constexpr int kAttackEvery = 60;  // frames: a breath, then a throw, over and over
constexpr double kOwnLimitMs = 0.5;

struct Street {
  Engine engine{EngineOptions{.seed = 7}};
  Dragon* dragon = nullptr;
  int frame = 0;
  bool attacking;

  explicit Street(bool attack) : attacking(attack) {
    Scene& scene = engine.ActiveScene();
    GameObject* ground = scene.CreateGameObject("Street");
    ground->SetLayer(8);
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    for (int i = 0; i < kRobots; ++i) {
      GameObject* robot = scene.CreateGameObject("Robot");
      robot->SetTag("Enemy");
      robot->SetLayer(9);
      robot->transform()->SetPosition({static_cast<float>(i % 4) * 4 - 6, 0, 10 + static_cast<float>(i / 4) * 5});
      robot->AddComponent<Rigidbody>()->SetIsKinematic(true);
      robot->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
    }
    GameObject* holder = scene.CreateGameObject("Handler");
    auto* handler = holder->AddComponent<Handler>();
    handler->RespawnE_Zero = true;
    handler->Robot_Player = BuildDragonForm(scene, {0, 0, 0});
    BuildDragonAttacks(scene, *handler);
    handler->SetEnabled(false);
    dragon = handler->Robot_Player->GetComponentInChildren<Dragon>();
    handler->Robot_Player->GetComponent<DragonFlight>()->takeoffHeight = 5;
    Run(kWarmUpFrames);
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      if (attacking && frame % kAttackEvery == 0) {
        if ((frame / kAttackEvery) % 2 == 0) {
          dragon->FlameAttack();
        } else {
          dragon->FireBall();
        }
      }
      ++frame;
      engine.Frame(kStep);
    }
  }
};

void Frames(benchmark::State& state, bool attack) {
  Street street(attack);
  const std::uint64_t hashes = Name::RuntimeHashCount();
  int balls = 0, flames = 0;
  for (auto _ : state) {
    street.Run(1);
    balls += GameObject::Find("Dragon Fire Ball") != nullptr ? 1 : 0;
    flames += street.dragon->particle->ActiveSelf() ? 1 : 0;
  }
  // Frames with a ball in flight and with the flame burning: the work is really there.
  state.counters["ball_frames"] = balls;
  state.counters["flame_frames"] = flames;
  state.counters["hashes"] = static_cast<double>(Name::RuntimeHashCount() - hashes);
}

void BM_Dragon_Attacking(benchmark::State& state) { Frames(state, true); }
BENCHMARK(BM_Dragon_Attacking)->Unit(benchmark::kMillisecond)->Iterations(kFrames)->Repetitions(3);

void BM_Dragon_Hovering(benchmark::State& state) { Frames(state, false); }
BENCHMARK(BM_Dragon_Hovering)->Unit(benchmark::kMillisecond)->Iterations(kFrames)->Repetitions(3);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  return iron::bench::RunPairFigures(
      argc, argv,
      {.with = "BM_Dragon_Attacking/iterations:600/repeats:3",
       .without = "BM_Dragon_Hovering/iterations:600/repeats:3",
       .withLabel = "dragon breathing fire and throwing fire balls, frame (ms)",
       .withoutLabel = "  the same dragon hovering (ms)",
       .differenceLabel = "  the fire's share (ms)",
       .limit = iron::kOwnLimitMs});
}
