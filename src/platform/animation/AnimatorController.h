// AnimatorController: the state machine an animator runs (parameters, states with their clip
// timing, events and behaviours, transitions), written by a scene builder as data, checked and
// resolved to indices once, then shared read-only by every animator that plays it.
//
//   using P = AnimatorController::Parameter;
//   using C = AnimatorController::Condition;
//   auto robot = AnimatorController::Create({
//       .name = "Robot",
//       .parameters = {P::Bool("Walk"), P::Trigger("Attack")},
//       .states = {{.name = "Idle"},
//                  {.name = "Walk", .length = 0.8f, .events = {{0.5f, "RightFoot"}}},
//                  {.name = "Attack", .length = 0.6f, .loop = false}},
//       .transitions = {{.from = "Idle", .to = "Walk", .conditions = {C::If("Walk")}},
//                       {.from = "Walk", .to = "Idle", .conditions = {C::IfNot("Walk")}},
//                       {.from = AnimatorController::kAnyState, .to = "Attack",
//                        .conditions = {C::If("Attack")}, .duration = 0.1f},
//                       {.from = "Attack", .to = "Idle", .exitTime = 1.0f}}});
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/animation/StateMachineBehaviour.h"
#include "platform/core/Message.h"
#include "platform/core/Name.h"

namespace iron {

enum class AnimatorControllerParameterType { Float, Int, Bool, Trigger };
enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

class AnimatorController {
 public:
  // ---- what a builder writes ----

  struct Parameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;

    static Parameter Float(std::string name, float value = 0);
    static Parameter Int(std::string name, int value = 0);
    static Parameter Bool(std::string name, bool value = false);
    static Parameter Trigger(std::string name);
  };

  // If / IfNot test a bool (If also a trigger); Greater / Less a float or an int; Equals /
  // NotEqual an int.
  struct Condition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;

    static Condition If(std::string parameter);
    static Condition IfNot(std::string parameter);
    static Condition Greater(std::string parameter, float threshold);
    static Condition Less(std::string parameter, float threshold);
    static Condition Equals(std::string parameter, int value);
    static Condition NotEqual(std::string parameter, int value);
  };

  // Calls `function` by name on the scripts of the animator's object when the state's time
  // passes `time` (normalised: 0 the start of a pass, 1 its end).
  struct Event {
    float time = 0;
    std::string function;
    MessageArg argument{};
  };

  struct State {
    std::string name;
    float length = 1;  // seconds of one pass at speed 1
    bool loop = true;
    float speed = 1;
    std::vector<Event> events{};
    std::vector<StateBehaviourFactory> behaviours{};
  };

  struct Transition {
    std::string from;  // a state name, or kAnyState
    std::string to;
    std::vector<Condition> conditions{};
    // Normalised time of the source state from which the transition may be taken. Below 1 on
    // a looping state it is offered once per pass; otherwise from that time on.
    std::optional<float> exitTime{};
    float duration = 0;  // seconds of blending, during which both states play
    // Only for transitions from any state: whether they may restart the state already playing.
    bool canTransitionToSelf = false;
  };

  struct Definition {
    std::string name;
    std::vector<Parameter> parameters{};
    std::vector<State> states{};
    std::vector<Transition> transitions{};
    std::string defaultState{};  // empty: the first state
    bool ikPass = false;         // call OnAnimatorIK(0) on the object's scripts every step
  };

  static constexpr const char kAnyState[] = "Any State";

  // Checks the definition: a bad entry is logged and left out, the rest still works.
  static std::shared_ptr<const AnimatorController> Create(Definition definition);

  // ---- what the animator reads ----

  struct ParameterData {
    Name name;
    AnimatorControllerParameterType type;
    float defaultFloat;
    int defaultInt;
    bool defaultBool;
  };
  struct ConditionData {
    AnimatorConditionMode mode;
    int parameter;
    float threshold;
  };
  struct EventData {
    float time;
    Name function;
    MessageArg argument;
  };
  struct StateData {
    Name name;
    float length;
    bool loop;
    float speed;
    std::vector<EventData> events;  // by time
    std::vector<StateBehaviourFactory> behaviours;
    std::vector<int> transitions;  // indices into Transitions(), in definition order
  };
  struct TransitionData {
    int from;  // -1: any state
    int to;
    std::vector<ConditionData> conditions;
    bool hasExitTime;
    float exitTime;
    float duration;
    bool canTransitionToSelf;
    std::vector<int> triggers;  // trigger parameters the transition consumes when taken
  };

  const std::string& name() const { return name_; }
  const std::vector<ParameterData>& Parameters() const { return parameters_; }
  const std::vector<StateData>& States() const { return states_; }
  const std::vector<TransitionData>& Transitions() const { return transitions_; }
  const std::vector<int>& AnyStateTransitions() const { return anyState_; }
  int DefaultState() const { return defaultState_; }  // -1 when there are no states
  bool IKPass() const { return ikPass_; }

  int ParameterIndex(Name parameter) const;  // -1 when unknown
  int StateIndex(Name state) const;          // -1 when unknown

  // True the first time a (misspelt) name of that kind is reported for this controller, so a
  // name used every frame by every animator sharing the controller is logged once.
  enum class Lookup { Parameter, State };
  bool FirstReportOf(Name name, Lookup kind) const;

 private:
  AnimatorController() = default;
  void AddParameters(std::vector<Parameter>& parameters);
  void AddStates(std::vector<State>& states);
  void AddTransitions(const std::vector<Transition>& transitions);
  bool Resolve(const Transition& in, TransitionData& out) const;
  bool ResolveCondition(const Condition& in, ConditionData& out) const;
  int StateIndexOf(std::string_view name) const;
  int ParameterIndexOf(std::string_view name) const;
  void LogBad(std::string_view what) const;

  std::string name_;
  std::vector<ParameterData> parameters_;
  std::vector<StateData> states_;
  std::vector<TransitionData> transitions_;
  std::vector<int> anyState_;
  int defaultState_ = -1;
  bool ikPass_ = false;
  mutable std::vector<std::pair<std::uint64_t, Lookup>> reported_;
};

}  // namespace iron
