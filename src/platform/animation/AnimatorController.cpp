/*
 * Turns a hand-written definition into a checked, index-based controller that animators can share
 * read-only. Create copies parameters, then states, then transitions into internal tables, and
 * names become positions in those tables, with -1 for not found. A bad entry is logged and then
 * repaired or left out, so one mistake does not stop the rest from being built. Lookups by text
 * serve the build, while lookups by Name serve callers afterwards. The indexes stay valid because
 * the tables only grow during the build and are not reordered.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "platform/services/Debug.h"

namespace iron {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// ---- builder shorthands ----

AnimatorController::Parameter AnimatorController::Parameter::Float(std::string name, float value) {
  return {std::move(name), Type::Float, value, 0, false};
}
AnimatorController::Parameter AnimatorController::Parameter::Int(std::string name, int value) {
  return {std::move(name), Type::Int, 0, value, false};
}
AnimatorController::Parameter AnimatorController::Parameter::Bool(std::string name, bool value) {
  return {std::move(name), Type::Bool, 0, 0, value};
}
AnimatorController::Parameter AnimatorController::Parameter::Trigger(std::string name) {
  // A trigger has no default to choose: it starts unset.
  return {std::move(name), Type::Trigger, 0, 0, false};
}

AnimatorController::Condition AnimatorController::Condition::If(std::string parameter) {
  // If and IfNot test no number, but the threshold still has to be finite, because
  // ResolveCondition checks it for every mode.
  return {Mode::If, std::move(parameter), 0};
}
AnimatorController::Condition AnimatorController::Condition::IfNot(std::string parameter) {
  return {Mode::IfNot, std::move(parameter), 0};
}
AnimatorController::Condition AnimatorController::Condition::Greater(std::string parameter,
                                                                     float threshold) {
  return {Mode::Greater, std::move(parameter), threshold};
}
AnimatorController::Condition AnimatorController::Condition::Less(std::string parameter,
                                                                  float threshold) {
  return {Mode::Less, std::move(parameter), threshold};
}
AnimatorController::Condition AnimatorController::Condition::Equals(std::string parameter,
                                                                    int value) {
  // Every mode shares the one float threshold, so the whole number is stored converted: 3 becomes
  // 3.0f.
  return {Mode::Equals, std::move(parameter), static_cast<float>(value)};
}
AnimatorController::Condition AnimatorController::Condition::NotEqual(std::string parameter,
                                                                      int value) {
  return {Mode::NotEqual, std::move(parameter), static_cast<float>(value)};
}

// ---- checking and resolving ----

std::shared_ptr<const AnimatorController> AnimatorController::Create(Definition definition) {
  // Filled through a non-const pointer; returning it converts it to a pointer to const, so callers
  // get a finished table.
  std::shared_ptr<AnimatorController> controller(new AnimatorController());
  // Set before anything is checked, because LogBad puts this name in each message.
  controller->name_ = std::move(definition.name);
  controller->ikPass_ = definition.ikPass;
  // The order matters: transitions resolve their names against the parameters and states already
  // stored, so adding them earlier would reject them all.
  controller->AddParameters(definition.parameters);
  controller->AddStates(definition.states);
  controller->AddTransitions(definition.transitions);
  if (controller->states_.empty()) {
    controller->LogBad("has no states; its animators play nothing");
    return controller;
  }
  // Index 0 is the first state that was kept, not necessarily the first one defined: if the first
  // has no name, the second takes its place. An empty or unknown default name also ends up here.
  controller->defaultState_ = 0;
  if (!definition.defaultState.empty()) {
    const int index = controller->StateIndexOf(definition.defaultState);
    if (index >= 0) {
      controller->defaultState_ = index;
    } else {
      controller->LogBad("default state '" + definition.defaultState + "' does not exist; '" +
                         controller->states_[0].name.str() + "' is used");
    }
  }
  return controller;
}

void AnimatorController::LogBad(std::string_view what) const {
  Debug::LogError("Animator controller '" + name_ + "': " + std::string(what));
}

void AnimatorController::AddParameters(std::vector<Parameter>& parameters) {
  for (Parameter& p : parameters) {
    if (p.name.empty()) {
      LogBad("a parameter without a name is left out");
      continue;
    }
    // Only kept parameters are searched, so the first valid definition wins even when the later
    // one has another type.
    if (ParameterIndexOf(p.name) >= 0) {
      LogBad("parameter '" + p.name + "' is defined twice; the first one is kept");
      continue;
    }
    if (!std::isfinite(p.defaultFloat)) {
      LogBad("parameter '" + p.name + "' has a default that is not a number; 0 is used");
      p.defaultFloat = 0;
    }
    parameters_.push_back({Name(p.name), p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
  }
}

void AnimatorController::AddStates(std::vector<State>& states) {
  for (State& s : states) {
    if (s.name.empty()) {
      LogBad("a state without a name is left out");
      continue;
    }
    if (StateIndexOf(s.name) >= 0) {
      LogBad("state '" + s.name + "' is defined twice; the first one is kept");
      continue;
    }
    // The length must be above 0, which rules out a division by zero when seconds are turned into
    // normalised time. Speed, checked next, only has to be finite, so 0 and negative values pass.
    if (!std::isfinite(s.length) || s.length <= 0) {
      LogBad("state '" + s.name + "' needs a clip length above 0; 1 s is used");
      s.length = 1;
    }
    if (!std::isfinite(s.speed)) {
      LogBad("state '" + s.name + "' has a speed that is not a number; 1 is used");
      s.speed = 1;
    }
    StateData data{Name(s.name), s.length, s.loop, s.speed, {}, {}, {}};
    for (Event& e : s.events) {
      if (!std::isfinite(e.time) || e.function.empty()) {
        LogBad("an event of state '" + s.name + "' needs a time and a method name; left out");
        continue;
      }
      if (e.time < 0 || e.time > 1) {
        LogBad("event " + e.function + " of state '" + s.name +
               "' lies outside the clip (0 to 1); it is moved to the nearest end");
        // Event times are fractions of the clip, so 1.2 becomes 1 and -0.5 becomes 0.
        e.time = std::clamp(e.time, 0.0f, 1.0f);
      }
      data.events.push_back({e.time, Name(e.function), std::move(e.argument)});
    }
    // Sorted after clamping, so that moved events are placed by their final time. The sort is
    // stable: events at 1.2 and 1.0, defined in that order, both end at 1 and keep that order.
    std::stable_sort(data.events.begin(), data.events.end(),
                     [](const EventData& a, const EventData& b) { return a.time < b.time; });
    for (StateBehaviourFactory& factory : s.behaviours) {
      if (!factory) {
        LogBad("state '" + s.name + "' has an empty behaviour factory; left out");
        continue;
      }
      // The factory is stored and not called here, which lets each animator make behaviour
      // instances of its own.
      data.behaviours.push_back(std::move(factory));
    }
    states_.push_back(std::move(data));
  }
}

void AnimatorController::AddTransitions(const std::vector<Transition>& transitions) {
  for (const Transition& t : transitions) {
    TransitionData data;
    if (!Resolve(t, data)) continue;
    const int index = static_cast<int>(transitions_.size());
    transitions_.push_back(std::move(data));
    // A transition is stored once and listed by index, either under any state or under the state
    // it leaves. Both lists keep the order of definition.
    if (transitions_.back().from < 0) {
      anyState_.push_back(index);
    } else {
      states_[static_cast<std::size_t>(transitions_.back().from)].transitions.push_back(index);
    }
  }
}

// On false, `out` may be partly filled and has to be thrown away, as AddTransitions does.
bool AnimatorController::Resolve(const Transition& in, TransitionData& out) const {
  const std::string label = "transition " + in.from + " -> " + in.to;
  const bool fromAny = in.from == kAnyState;
  out.from = fromAny ? -1 : StateIndexOf(in.from);
  out.to = StateIndexOf(in.to);
  // -1 in `from` means both any state and not found, so fromAny has to tell them apart. The target
  // has no such special case and must exist.
  if ((!fromAny && out.from < 0) || out.to < 0) {
    LogBad(label + " names a state that does not exist; left out");
    return false;
  }
  // With nothing to wait for, such a transition would be due at once.
  if (in.conditions.empty() && !in.exitTime) {
    LogBad(label + " has neither a condition nor an exit time; left out");
    return false;
  }
  out.hasExitTime = in.exitTime.has_value();
  // Without an exit time this holds 0, which passes the check below; hasExitTime tells that apart
  // from a real exit time of 0.
  out.exitTime = in.exitTime.value_or(0.0f);
  if (!std::isfinite(out.exitTime) || out.exitTime < 0) {
    LogBad(label + " has an exit time below 0 or not a number; left out");
    return false;
  }
  out.duration = in.duration;
  if (!std::isfinite(out.duration) || out.duration < 0) {
    LogBad(label + " has a duration below 0 or not a number; 0 is used");
    out.duration = 0;
  }
  out.canTransitionToSelf = in.canTransitionToSelf;
  for (const Condition& c : in.conditions) {
    ConditionData condition{};
    if (!ResolveCondition(c, condition)) {
      // The whole transition goes, since dropping only the condition would let it be taken more
      // easily than defined.
      LogBad(label + ": condition on '" + c.parameter +
             "' names no parameter of a type it can test; transition left out");
      return false;
    }
    out.conditions.push_back(condition);
    const bool isTrigger =
        parameters_[static_cast<std::size_t>(condition.parameter)].type == Type::Trigger;
    // Each trigger is listed once, even if two conditions test it; both conditions are still kept.
    if (isTrigger && std::find(out.triggers.begin(), out.triggers.end(), condition.parameter) ==
                         out.triggers.end()) {
      out.triggers.push_back(condition.parameter);
    }
  }
  return true;
}

bool AnimatorController::ResolveCondition(const Condition& in, ConditionData& out) const {
  out = {in.mode, ParameterIndexOf(in.parameter), in.threshold};
  // Has to come before the type lookup, which would otherwise index the table with -1.
  if (out.parameter < 0 || !std::isfinite(in.threshold)) return false;
  const Type type = parameters_[static_cast<std::size_t>(out.parameter)].type;
  // The parameter's type decides which tests make sense: a trigger can only be tested with If, and
  // equality is for Int alone, so Equals on a Float is refused.
  switch (in.mode) {
    case Mode::If: return type == Type::Bool || type == Type::Trigger;
    case Mode::IfNot: return type == Type::Bool;
    case Mode::Greater:
    case Mode::Less: return type == Type::Float || type == Type::Int;
    case Mode::Equals:
    case Mode::NotEqual: return type == Type::Int;
  }
  // Reached only by a mode value outside the cases above; its transition is then left out.
  return false;
}

int AnimatorController::StateIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name.text() == name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::ParameterIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name.text() == name) return static_cast<int>(i);
  }
  return -1;
}

// ---- lookups in the frame: integer compares only ----

int AnimatorController::ParameterIndex(Name parameter) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name == parameter) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::StateIndex(Name state) const {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name == state) return static_cast<int>(i);
  }
  return -1;
}

// True only the first time a name and kind come together, so a caller can log a bad lookup once
// instead of every frame. The same name under another kind counts separately. The list belongs to
// the controller, so animators sharing it also share what has been reported.
bool AnimatorController::FirstReportOf(Name name, Lookup kind) const {
  const std::pair key{name.id(), kind};
  if (std::find(reported_.begin(), reported_.end(), key) != reported_.end()) return false;
  reported_.push_back(key);
  return true;
}

}  // namespace iron
