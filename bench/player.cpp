// The gameplay controller's frame against a plain reference: each frame it finds the scene's
// enemies and air items by tag, keeps them, and refreshes the score, target, coin and gem
// texts. The reference does the same searches into plain pointer lists and formats the same
// numbers. A steady frame must allocate nothing and hash no strings.
#include <benchmark/benchmark.h>

#include <charconv>
#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "bench/support/RatioReporter.h"
#include "core/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/ui/Text.h"
#include "player/Handler.h"

namespace iron {
namespace {

constexpr int kEnemies = 40;
constexpr int kAirItems = 3;

struct Level {
  Engine engine;
  Handler* handler = nullptr;

  Level() {
    Scene& scene = engine.ActiveScene();
    for (int i = 0; i < kEnemies; ++i) scene.CreateGameObject("Enemy")->SetTag("Enemy");
    for (int i = 0; i < kAirItems; ++i) scene.CreateGameObject("Ship")->SetTag("AirItem");
    handler = scene.CreateGameObject("Handler")->AddComponent<Handler>();
    GameObject* robot = scene.CreateGameObject("Robot_Player");
    robot->SetTag("Player");
    handler->Robot_Player = robot;
    handler->RespawnE_Zero = true;
    handler->scoreGain = scene.CreateGameObject("Score")->AddComponent<Text>();
    handler->targetScore = scene.CreateGameObject("Target")->AddComponent<Text>();
    handler->coinCollected = scene.CreateGameObject("Coins")->AddComponent<Text>();
    handler->gersmCollected = scene.CreateGameObject("Gems")->AddComponent<Text>();
    GameManager::Instance().Objectives = 1;
    engine.Frame(0.02f);
    handler->Update();  // the lists have their room
  }
};

void BM_HandlerFrame_40Enemies(benchmark::State& state) {
  Level level;
  const std::uint64_t hashesBefore = Name::RuntimeHashCount();
  const std::uint64_t allocationsBefore = bench::Allocations();
  for (auto _ : state) {
    level.handler->Update();
    ++level.handler->score;  // the score text changes every frame
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["string_hashes_per_frame"] =
      static_cast<double>(Name::RuntimeHashCount() - hashesBefore) / frames;
  state.counters["allocations_per_frame"] =
      static_cast<double>(bench::Allocations() - allocationsBefore) / frames;
}
BENCHMARK(BM_HandlerFrame_40Enemies)->Unit(benchmark::kMicrosecond);

// The same searches into plain lists and the same four numbers formatted into buffers.
void BM_TagSearchAndTexts_Plain(benchmark::State& state) {
  Level level;
  std::vector<GameObject*> enemies, airItems;
  enemies.reserve(kEnemies);
  airItems.reserve(kAirItems);
  char texts[4][32];
  int score = 0;
  for (auto _ : state) {
    const auto& e = GameObject::FindGameObjectsWithTag("Enemy");
    enemies.assign(e.begin(), e.end());
    const auto& a = GameObject::FindGameObjectsWithTag("AirItem");
    airItems.assign(a.begin(), a.end());
    benchmark::DoNotOptimize(GameObject::FindWithTag("Player"));
    const int values[4] = {++score, 0, 0, 700};
    for (int i = 0; i < 4; ++i) {
      benchmark::DoNotOptimize(std::to_chars(texts[i], texts[i] + 32, values[i]));
    }
    benchmark::DoNotOptimize(enemies.data());
    benchmark::DoNotOptimize(airItems.data());
  }
}
BENCHMARK(BM_TagSearchAndTexts_Plain)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  return iron::bench::RunWithRatios(
      argc, argv,
      {{"BM_HandlerFrame_40Enemies", "BM_TagSearchAndTexts_Plain", 6.0,
        "gameplay controller frame, 40 enemies, against plain searches and texts"}});
}
