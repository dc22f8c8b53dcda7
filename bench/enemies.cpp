// Ground enemies at scale: 200 robots as the gameplay scene builds them, with their eyes,
// state loops, animators and hit boxes, in a city block round a player who walks a circle
// among them, so some patrol, some chase and some strike or shoot, seen by the camera that
// follows the player (so the visibility pass culls them as in play). The game's share of a frame
// is the whole frame less the physics step and the crowd update, which have benchmarks of
// their own; the same robots walking without brains give the frame to compare with.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "bench/support/FrameSplit.h"
#include "bench/support/PairReporter.h"
#include "enemies/BaseBehaviour.h"
#include "enemies/FieldOfView.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Name.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Random.h"
#include "scenes/gameplay/GamePlayEnemies.h"
#include "scenes/gameplay/GamePlayPlayer.h"

namespace iron {
namespace {

constexpr int kEnemies = 200;
constexpr float kStep = 0.02f;
constexpr int kWarmUpFrames = 150;
constexpr int kFrames = 500;
constexpr float kBlock = 160;
constexpr double kGameSideLimitMs = 1.0;

void Box(Scene& scene, Vector3 center, Vector3 size, bool walkable, int layer) {
  GameObject* go = scene.CreateGameObject(walkable ? "Street" : "Building");
  go->SetLayer(layer);
  go->transform()->SetPosition(center);
  go->AddComponent<BoxCollider>()->SetSize(size);
  go->AddComponent<NavMeshSource>()->walkable = walkable;
}

// Four buildings round a crossing of 40 m wide streets.
void BuildBlock(Scene& scene) {
  Box(scene, {0, -0.5f, 0}, {kBlock, 1, kBlock}, true, 8);
  for (float x : {-50.0f, 50.0f}) {
    for (float z : {-50.0f, 50.0f}) Box(scene, {x, 10, z}, {60, 20, 60}, false, 15);
  }
}

// Spots on the streets, 4 m apart, out from the crossing.
std::vector<Vector3> StreetSpots() {
  std::vector<Vector3> spots;
  for (float a = -74; a <= 74 && spots.size() < kEnemies; a += 4) {
    for (float b = -16; b <= 16 && spots.size() < kEnemies; b += 8) {
      if (std::fabs(a) < 22) continue;
      spots.push_back({a, 0, b});
      if (spots.size() < kEnemies) spots.push_back({b + 2, 0, a});
    }
  }
  return spots;
}

// The player: a body on the player's layer walking a circle round the crossing.
GameObject* Player(Scene& scene) {
  GameObject* player = scene.CreateGameObject("Robot_Player");
  player->SetTag("Player");
  player->SetLayer(10);
  player->AddComponent<Rigidbody>()->SetIsKinematic(true);
  player->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
  return player;
}

// The camera follows from behind and above, looking in over the player at the crossing.
void Walk(GameObject& player, Transform& camera, int frame) {
  const float a = static_cast<float>(frame) * kStep * 0.2f;
  const Vector3 out{std::cos(a), 0, std::sin(a)};
  player.transform()->SetPosition(out * 18);
  camera.SetPosition(out * 28 + Vector3(0, 6, 0));
  camera.LookAt(player.transform()->Position() + Vector3(0, 1.5f, 0));
}

struct Block {
  Engine engine{EngineOptions{.seed = 7}};
  GameObject* player = nullptr;
  Transform* camera = nullptr;
  std::vector<NavMeshAgent*> walkers;  // the robots without brains
  int frame = 0;

