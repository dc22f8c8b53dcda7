/*
 * Plays a controller's state machine for one object. Each Step applies a waiting Play request,
 * advances the current state or a blend of two, fires the clip events passed on the way, looks for
 * a due transition and ends with the IK pass. Playback lives in run_, while parameters_ matches
 * the controller's parameter list index for index. Events and state behaviours run game code that
 * may disable the animator or swap its controller, so the methods that call them return false once
 * StillPlaying fails, and the rest of the step is skipped.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/animation/AnimatorSystem.h"
#include "platform/core/CallinGuard.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Script.h"
#include "platform/math/Mathf.h"
#include "platform/services/Debug.h"

namespace iron {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;
using Report = AnimatorController::Lookup;

namespace {

// A large frame step on a very short looping clip passes it many times; past this the
// remaining passes' events are dropped rather than stalling the frame.
constexpr long kMaxEventPasses = 1000;

const char* TypeName(Type type) {
  switch (type) {
    case Type::Float: return "float";
    case Type::Int: return "int";
    case Type::Bool: return "bool";
    case Type::Trigger: return "trigger";
  }
  return "?";
}

// Within one pass of the clip, for posing.
float PhaseOf(double time, bool loop) {
  if (!loop) return static_cast<float>(std::clamp(time, 0.0, 1.0));
  // Floor rounds down for negative times as well, so 2.25 gives 0.25 and -0.25 gives 0.75 when a
  // clip plays backwards.
  return static_cast<float>(time - std::floor(time));
}

}  // namespace

// ---- life ----

void Animator::Awake() { MakeBehaviours(); }

void Animator::OnEnable() { gameObject()->scene()->GetSystem<AnimatorSystem>().Add(*this); }

void Animator::OnDisable() {
  if (AnimatorSystem* system = gameObject()->scene()->FindSystem<AnimatorSystem>()) {
    system->Remove(*this);
  }
  // A deactivated object's animator starts again from its default state when it comes back;
  // switching only the component off pauses it.
  if (!gameObject()->ActiveInHierarchy()) StartOver();
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  // A behaviour may be replacing the controller from inside its own call-in.
  for (auto& list : run_.behaviours) {
    for (auto& b : list) run_.retired.push_back(std::move(b));
  }
  // MakeBehaviours does nothing while this list has entries, so it must be emptied before a new
  // set is made. If the animator hasn't awoken yet, Awake makes the set.
  run_.behaviours.clear();
  StartOver();
  if (HasAwoken()) MakeBehaviours();
}

// Resets playback and copies the parameter defaults, so slot i belongs to the controller's
// parameter i. The raised epoch makes StillPlaying false for a step in progress, which then stops
// instead of going on with old states. The behaviour objects are kept.
void Animator::StartOver() {
  parameters_.clear();
  if (controller_) {
    for (const auto& p : controller_->Parameters()) {
      parameters_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool, 0});
    }
  }
  run_.current = {};
  run_.next = {};
  run_.inTransition = false;
  run_.transitionElapsed = 0;
  run_.transitionDuration = 0;
  run_.entered = false;
  run_.pendingPlay = -1;
  ++run_.epoch;
  goals_ = {};
  lookAt_ = {};
}

// Makes the behaviours of all states before waking the first, so each Awake runs with the whole
// set made. Does nothing if a set already exists.
void Animator::MakeBehaviours() {
  if (!controller_ || !run_.behaviours.empty()) return;
  const auto& states = controller_->States();
  run_.behaviours.resize(states.size());
  for (std::size_t s = 0; s < states.size(); ++s) {
    for (const StateBehaviourFactory& factory : states[s].behaviours) {
      std::unique_ptr<StateMachineBehaviour> made;
      GuardCallin(*this, "a state behaviour factory", [&] { made = factory(); });
      if (made) run_.behaviours[s].push_back(std::move(made));
    }
  }
  // By index, and only while nothing replaced the controller from inside a call-in.
  const std::uint32_t epoch = run_.epoch;
  for (std::size_t s = 0; s < run_.behaviours.size() && run_.epoch == epoch; ++s) {
    for (std::size_t i = 0; i < run_.behaviours[s].size() && run_.epoch == epoch; ++i) {
      StateMachineBehaviour* behaviour = run_.behaviours[s][i].get();
      GuardCallin(*this, "StateMachineBehaviour.Awake", [&] { behaviour->Awake(*this); });
    }
  }
}

// ---- parameters ----

bool Animator::HasController(std::string_view use, Name name) const {
  if (controller_) return true;
  // Logged once per animator, however many calls are ignored.
  if (!run_.warnedNoController) {
    run_.warnedNoController = true;
    Debug::LogError("Animator on '" + this->name() + "' has no controller; " + std::string(use) +
                    " '" + name.str() + "' ignored");
  }
  return false;
}

// Turns a name into an index in parameters_, or -1, on which setters do nothing and getters return
// false or 0. The second type lets the bool methods work on triggers as well; the trigger methods
// don't accept bools. A wrong type is reported just like a missing name.
int Animator::ParameterSlot(Name parameter, Type type, Type alsoAccepted) const {
  if (!HasController("parameter", parameter)) return -1;
  const int index = controller_->ParameterIndex(parameter);
  if (index >= 0) {
    const Type found = controller_->Parameters()[static_cast<std::size_t>(index)].type;
    if (found == type || found == alsoAccepted) return index;
  }
  if (controller_->FirstReportOf(parameter, Report::Parameter)) {
    Debug::LogError("Animator on '" + name() + "': controller '" + controller_->name() +
                    "' has no " + TypeName(type) + " parameter '" + parameter.str() + "'");
  }
  return -1;
}

// A stored NaN would fail Greater and Less alike, since comparisons with it are false, so such
// values are turned away before they are kept.
bool Animator::Finite(float value, const char* what) const {
  if (std::isfinite(value)) return true;
  Debug::LogError("Animator on '" + name() + "': " + what + " is not a number; ignored");
  return false;
}

void Animator::SetBool(Name parameter, bool value) {
  const int i = ParameterSlot(parameter, Type::Bool, Type::Trigger);
  if (i >= 0) parameters_[static_cast<std::size_t>(i)].b = value;
}

bool Animator::GetBool(Name parameter) const {
  const int i = ParameterSlot(parameter, Type::Bool, Type::Trigger);
  return i >= 0 && parameters_[static_cast<std::size_t>(i)].b;
}

void Animator::SetInteger(Name parameter, int value) {
  const int i = ParameterSlot(parameter, Type::Int, Type::Int);
  if (i >= 0) parameters_[static_cast<std::size_t>(i)].i = value;
}

int Animator::GetInteger(Name parameter) const {
  const int i = ParameterSlot(parameter, Type::Int, Type::Int);
  return i >= 0 ? parameters_[static_cast<std::size_t>(i)].i : 0;
}

void Animator::SetFloat(Name parameter, float value) {
  const int i = ParameterSlot(parameter, Type::Float, Type::Float);
  if (i < 0 || !Finite(value, "a float parameter value")) return;
  ParameterValue& p = parameters_[static_cast<std::size_t>(i)];
  p.f = value;
  // A later damped call then starts from rest, not with speed left from an earlier one.
  p.velocity = 0;
}

void Animator::SetFloat(Name parameter, float value, float dampTime, float deltaTime) {
  const int i = ParameterSlot(parameter, Type::Float, Type::Float);
  if (i < 0 || !Finite(value, "a float parameter value") || !Finite(dampTime, "a damping time") ||
      !Finite(deltaTime, "a damping step")) {
    return;
  }
  ParameterValue& p = parameters_[static_cast<std::size_t>(i)];
  // Tested before the time step, so an undamped value is set even when deltaTime is 0. With
  // damping, a step of 0 leaves the value alone, and p.velocity carries the motion from call to
  // call.
  if (dampTime <= 0) {
    p.f = value;
    p.velocity = 0;
    return;
  }
  if (deltaTime <= 0) return;
  p.f = Mathf::SmoothDamp(p.f, value, p.velocity, dampTime, deltaTime);
}

float Animator::GetFloat(Name parameter) const {
  const int i = ParameterSlot(parameter, Type::Float, Type::Float);
  return i >= 0 ? parameters_[static_cast<std::size_t>(i)].f : 0.0f;
}

// The flag stays up until a transition that lists this trigger is taken or ResetTrigger clears it;
// setting it twice before then counts once.
void Animator::SetTrigger(Name parameter) {
  const int i = ParameterSlot(parameter, Type::Trigger, Type::Trigger);
  if (i >= 0) parameters_[static_cast<std::size_t>(i)].b = true;
}

void Animator::ResetTrigger(Name parameter) {
  const int i = ParameterSlot(parameter, Type::Trigger, Type::Trigger);
  if (i >= 0) parameters_[static_cast<std::size_t>(i)].b = false;
}

// ---- playing by name ----

void Animator::Play(Name state) {
  if (!HasController("playing", state)) return;
  const int index = controller_->StateIndex(state);
  if (index < 0) {
    if (controller_->FirstReportOf(state, Report::State)) {
      Debug::LogError("Animator on '" + name() + "': controller '" + controller_->name() +
                      "' has no state '" + state.str() + "'; the current state keeps playing");
    }
    return;
  }
  // Only noted here and carried out in the next Step, so of several calls before it the last known
  // state wins.
  run_.pendingPlay = index;
}

// While A blends into B, a request for B lets the blend go on, A drops B, and C leaves both.
// Outside a blend, asking for the current state doesn't restart it. The request is cleared before
// behaviours run, so a Play call from inside one is kept for the next step. Returns false when the
// step must stop.
bool Animator::ApplyPendingPlay() {
  const int target = std::exchange(run_.pendingPlay, -1);
  if (target < 0) return true;
  if (!run_.inTransition) return target == run_.current.state || SwitchTo(target);
  if (target == run_.next.state) return true;
  if (target != run_.current.state) return SwitchTo(target);
  // Back to the state being left: the blend is dropped and that state runs on.
  const Playing dropped = run_.next;
  run_.inTransition = false;
  return CallStateBehaviours(dropped, false);
}

// Leaves whatever plays (both states of a blend) and enters `state` from its start.
bool Animator::SwitchTo(int state) {
  // Copied because run_.current is overwritten before the exit calls; a behaviour that asks for
  // the current state while leaving already sees the new one.
  const Playing left = run_.current;
  const bool blending = std::exchange(run_.inTransition, false);
  const Playing leftNext = run_.next;
  run_.current = {state, 0, 0};
  if (!CallStateBehaviours(left, false)) return false;
  if (blending && !CallStateBehaviours(leftNext, false)) return false;
  return CallStateBehaviours(run_.current, true);
}

// ---- the animation step ----

bool Animator::StillPlaying(std::uint32_t epoch) const {
  // The epoch catches a restart that leaves the animator alive and enabled, such as a controller
  // swap from inside a call-in.
  return IsAlive() && IsActiveAndEnabled() && run_.epoch == epoch;
}

void Animator::Step(float deltaTime) {
  // Behaviours put aside by SetController are destroyed here, not while one of them may still be
  // running.
  run_.retired.clear();
  if (!controller_ || controller_->DefaultState() < 0) return;
  if (!std::isfinite(speed)) {
    Debug::LogError("Animator on '" + name() + "': speed is not a number; 1 is used");
    // Writing 1 back keeps the error from repeating each frame.
    speed = 1;
  }
  const std::uint32_t epoch = run_.epoch;
  // This takes over a waiting Play request, so ApplyPendingPlay finds one on the first step only
  // if a behaviour has just made it.
  if (!run_.entered && !EnterFirstState()) return;
  if (!ApplyPendingPlay()) return;
  const double step = static_cast<double>(deltaTime) * speed;
  if (run_.inTransition) {
    if (!AdvanceTransition(step)) return;
  } else {
    if (!AdvanceState(run_.current, step)) return;
    // Reached only when no blend is running, so transitions can't interrupt a blend; Play can.
    TakeTransitionIfDue();
  }
  // TakeTransitionIfDue reports nothing back, so a restart during its call-ins is caught here.
  if (StillPlaying(epoch)) RunIKPass();
}

bool Animator::EnterFirstState() {
  MakeBehaviours();
  const int first = run_.pendingPlay >= 0 ? run_.pendingPlay : controller_->DefaultState();
  run_.pendingPlay = -1;
  // Set before the enter calls: a controller swap inside them clears it, and setting it afterwards
  // would undo that reset.
  run_.entered = true;
  run_.current = {first, 0, 0};
  return CallStateBehaviours(run_.current, true);
}

// Time counts passes of the clip: a step of 0.5 s at state speed 2 on a 4 s clip adds 0.25. A clip
// that doesn't loop may run past 1, and posing holds it at its end, but it is stopped at 0 when
// playing backwards.
bool Animator::AdvanceState(Playing& playing, double step) {
  const AnimatorController::StateData& state = StateAt(playing.state);
  const double from = playing.time;
  double to = from + step * state.speed / state.length;
  if (!state.loop && to < 0) to = 0;
  // Stored before the events go out, because a handler may restart the animator and a later write
  // would spoil the reset. ExitTimeReached needs both ends of the step.
  playing.lastTime = from;
  playing.time = to;
  return FireEvents(state, from, to);
}

bool Animator::AdvanceTransition(double step) {
  if (!AdvanceState(run_.current, step)) return false;
  if (!AdvanceState(run_.next, step)) return false;
  // The absolute value lets a blend finish at negative speed too.
  run_.transitionElapsed += static_cast<float>(std::fabs(step));
  // Frame steps are floats: five steps of 0.02 s finish a blend of 0.1 s.
  constexpr float kSlack = 1e-5f;
  if (run_.transitionElapsed + kSlack < run_.transitionDuration) return true;
  const Playing left = run_.current;
  run_.current = run_.next;
  run_.inTransition = false;
  return CallStateBehaviours(left, false);
}

// Transitions from any state are tried before the current state's own, each in list order, and the
// first one allowed is taken.
void Animator::TakeTransitionIfDue() {
  const auto& transitions = controller_->Transitions();
  const AnimatorController::TransitionData* chosen = nullptr;
  for (int index : controller_->AnyStateTransitions()) {
    if (TransitionAllowed(transitions[static_cast<std::size_t>(index)])) {
      chosen = &transitions[static_cast<std::size_t>(index)];
      break;
    }
  }
  if (chosen == nullptr) {
    for (int index : StateAt(run_.current.state).transitions) {
      if (TransitionAllowed(transitions[static_cast<std::size_t>(index)])) {
        chosen = &transitions[static_cast<std::size_t>(index)];
        break;
      }
    }
  }
  if (chosen == nullptr) return;
  // Only the chosen transition's triggers are used up; others stay set for a later step.
  for (int trigger : chosen->triggers) parameters_[static_cast<std::size_t>(trigger)].b = false;
  // Blends therefore have a duration above 0, which the weight calculations divide by.
  if (chosen->duration <= 0) {
    SwitchTo(chosen->to);
    return;
  }
  // The state being left stays current and keeps advancing; its exit calls wait until the blend
  // ends.
  run_.next = {chosen->to, 0, 0};
  run_.inTransition = true;
  run_.transitionElapsed = 0;
  run_.transitionDuration = chosen->duration;
  CallStateBehaviours(run_.next, true);
}

bool Animator::TransitionAllowed(const AnimatorController::TransitionData& t) const {
  if (t.from < 0 && t.to == run_.current.state && !t.canTransitionToSelf) return false;
  if (t.hasExitTime && !ExitTimeReached(t.exitTime)) return false;
  // With no conditions this is true, so such a transition depends on the checks above alone.
  return std::all_of(t.conditions.begin(), t.conditions.end(),
                     [this](const auto& c) { return ConditionHolds(c); });
}

// For a looping state and exitTime 0.75, a step from 1.7 to 1.8 gives 0.95 and 1.05, whose
// ceilings 1 and 2 differ, so it is due; from 1.8 to 1.9 both are 2 and it waits for the next
// pass. In the other cases it stays due for as long as time is past exitTime.
bool Animator::ExitTimeReached(float exitTime) const {
  const Playing& p = run_.current;
  const bool eachPass = StateAt(p.state).loop && exitTime < 1.0f;
  if (!eachPass) return p.time > exitTime;
  // Offered once per pass: the step crossed exitTime + n for some whole n.
  const double lo = std::min(p.lastTime, p.time) - exitTime;
  const double hi = std::max(p.lastTime, p.time) - exitTime;
  return lo != hi && std::ceil(lo) < std::ceil(hi);
}

bool Animator::ConditionHolds(const AnimatorController::ConditionData& c) const {
  const ParameterValue& v = parameters_[static_cast<std::size_t>(c.parameter)];
  const bool isInt =
      controller_->Parameters()[static_cast<std::size_t>(c.parameter)].type == Type::Int;
  // Greater and Less share one float comparison, so an int 3 passes Greater with a threshold of
  // 2.5.
  const float number = isInt ? static_cast<float>(v.i) : v.f;
  switch (c.mode) {
    case Mode::If: return v.b;
    case Mode::IfNot: return !v.b;
    case Mode::Greater: return number > c.threshold;
    case Mode::Less: return number < c.threshold;
    case Mode::Equals: return v.i == static_cast<int>(c.threshold);
    case Mode::NotEqual: return v.i != static_cast<int>(c.threshold);
  }
  return false;
}

// ---- call-ins into game code ----

// Each point e + n (whole n) that the step from `from` to `to` passes fires once, in the
// order it is passed: a point belongs to the step that starts at or before it and ends after.
bool Animator::FireEvents(const AnimatorController::StateData& state, double from, double to) {
  if (state.events.empty() || from == to) return true;
  const bool forward = to > from;
  long first = 0;
  long last = 0;
  if (state.loop) {
    // Starts one pass early so that an event at time 1, the end of a pass, is still found by a
    // step starting at a whole number. From 0.9 to 1.2 the passes are -1, 0 and 1; an event at 0.1
    // gives -0.9, 0.1 and 1.1, and only 1.1 fires.
    first = static_cast<long>(std::floor(from)) - (forward ? 1 : 0);
    last = static_cast<long>(std::floor(to)) - (forward ? 0 : 1);
  }
  const long direction = forward ? 1 : -1;
  const long passes = std::min((last - first) * direction + 1, kMaxEventPasses);
  const std::size_t count = state.events.size();
  for (long k = 0; k < passes; ++k) {
    const double pass = static_cast<double>(first + k * direction);
    for (std::size_t j = 0; j < count; ++j) {
      const auto& event = state.events[forward ? j : count - 1 - j];
      const double at = pass + event.time;
      const bool passed = forward ? (from <= at && at < to) : (to < at && at <= from);
      if (passed && !DeliverEvent(event)) return false;
    }
  }
  return true;
}

// Like a message: every script of the object that has the method, enabled or not; a method
// no script has is ignored.
bool Animator::DeliverEvent(const AnimatorController::EventData& event) {
  const std::uint32_t epoch = run_.epoch;
  const auto& components = gameObject()->Components();
  // Walked by index with the size read again each round, because a called script may add
  // components to the object.
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* component = components[i].get();
    if (!component->type().isScript || component->IsBeingDestroyed()) continue;
    static_cast<Script*>(component)->CallByName(event.function, event.argument);
    if (!StillPlaying(epoch)) return false;
  }
  return true;
}

bool Animator::CallStateBehaviours(const Playing& playing, bool entering) {
  // Index -1 means there was no state to leave; like a state without a behaviour list it needs no
  // calls, only the check that the animator is still active.
  if (playing.state < 0 || static_cast<std::size_t>(playing.state) >= run_.behaviours.size()) {
    return StillPlaying(run_.epoch);
  }
  const std::uint32_t epoch = run_.epoch;
  const AnimatorStateInfo info = InfoOf(playing);
  auto& list = run_.behaviours[static_cast<std::size_t>(playing.state)];
  for (std::size_t i = 0; i < list.size(); ++i) {
    StateMachineBehaviour* behaviour = list[i].get();
    if (entering) {
      GuardCallin(*this, "OnStateEnter", [&] { behaviour->OnStateEnter(*this, info, 0); });
    } else {
      GuardCallin(*this, "OnStateExit", [&] { behaviour->OnStateExit(*this, info, 0); });
    }
    // Must come before the next use of `list`, which SetController clears.
    if (!StillPlaying(epoch)) return false;
  }
  return true;
}

// Runs last in the step, so scripts set their goals against the state just reached. Unlike clip
// events, this goes only to enabled scripts.
void Animator::RunIKPass() {
  if (!controller_->IKPass()) return;
  const std::uint32_t epoch = run_.epoch;
  const auto& components = gameObject()->Components();
  for (std::size_t i = 0; i < components.size(); ++i) {
    Component* component = components[i].get();
    if (!component->type().isScript || !component->IsActiveAndEnabled()) continue;
    auto* script = static_cast<Script*>(component);
    GuardCallin(*script, "OnAnimatorIK", [&] { script->OnAnimatorIK(0); });
    if (!StillPlaying(epoch)) return;
  }
}

// ---- what the game and the renderer read ----

const AnimatorController::StateData& Animator::StateAt(int index) const {
  return controller_->States()[static_cast<std::size_t>(index)];
}

AnimatorStateInfo Animator::InfoOf(const Playing& playing) const {
  if (!controller_ || playing.state < 0) return {};
  const AnimatorController::StateData& state = StateAt(playing.state);
  // A 2 s clip at a combined speed of 2 is reported as 1 s long; at speed 0 the plain length is
  // given, avoiding a division by zero.
  const float rate = std::fabs(state.speed * speed);
  return {state.name, static_cast<float>(playing.time),
          rate > 0 ? state.length / rate : state.length, state.speed, state.loop};
}

// Before its first step an animator reports its default state at time 0.
Animator::Playing Animator::Current() const {
  if (run_.entered || !controller_) return run_.current;
  return {controller_->DefaultState(), 0, 0};
}

bool Animator::BaseLayer(int layer) const {
  if (layer == 0) return true;
  if (!run_.warnedLayer) {
    run_.warnedLayer = true;
    Debug::LogError("Animator on '" + name() + "' has only the base layer 0; layer " +
                    std::to_string(layer) + " was asked for");
  }
  return false;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  return BaseLayer(layer) ? InfoOf(Current()) : AnimatorStateInfo{};
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  // The layer is tested first, so a wrong one is reported even when no transition runs.
  return BaseLayer(layer) && run_.inTransition ? InfoOf(run_.next) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layer) const { return BaseLayer(layer) && run_.inTransition; }

std::vector<AnimatorClipInfo> Animator::GetCurrentAnimatorClipInfo(int layer) const {
  std::vector<AnimatorClipInfo> clips;
  const Playing current = Current();
  if (!BaseLayer(layer) || !controller_ || current.state < 0) return clips;
  const auto& state = StateAt(current.state);
  if (!run_.inTransition) {
    clips.push_back({state.name, state.length, 1.0f});
    return clips;
  }
  // After 0.05 s of a 0.2 s blend the weights are 0.75 for the state being left and 0.25 for the
  // next; together they make 1.
  const float blend = Mathf::Clamp01(run_.transitionElapsed / run_.transitionDuration);
  const auto& next = StateAt(run_.next.state);
  clips.push_back({state.name, state.length, 1.0f - blend});
  clips.push_back({next.name, next.length, blend});
  return clips;
}

int Animator::GetCurrentAnimatorClipInfoCount(int layer) const {
  return static_cast<int>(GetCurrentAnimatorClipInfo(layer).size());
}

// In a blend the next state comes first and the one being left second, with the weight it still
// has: 0.75 after a quarter of the blend. Outside a blend the second part is empty with weight 0.
AnimatorPose Animator::Pose() const {
  const Playing current = Current();
  if (!controller_ || current.state < 0) return {};
  const auto& state = StateAt(current.state);
  if (!run_.inTransition) return {state.name, PhaseOf(current.time, state.loop), {}, 0, 0};
  const auto& next = StateAt(run_.next.state);
  const float blend = Mathf::Clamp01(run_.transitionElapsed / run_.transitionDuration);
  return {next.name, PhaseOf(run_.next.time, next.loop), state.name,
          PhaseOf(current.time, state.loop), 1.0f - blend};
}

// ---- IK goals ----

const Animator::IKGoal& Animator::Goal(AvatarIKGoal goal) const {
  // Reading wraps an index that is too large back into the array, whereas the setters refuse it
  // through MutableGoal and log an error.
  return goals_[static_cast<std::size_t>(goal) % goals_.size()];
}

Animator::IKGoal* Animator::MutableGoal(AvatarIKGoal goal) {
  const auto index = static_cast<std::size_t>(goal);
  if (index < goals_.size()) return &goals_[index];
  Debug::LogError("Animator on '" + name() + "': no IK goal " + std::to_string(index));
  return nullptr;
}

void Animator::SetIKPosition(AvatarIKGoal goal, Vector3 position) {
  if (IKGoal* g = MutableGoal(goal)) g->position = position;
}

void Animator::SetIKRotation(AvatarIKGoal goal, Quaternion rotation) {
  if (IKGoal* g = MutableGoal(goal)) g->rotation = rotation;
}

void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  IKGoal* g = MutableGoal(goal);
  // The goal is checked first, so a bad goal with a bad weight logs one error, not two.
  if (g != nullptr && Finite(weight, "an IK weight")) g->positionWeight = Mathf::Clamp01(weight);
}

void Animator::SetIKRotationWeight(AvatarIKGoal goal, float weight) {
  IKGoal* g = MutableGoal(goal);
  if (g != nullptr && Finite(weight, "an IK weight")) g->rotationWeight = Mathf::Clamp01(weight);
}

void Animator::SetLookAtWeight(float weight) {
  if (Finite(weight, "a look-at weight")) lookAt_.positionWeight = Mathf::Clamp01(weight);
}

}  // namespace iron
