// Posing a crowd: 200 kit robots whose animators play a spread of states (standing, walking,
// running, kicks, punches, a throw, hits, deaths, flying, the form-change folds, some of them
// mid-blend), each posed by its ModelPoser. The posing of all 200 must stay within 0.3 ms a
// frame, hash no strings and allocate nothing. Beside it, the floor: writing the same joints'
// rotations from a precomputed table.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "bench/support/RatioReporter.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "scenes/kit/ModelKit.h"
#include "scenes/kit/ModelPoser.h"

namespace iron {
namespace {

constexpr int kModels = 200;

const char* const kStates[] = {"Grounded",    "SmallKick", "MediumKick", "BigKick",    "Punch",
                               "MediumPunch", "BigPunch",  "FireBall",   "SuperPunch", "Hit",
                               "Dead",        "Fly",       "Airborne",   "Forward",    "Backwards"};

std::shared_ptr<const AnimatorController> Everything() {
  using P = AnimatorController::Parameter;
  AnimatorController::Definition d{.name = "Crowd", .parameters = {P::Float("Forward")}};
  for (const char* name : kStates) {
    d.states.push_back({.name = name, .length = 0.9f, .loop = true});
  }
  return AnimatorController::Create(std::move(d));
}

struct Herd {
  Engine engine;
  std::vector<ModelPoser*> posers;

  Herd() {
    Scene& scene = engine.ActiveScene();
    auto controller = Everything();
    for (int i = 0; i < kModels; ++i) {
      const float x = static_cast<float>(i % 20) * 3, z = static_cast<float>(i / 20) * 3;
      GameObject* robot = ModelKit::Robot(scene, {.position = {x, 0, z}});
      auto* animator = robot->AddComponent<Animator>();
      animator->SetController(controller);
      animator->SetFloat("Forward", static_cast<float>(i % 5) / 4);
      posers.push_back(robot->AddComponent<ModelPoser>());
    }
    engine.Frame(0.02f);
    // Spread the states, and leave every third model blending into its state.
    const int count = static_cast<int>(std::size(kStates));
    for (int i = 0; i < kModels; ++i) {
      auto* animator = posers[i]->GetComponent<Animator>();
      animator->Play(Name::Intern(kStates[i % count]));
    }
    engine.Frame(0.02f);
    engine.Frame(0.3f);
  }
};

void BM_Pose200Models(benchmark::State& state) {
  Herd herd;
  const std::uint64_t hashesBefore = Name::RuntimeHashCount();
  const std::uint64_t allocationsBefore = bench::Allocations();
  for (auto _ : state) {
    for (ModelPoser* poser : herd.posers) poser->LateUpdate();
  }
  const auto frames = static_cast<double>(state.iterations());
  state.counters["string_hashes_per_frame"] =
      static_cast<double>(Name::RuntimeHashCount() - hashesBefore) / frames;
  state.counters["allocations_per_frame"] =
      static_cast<double>(bench::Allocations() - allocationsBefore) / frames;
}
BENCHMARK(BM_Pose200Models)->Unit(benchmark::kMicrosecond);

// The floor: the same joints given rotations already worked out.
void BM_WriteJointRotations200(benchmark::State& state) {
  Herd herd;
  std::vector<Transform*> joints;
  std::vector<Quaternion> rotations;
  const char* const names[] = {"Hips",         "Head",    "LeftArm",  "RightArm", "LeftForearm",
                               "RightForearm", "LeftLeg", "RightLeg", "LeftShin", "RightShin"};
  for (ModelPoser* poser : herd.posers) {
    Transform* hips = poser->transform()->Find("Hips");
    joints.push_back(hips);
    for (const char* name : names) {
      Transform* t = hips->Find(name);
      if (t == nullptr) {
        for (Transform* limb : hips->Children()) {
          if ((t = limb->Find(name)) != nullptr) break;
        }
      }
      if (t != nullptr) joints.push_back(t);
    }
  }
  for (Transform* t : joints)
    rotations.push_back(Quaternion::Euler(10, 20, 5) * t->LocalRotation());
  for (auto _ : state) {
    for (std::size_t i = 0; i < joints.size(); ++i) joints[i]->SetLocalRotation(rotations[i]);
    benchmark::ClobberMemory();
  }
  state.counters["joints"] = static_cast<double>(joints.size());
}
BENCHMARK(BM_WriteJointRotations200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  return iron::bench::RunWithRatios(
      argc, argv,
      {{"BM_Pose200Models", "", 300.0, "posing 200 kit robots from their animators (us)"}});
}
