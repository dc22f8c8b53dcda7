// A small fighter rig for the animator tests: idle, walk and attack states driven by a bool
// and a trigger, a script that answers animation events, and a state behaviour that writes
// down what it is told.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorSystem.h"
#include "platform/core/Scene.h"
#include "support/EngineFixture.h"
#include "platform/core/Script.h"

namespace iron::animtest {

// What happened, in order: "<who>.<what> <detail>".
inline std::vector<std::string> journal;

inline std::size_t Entries(std::string_view entry) {
  return static_cast<std::size_t>(std::count(journal.begin(), journal.end(), entry));
}

class EventReceiver : public Script {
 public:
  std::string label = "r";
  void Footstep() { journal.push_back(label + ".Footstep"); }
  void Hit(float amount) { journal.push_back(label + ".Hit " + std::to_string(int(amount))); }
  const MethodTable& Methods() const override {
    static const MethodTable table{
        {Method<&EventReceiver::Footstep>("Footstep"), Method<&EventReceiver::Hit>("Hit")},
        &Script::Methods()};
    return table;
  }
};

class StateRecorder : public StateMachineBehaviour {
 public:
  std::string label = "b";
  void Awake(Animator& animator) override {
    journal.push_back(label + ".Awake " + animator.gameObject()->name);
  }
  void OnStateEnter(Animator& animator, const AnimatorStateInfo& info, int layer) override {
    journal.push_back(label + ".Enter " + info.name.str() + " " + animator.gameObject()->name +
                      " " + std::to_string(layer));
  }
  void OnStateExit(Animator& animator, const AnimatorStateInfo& info, int layer) override {
    journal.push_back(label + ".Exit " + info.name.str() + " " + animator.gameObject()->name + " " +
                      std::to_string(layer));
  }
};

using P = AnimatorController::Parameter;
using C = AnimatorController::Condition;

// Idle (1 s, loop) <-> Walk (0.5 s, loop, "Footstep" at 0.5) on bool "Walk"; any state ->
// Attack (0.4 s, once, "Hit" 7 at 0.5) on trigger "Attack"; Attack -> Idle at its end.
inline AnimatorController::Definition FighterDefinition() {
  StateRecorder attack;
  attack.label = "attack";
  StateRecorder walk;
  walk.label = "walk";
  return {
      .name = "Fighter",
      .parameters = {P::Bool("Walk"), P::Trigger("Attack"), P::Float("Speed"),
                     P::Int("Variant", 2)},
      .states = {{.name = "Idle", .length = 1.0f},
                 {.name = "Walk",
                  .length = 0.5f,
                  .events = {{0.5f, "Footstep"}},
                  .behaviours = {MakeStateBehaviour(walk)}},
                 {.name = "Attack",
                  .length = 0.4f,
                  .loop = false,
                  .events = {{0.5f, "Hit", 7}},
                  .behaviours = {MakeStateBehaviour(attack)}}},
      .transitions = {{.from = "Idle", .to = "Walk", .conditions = {C::If("Walk")}},
                      {.from = "Walk", .to = "Idle", .conditions = {C::IfNot("Walk")}},
                      {.from = AnimatorController::kAnyState,
                       .to = "Attack",
                       .conditions = {C::If("Attack")}},
                      {.from = "Attack", .to = "Idle", .exitTime = 1.0f}},
  };
}

class AnimatorTest : public testing::EngineTest {
 protected:
  AnimatorTest() { journal.clear(); }
  ~AnimatorTest() override { journal.clear(); }

  // An active object with an event receiver and an animator playing `controller`.
  Animator* Spawn(std::shared_ptr<const AnimatorController> controller,
                  const std::string& name = "fighter") {
    GameObject* go = scene().CreateGameObject(name);
    go->AddComponent<EventReceiver>();
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(std::move(controller));
    return animator;
  }
  Animator* SpawnFighter(const std::string& name = "fighter") {
    return Spawn(AnimatorController::Create(FighterDefinition()), name);
  }
  static std::string StateOf(const Animator& animator) {
    return animator.GetCurrentAnimatorStateInfo(0).name.str();
  }
};

}  // namespace iron::animtest
