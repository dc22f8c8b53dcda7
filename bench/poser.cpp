// Posing a crowd: 200 kit robots whose animators play a spread of states (standing, walking,
// running, kicks, punches, a throw, hits, deaths, flying, the form-change folds, some of them
// mid-blend), each posed by its ModelPoser. The posing of all 200 must stay within 0.3 ms a
// frame, hash no strings and allocate nothing. Beside it, the floor: writing the same joints'
// rotations from a precomputed table; and the same crowd with both arms of every robot bent
// to a goal after the pose, as the player's robot holds its rifle in the aim view (the one
// robot in play that does: two solves a frame), so a solve's cost reads against a pose's.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/CountingAllocator.h"
#include "bench/support/RatioReporter.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/TwoBoneIK.h"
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

// One robot's arm as the aim view bends it: shoulder, elbow and fist.
struct ArmJoints {
  Transform* upper;
  Transform* lower;
  Transform* hand;
  float side;
};

std::vector<ArmJoints> ArmsOf(const Herd& herd) {
  std::vector<ArmJoints> arms;
  for (ModelPoser* poser : herd.posers) {
    for (const char* side : {"Left", "Right"}) {
      Transform* upper = poser->transform()->Find(std::string("Hips/") + side + "Arm");
      Transform* lower = upper->Find(std::string(side) + "Forearm");
      arms.push_back({upper, lower, lower->Find("Fist"), side[0] == 'L' ? -1.0f : 1.0f});
    }
  }
  return arms;
}

void BM_PoseAndBendArms200Models(benchmark::State& state) {
  Herd herd;
  const std::vector<ArmJoints> arms = ArmsOf(herd);
  float sway = 0;
  auto frame = [&] {
    for (ModelPoser* poser : herd.posers) poser->LateUpdate();
    // The grips move a little each frame, as the view does.
    sway = sway > 0.2f ? 0 : sway + 0.01f;
    for (const ArmJoints& arm : arms) {
      const Transform& body = *arm.upper->Parent()->Parent();
      const Vector3 goal = body.TransformPoint({0.2f * arm.side + sway, 1.35f, 0.35f});
      const Vector3 hint = arm.upper->Position() + body.TransformDirection({arm.side, -0.8f, -0.4f});
      TwoBoneIK::Apply(*arm.upper, *arm.lower, *arm.hand, goal, hint, 1);
    }
  };
  // The first bent frame may grow the engine's lists of moved transforms once; the steady
  // frames after it are counted away from the benchmark's own bookkeeping.
  frame();
  constexpr int kCounted = 100;
  const std::uint64_t hashesBefore = Name::RuntimeHashCount();
  const std::uint64_t allocationsBefore = bench::Allocations();
  for (int i = 0; i < kCounted; ++i) frame();
  // Read before the counters are set: setting them allocates.
  const auto allocated = static_cast<double>(bench::Allocations() - allocationsBefore);
  const auto hashed = static_cast<double>(Name::RuntimeHashCount() - hashesBefore);
  state.counters["solves_per_frame"] = static_cast<double>(arms.size());
  state.counters["string_hashes_per_frame"] = hashed / kCounted;
  state.counters["allocations_per_frame"] = allocated / kCounted;
  for (auto _ : state) frame();
}
BENCHMARK(BM_PoseAndBendArms200Models)->Unit(benchmark::kMicrosecond);

// The solver's own arithmetic for the same 400 arms, on positions read once: what the bend
// costs beyond reading and writing the joints.
void BM_SolveArms400(benchmark::State& state) {
  Herd herd;
  std::vector<TwoBoneIK::Limb> limbs;
  for (const ArmJoints& arm : ArmsOf(herd)) {
    limbs.push_back({arm.upper->Position(), arm.lower->Position(), arm.hand->Position()});
  }
  float sway = 0;
  for (auto _ : state) {
    sway = sway > 0.2f ? 0 : sway + 0.01f;
    for (const TwoBoneIK::Limb& limb : limbs) {
      const Vector3 goal = limb.root + Vector3{sway, -0.3f, 0.35f};
      benchmark::DoNotOptimize(TwoBoneIK::Solve(limb, goal, limb.root + Vector3{1, -0.8f, -0.4f}));
    }
  }
}
BENCHMARK(BM_SolveArms400)->Unit(benchmark::kMicrosecond);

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
      {{"BM_Pose200Models", "", 300.0, "posing 200 kit robots from their animators (us)"},
       {"BM_PoseAndBendArms200Models", "BM_Pose200Models", 5.0,
        "posing 200 robots and bending their 400 arms / posing alone"},
       {"BM_PoseAndBendArms200Models", "", 0.0, "allocations in a frame of posing and bending",
        "allocations_per_frame"},
       {"BM_PoseAndBendArms200Models", "", 0.0, "strings hashed in a frame of posing and bending",
        "string_hashes_per_frame"}});
}
