// Navigation agents at work: 60 walkers as the gameplay scene builds them, half striking and
// half firing volleys from their pools, packed along the streets out from a city crossing with
// four buildings, hunting a player who walks a circle among them (those within their 15 m
// sphere at the time), with 8 fighting ships coming in overhead. The game's
// share of a frame is the whole frame less the physics step and the crowd update (which has
// its own benchmark and is printed beside it); the same walkers wandering without their brains
// and the ships hanging without their flight give the frame to compare with.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "bench/support/FrameSplit.h"
#include "bench/support/PairReporter.h"
#include "enemies/AIBehaviours.h"
#include "enemies/AIManager.h"
#include "enemies/FlyingAIPathfinding.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Name.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Random.h"
#include "player/Handler.h"
#include "scenes/gameplay/GamePlayAgents.h"
#include "scenes/gameplay/GamePlayShips.h"

namespace iron {
namespace {

constexpr int kAgents = 60;
constexpr int kShips = 8;
constexpr float kStep = 0.02f;
constexpr int kWarmUpFrames = 150;
constexpr int kFrames = 500;
constexpr float kBlock = 160;
constexpr double kOwnLimitMs = 0.5;

void Box(Scene& scene, Vector3 center, Vector3 size, bool walkable, int layer) {
  GameObject* go = scene.CreateGameObject(walkable ? "Street" : "Building");
  go->SetLayer(layer);
  go->transform()->SetPosition(center);
  go->AddComponent<BoxCollider>()->SetSize(size);
  go->AddComponent<NavMeshSource>()->walkable = walkable;
}

GameObject* Player(Scene& scene) {
  GameObject* player = scene.CreateGameObject("Robot_Player");
  player->SetTag("Player");
  player->SetLayer(10);
  player->AddComponent<Rigidbody>()->SetIsKinematic(true);
  player->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
  return player;
}

// On the four streets out from the crossing, 6 m apart.
Vector3 StreetSpot(int i) {
  const Vector3 ways[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  const Vector3 way = ways[i % 4];
  const float out = 12 + 3 * static_cast<float>(i / 8);
  const Vector3 side = Vector3::Cross(Vector3::up(), way) * ((i / 4) % 2 == 0 ? 4.0f : -4.0f);
  return way * out + side;
}

struct Crossing {
  Engine engine{EngineOptions{.seed = 13}};
  GameObject* player = nullptr;
  std::vector<NavMeshAgent*> walkers;  // the agents without brains
  std::vector<AIManager*> brains;
  int frame = 0;

  explicit Crossing(bool awake) {
    Scene& scene = engine.ActiveScene();
    Box(scene, {0, -0.5f, 0}, {kBlock, 1, kBlock}, true, 8);
    for (float x : {-50.0f, 50.0f}) {
      for (float z : {-50.0f, 50.0f}) Box(scene, {x, 10, z}, {60, 20, 60}, false, 15);
    }
    scene.GetSystem<NavigationSystem>().EnsureBuilt();
    player = Player(scene);
    auto* handler = scene.CreateGameObject("Handler")->AddComponent<Handler>();
    handler->RespawnE_Zero = true;
    BuildGamePlayShips(scene, *handler);
    handler->SetEnabled(false);
    const AgentAssets assets = AgentAssets::Build(scene, handler);
    for (int i = 0; i < kAgents; ++i) AddAgent(scene, i, assets, awake);
    for (int i = 0; i < kShips; ++i) AddShip(*handler, i, awake);
    Run(kWarmUpFrames);
  }

  void AddAgent(Scene& scene, int i, const AgentAssets& assets, bool awake) {
    const AgentDesign design{.detection = i % 2 == 0 ? EnemyDetectionProperties::DetectionType::Dynamic
                                                     : EnemyDetectionProperties::DetectionType::FirstDetected,
                             .shooter = i % 2 == 1};
    scene.BeginDeferredActivation();
    GameObject* walker = BuildAgent(scene, design, {.position = StreetSpot(i)}, nullptr, assets);
    auto* brain = walker->GetComponent<AIManager>();
    brain->basicProps.agentHealth = 1 << 30;  // nobody dies while it is timed
    scene.EndDeferredActivation();
    if (awake) {
      brains.push_back(brain);
      return;
    }
    brain->SetEnabled(false);
    walker->GetComponent<Animator>()->SetEnabled(false);
    walkers.push_back(walker->GetComponent<NavMeshAgent>());
  }

  void AddShip(Handler& handler, int i, bool awake) {
    const float a = static_cast<float>(i) * 6.2832f / kShips;
    const Vector3 at{std::cos(a) * 90, 25.0f + static_cast<float>(i % 4) * 5, std::sin(a) * 90};
    GameObject* ship = Instantiate(handler.SpaceShip.get(), at, Quaternion::LookRotation(-at));
    ship->GetComponent<FlyingAIPathfinding>()->SetEnabled(awake);
  }

  // Without brains the walkers still wander, so the crowd has the same work.
  void Wander() {
    for (NavMeshAgent* agent : walkers) {
      if (agent->hasPath() || agent->pathPending()) continue;
      NavMeshHit hit;
      const Vector3 probe = agent->transform()->Position() + Random::insideUnitSphere() * 10;
      if (NavMesh::SamplePosition(probe, hit, 10, NavMesh::AllAreas)) agent->SetDestination(hit.position);
    }
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      const float a = static_cast<float>(frame++) * kStep * 0.2f;
      player->transform()->SetPosition({std::cos(a) * 20, 0, std::sin(a) * 20});
      Wander();
      engine.Frame(kStep);
    }
  }

  int Hunting() const {
    int n = 0;
    for (const AIManager* b : brains) n += b->setChase ? 1 : 0;
    return n;
  }
  int Attacking() const {
    int n = 0;
    for (const AIManager* b : brains) n += b->IsAttacking() ? 1 : 0;
    return n;
  }
};

void GameSide(benchmark::State& state, bool awake) {
  Crossing crossing(awake);
  Scene& scene = crossing.engine.ActiveScene();
  bench::FrameSplit split;
  split.Install(scene);
  const std::uint64_t hashes = Name::RuntimeHashCount();
  double physics = 0, crowd = 0, frames = 0;
  int attacking = 0, hunting = 0;
  for (auto _ : state) {
    split.Clear();
    const auto start = std::chrono::steady_clock::now();
    crossing.Run(1);
    const double whole = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(whole - split.physics - split.crowd);
    physics += split.physics;
    crowd += split.crowd;
    attacking += crossing.Attacking();
    hunting += crossing.Hunting();
    ++frames;
  }
  state.counters["physics_ms"] = physics / frames * 1e3;
  state.counters["crowd_ms"] = crowd / frames * 1e3;
  if (!awake) return;
  state.counters["hunting"] = hunting / frames;
  state.counters["attacking"] = attacking / frames;
  state.counters["hashes"] = static_cast<double>(Name::RuntimeHashCount() - hashes);
}

void BM_Agents60Ships8_GameSide(benchmark::State& state) { GameSide(state, true); }
BENCHMARK(BM_Agents60Ships8_GameSide)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kFrames)
    ->Repetitions(3);

// The same walkers wandering without brains or animators, and the ships hanging: what their
// bodies cost the frame outside physics and the crowd.
void BM_Agents60Ships8_BodiesOnly(benchmark::State& state) { GameSide(state, false); }
BENCHMARK(BM_Agents60Ships8_BodiesOnly)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kFrames)
    ->Repetitions(3);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  return iron::bench::RunPairFigures(
      argc, argv,
      {.with = "BM_Agents60Ships8_GameSide/iterations:500/repeats:3/manual_time",
       .without = "BM_Agents60Ships8_BodiesOnly/iterations:500/repeats:3/manual_time",
       .withLabel = "60 agents + 8 ships, frame less physics and crowd (ms)",
       .withoutLabel = "  of which their bodies without brains (ms)",
       .differenceLabel = "  the game's components: agents, ships, animators (ms)",
       .limit = iron::kOwnLimitMs});
}