  explicit Block(bool brains) {
    Scene& scene = engine.ActiveScene();
    BuildBlock(scene);
    scene.GetSystem<NavigationSystem>().EnsureBuilt();
    player = Player(scene);
    camera = GamePlayCamera(scene, "Main Camera", nullptr)->transform();
    const EnemyAssets assets = EnemyAssets::Build(scene);
    const std::vector<Vector3> spots = StreetSpots();
    for (std::size_t i = 0; i < spots.size(); ++i) {
      EnemyDesign design;
      design.look.shooter = i % 3 == 2;
      design.look.livery = static_cast<EnemyKit::Livery>(i % EnemyKit::kLiveries);
      design.health = 1e6f;  // nobody dies while it is timed
      GameObject* robot = BuildEnemy(scene, design, {.position = spots[i]}, assets);
      if (brains) continue;
      robot->GetComponent<BaseBehaviour>()->SetEnabled(false);
      robot->GetComponent<FieldOfView>()->SetEnabled(false);
      robot->GetComponent<Animator>()->SetEnabled(false);
      walkers.push_back(robot->GetComponent<NavMeshAgent>());
    }
    Run(kWarmUpFrames);
  }

  // Without brains the robots still wander as patrols do, so the crowd has the same work.
  void Wander() {
    for (NavMeshAgent* agent : walkers) {
      if (agent->hasPath() || agent->pathPending()) continue;
      const Vector3 at = agent->transform()->Position();
      if (auto point = BaseBehaviour::RandomNavSphere(at, 10, -1)) agent->SetDestination(*point);
    }
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      Walk(*player, *camera, frame++);
      Wander();
      engine.Frame(kStep);
    }
  }
};

int Count(State state, Scene& scene) {
  int n = 0;
  for (GameObject* go : scene.GetRootGameObjects()) {
    if (auto* b = go->GetComponent<BaseBehaviour>(); b != nullptr && b->AttackState == state) ++n;
  }
  return n;
}

// The game's share of each frame: the whole frame less the physics step and the crowd update.
void GameSide(benchmark::State& state, bool brains) {
  Block block(brains);
  Scene& scene = block.engine.ActiveScene();
  bench::FrameSplit clock;
  clock.Install(scene);
  const std::uint64_t hashes = Name::RuntimeHashCount();
  double physics = 0, crowd = 0, frames = 0;
  for (auto _ : state) {
    clock.Clear();
    const auto start = std::chrono::steady_clock::now();
    block.Run(1);
    const double whole =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(whole - clock.physics - clock.crowd);
    physics += clock.physics;
    crowd += clock.crowd;
    ++frames;
  }
  state.counters["physics_ms"] = physics / frames * 1e3;
  state.counters["crowd_ms"] = crowd / frames * 1e3;
  if (!brains) return;
  state.counters["patrol"] = Count(State::Patrol, scene);
  state.counters["chase"] = Count(State::Chase, scene);
  state.counters["attack"] = Count(State::Attack, scene);
  state.counters["hashes"] = static_cast<double>(Name::RuntimeHashCount() - hashes);
}

void BM_EnemyBlock200_GameSide(benchmark::State& state) { GameSide(state, true); }
BENCHMARK(BM_EnemyBlock200_GameSide)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kFrames)
    ->Repetitions(3);

// The same robots walking without brains, eyes or animators: what their bodies cost the frame
// outside physics and the crowd (mostly placing and bounding their 4,000 parts).
void BM_EnemyBlock200_BodiesOnly(benchmark::State& state) { GameSide(state, false); }
BENCHMARK(BM_EnemyBlock200_BodiesOnly)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kFrames)
    ->Repetitions(3);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  // In the benchmarks' unit, milliseconds.
  return iron::bench::RunPairFigures(
      argc, argv,
      {.with = "BM_EnemyBlock200_GameSide/iterations:500/repeats:3/manual_time",
       .without = "BM_EnemyBlock200_BodiesOnly/iterations:500/repeats:3/manual_time",
       .withLabel = "200 enemies, frame less physics and crowd (ms)",
       .withoutLabel = "  of which their bodies without brains (ms)",
       .differenceLabel = "  of which their components: eyes, loops, animators (ms)",
       .limit = iron::kGameSideLimitMs,
       .judged = iron::bench::PairFigures::Judged::With});
}
