// The animation step of a crowded level: 1,000 animators on a five-state controller with two
// events per state, cycling through their states by exit times, blends and a trigger, with
// every event delivered by name to a script. The step must stay within 1 ms per frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "bench/support/RatioReporter.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Script.h"

namespace iron {
namespace {

constexpr int kAnimators = 1000;

std::uint64_t eventsDelivered = 0;
std::uint64_t statesEntered = 0;

class Footsteps : public Script {
 public:
  void LeftFoot() { ++eventsDelivered; }
  void RightFoot() { ++eventsDelivered; }
  void Strike(int damage) { eventsDelivered += static_cast<std::uint64_t>(damage > 0); }
  const MethodTable& Methods() const override {
    static const MethodTable table{{Method<&Footsteps::LeftFoot>("LeftFoot"),
                                    Method<&Footsteps::RightFoot>("RightFoot"),
                                    Method<&Footsteps::Strike>("Strike")}};
    return table;
  }
};

// Another script on the object, without by-name methods, as most objects have.
class Brain : public Script {};

class CountEntries : public StateMachineBehaviour {
 public:
  void OnStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++statesEntered; }
};

std::shared_ptr<const AnimatorController> FiveStates() {
  using P = AnimatorController::Parameter;
  using C = AnimatorController::Condition;
  const auto feet = [](float a, float b) {
    return std::vector<AnimatorController::Event>{{a, "LeftFoot"}, {b, "RightFoot"}};
  };
  return AnimatorController::Create({
      .name = "Crowd",
      .parameters = {P::Bool("Moving", true), P::Float("Speed", 1), P::Int("Variant"),
                     P::Trigger("Attack")},
      .states = {{.name = "Idle", .length = 1.0f, .events = feet(0.25f, 0.75f)},
                 {.name = "Walk", .length = 0.8f, .events = feet(0.3f, 0.8f)},
                 {.name = "Run", .length = 0.6f, .events = feet(0.2f, 0.7f)},
                 {.name = "Attack",
                  .length = 0.5f,
                  .loop = false,
                  .events = {{0.4f, "Strike", 10}, {0.9f, "RightFoot"}},
                  .behaviours = {MakeStateBehaviour<CountEntries>()}},
                 {.name = "Hit", .length = 0.4f, .loop = false, .events = feet(0.1f, 0.6f)}},
      .transitions =
          {{.from = AnimatorController::kAnyState,
            .to = "Attack",
            .conditions = {C::If("Attack")},
            .duration = 0.05f},
           {.from = "Idle", .to = "Walk", .conditions = {C::If("Moving")}, .exitTime = 1.0f},
           {.from = "Walk",
            .to = "Run",
            .conditions = {C::Greater("Speed", 0.5f)},
            .exitTime = 0.9f,
            .duration = 0.1f},
           {.from = "Run",
            .to = "Attack",
            .conditions = {C::Equals("Variant", 0)},
            .exitTime = 0.5f,
            .duration = 0.05f},
           {.from = "Attack", .to = "Hit", .exitTime = 1.0f},
           {.from = "Hit", .to = "Idle", .exitTime = 1.0f, .duration = 0.1f}},
  });
}

struct Crowd {
  Engine engine;
  AnimatorSystem* system = nullptr;

  Crowd() {
    Scene& scene = engine.ActiveScene();
    auto controller = FiveStates();
    for (int i = 0; i < kAnimators; ++i) {
      GameObject* go = scene.CreateGameObject("robot");
      go->AddComponent<Brain>();
      go->AddComponent<Footsteps>();
      auto* animator = go->AddComponent<Animator>();
      animator->SetController(controller);
      animator->speed = 0.8f + 0.4f * static_cast<float>(i % 97) / 97.0f;  // out of step
    }
    engine.Frame(0.02f);  // every animator has entered its first state
    system = scene.FindSystem<AnimatorSystem>();
  }
};

// The step alone, at the frame time of the last frame (0.02 s of game time per step).
void BM_AnimatorStep_1000(benchmark::State& state) {
  Crowd crowd;
  eventsDelivered = 0;
  statesEntered = 0;
  const std::uint64_t hashesBefore = Name::RuntimeHashCount();
  for (auto _ : state) crowd.system->AnimationStep();
  const auto frames = static_cast<double>(state.iterations());
  state.counters["events_per_frame"] = static_cast<double>(eventsDelivered) / frames;
  state.counters["entries_per_frame"] = static_cast<double>(statesEntered) / frames;
  state.counters["string_hashes_per_frame"] =
      static_cast<double>(Name::RuntimeHashCount() - hashesBefore) / frames;
}
BENCHMARK(BM_AnimatorStep_1000)->Unit(benchmark::kMicrosecond);

// Whole frames of the same crowd while game code tells a tenth of it to attack every frame
// (more one-shots and blends, fewer footsteps than the step above).
void BM_FrameWith1000Animators(benchmark::State& state) {
  Crowd crowd;
  std::vector<Animator*> animators;
  for (GameObject* go : crowd.engine.ActiveScene().GetRootGameObjects()) {
    animators.push_back(go->GetComponent<Animator>());
  }
  std::size_t next = 0;
  for (auto _ : state) {
    for (int i = 0; i < kAnimators / 10; ++i) {
      animators[next]->SetTrigger("Attack");
      next = (next + 7) % animators.size();
    }
    crowd.engine.Frame(0.02f);
  }
}
BENCHMARK(BM_FrameWith1000Animators)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  return iron::bench::RunWithRatios(
      argc, argv,
      {{"BM_AnimatorStep_1000", "", 1000.0,
        "animation step of 1,000 animators, 5 states, 2 events (us)"}});
}
