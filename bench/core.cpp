// The engine core's hot paths against plain references: the Update walk, tag searches and
// messages by name.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Script.h"

namespace iron {
namespace {

// The work each Update does in both paths: enough that the call itself is what differs.
struct Counter {
  std::uint64_t value = 0;
  [[gnu::noinline]] void Tick() { value = value * 6364136223846793005ull + 1442695040888963407ull; }
};

class Ticker : public Script {
 public:
  void Update() override { counter.Tick(); }
  Counter counter;
};

constexpr int kScripts = 10000;

void BM_UpdateWalk_Engine(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  for (int i = 0; i < kScripts; ++i) scene.CreateGameObject("t")->AddComponent<Ticker>();
  engine.Frame(0.02f);  // every script has started
  for (auto _ : state) scene.RunUpdate();
  state.SetItemsProcessed(state.iterations() * kScripts);
}
BENCHMARK(BM_UpdateWalk_Engine);

// The same objects packed in an array and called directly: the size of a script and the
// counter where the script has it, so both walks touch the same amount of memory.
struct PackedTicker {
  char script[sizeof(Ticker) - sizeof(Counter)];
  Counter counter;
  void Update() { counter.Tick(); }
};

void BM_UpdateWalk_PackedArray(benchmark::State& state) {
  std::vector<PackedTicker> tickers(kScripts);
  for (auto _ : state) {
    for (auto& t : tickers) t.Update();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kScripts);
}
BENCHMARK(BM_UpdateWalk_PackedArray);

// A scene of `total` objects of which 200 carry the tag. The loops add up the pointers found
// rather than reading the objects, so what is measured is the search, not the cache misses
// of visiting objects spread over a large scene.
void FillTagScene(Scene& scene, int total) {
  for (int i = 0; i < total; ++i) {
    GameObject* go = scene.CreateGameObject("o");
    if (i % (total / 200) == 0) go->SetTag("Enemy");
  }
}

template <int kTotal>
void BM_FindGameObjectsWithTag(benchmark::State& state) {
  Engine engine;
  FillTagScene(engine.ActiveScene(), kTotal);
  for (auto _ : state) {
    std::size_t sum = 0;
    for (GameObject* go : GameObject::FindGameObjectsWithTag("Enemy")) {
      sum += reinterpret_cast<std::uintptr_t>(go);
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FindGameObjectsWithTag<200>);
BENCHMARK(BM_FindGameObjectsWithTag<20000>);

void BM_FindGameObjectsWithTag_PrebuiltVector(benchmark::State& state) {
  Engine engine;
  FillTagScene(engine.ActiveScene(), 20000);
  std::vector<GameObject*> prebuilt;
  for (GameObject* go : engine.ActiveScene().GetRootGameObjects()) {
    if (go->CompareTag("Enemy")) prebuilt.push_back(go);
  }
  for (auto _ : state) {
    std::size_t sum = 0;
    for (GameObject* go : prebuilt) sum += reinterpret_cast<std::uintptr_t>(go);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_FindGameObjectsWithTag_PrebuiltVector);

class Silent : public Script {};
class Answers : public Script {
 public:
  float total = 0;
  void RecieveDamage(float amount) { total += amount; }
  const MethodTable& Methods() const override {
    static const MethodTable table{{Method<&Answers::RecieveDamage>("RecieveDamage")}};
    return table;
  }
};

void BM_SendMessage(benchmark::State& state) {
  Engine engine;
  GameObject* go = engine.ActiveScene().CreateGameObject("target");
  for (int i = 0; i < 4; ++i) go->AddComponent<Silent>();
  go->AddComponent<Answers>();
  const std::uint64_t hashesBefore = Name::RuntimeHashCount();
  for (auto _ : state) go->SendMessage("RecieveDamage", 10);
  state.counters["string_hashes_per_call"] =
      static_cast<double>(Name::RuntimeHashCount() - hashesBefore) /
      static_cast<double>(state.iterations());
}
BENCHMARK(BM_SendMessage);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  return iron::bench::RunWithRatios(
      argc, argv,
      {{"BM_UpdateWalk_Engine", "BM_UpdateWalk_PackedArray", 2.0,
        "Update on 10,000 scripts / packed array"},
       {"BM_FindGameObjectsWithTag<20000>", "BM_FindGameObjectsWithTag_PrebuiltVector", 1.2,
        "tag search in 20,000 objects / prebuilt vector of 200"},
       {"BM_FindGameObjectsWithTag<20000>", "BM_FindGameObjectsWithTag<200>", 1.1,
        "tag search in 20,000 objects / in 200 objects"},
       {"BM_SendMessage", "", 30.0, "SendMessage to five scripts, one answering (ns)"}});
}
