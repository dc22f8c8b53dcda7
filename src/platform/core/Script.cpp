/*
 * Runs a script's timed sequences and its calls scheduled by name, and makes by-name calls through
 * the method table. Both kinds of scheduled work live in schedule_, and adding to it tells the
 * scene through NoteScheduledWork. A stopped sequence is only flagged and is removed by
 * PruneCoroutines, and a due call is copied out before it runs, so script code may start, stop or
 * cancel work from inside either.
 */
#include "platform/core/Script.h"

#include <algorithm>

#include "platform/core/CallinGuard.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/Debug.h"

namespace iron {

Script::~Script() = default;

const MethodTable& Script::Methods() const {
  static const MethodTable none;
  return none;
}

CallResult Script::CallByName(Name method, const MessageArg& arg) {
  const MethodEntry* entry = Methods().Find(method);
  return entry != nullptr ? Call(*entry, arg) : CallResult::NotFound;
}

CallResult Script::Call(const MethodEntry& method, const MessageArg& arg) {
  bool fitted = true;
  // fitted starts as true, so if the method ends by an exception and never assigns it, the result
  // is not taken for a bad argument.
  GuardCallin(*this, method.name.text(), [&] { fitted = method.invoke(*this, arg); });
  if (fitted) return CallResult::Called;
  Debug::LogError("Failed to call " + type().name + "." + method.name.str() + " on '" + name() +
                  "': the argument does not fit its parameter");
  return CallResult::BadArgument;
}

// ---- timed sequences ----

void Script::NoteScheduledWork() {
  if (gameObject() != nullptr) gameObject()->scene()->NoteScheduled(*this);
}

CoroutineHandle Script::StartCoroutine(Coroutine routine) {
  Coroutine::Handle root = routine.Release();
  if (!root) return {};
  if (gameObject() == nullptr || !gameObject()->ActiveInHierarchy() || IsBeingDestroyed()) {
    // Release handed the sequence over to this method and no runner owns it yet, so it must be
    // destroyed here.
    root.destroy();
    Debug::LogWarning("Coroutine of " + type().name + " on '" +
                      (gameObject() != nullptr ? name() : std::string("?")) +
                      "' not started: the object is inactive");
    return {};
  }
  const std::uint64_t id = schedule_.nextCoroutineId++;
  schedule_.coroutines.push_back(std::make_unique<CoroutineRunner>(root, id));
  NoteScheduledWork();
  // A new sequence runs at once, up to its first wait.
  CoroutineRunner* runner = schedule_.coroutines.back().get();
  // The body may itself start sequences and make the vector grow; runner points to the heap
  // object, which does not move. The count keeps PruneCoroutines from freeing it meanwhile.
  ++schedule_.iterating;
  std::exception_ptr error;
  const bool alive = runner->Advance(WaitClock::Now(), error);
  --schedule_.iterating;
  LogCoroutineFailure(error);
  if (!alive) runner->stopped = true;
  PruneCoroutines();
  return {id};
}

void Script::LogCoroutineFailure(const std::exception_ptr& error) const {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    LogCallinFailure(*this, "a coroutine", e.what());
  } catch (...) {
    LogCallinFailure(*this, "a coroutine", "unknown exception");
  }
}

void Script::StopCoroutine(CoroutineHandle handle) {
  for (auto& runner : schedule_.coroutines) {
    if (runner->id() == handle.id) runner->stopped = true;
  }
  PruneCoroutines();
}

void Script::StopAllCoroutines() {
  for (auto& runner : schedule_.coroutines) runner->stopped = true;
  PruneCoroutines();
}

// Stopped sequences can stay in the list until the next prune, so they are not counted.
std::size_t Script::RunningCoroutineCount() const {
  return static_cast<std::size_t>(std::count_if(schedule_.coroutines.begin(),
                                                schedule_.coroutines.end(),
                                                [](const auto& r) { return !r->stopped; }));
}

void Script::PruneCoroutines() {
  // A sequence frame is never destroyed while one of this script's sequences is running:
  // the one stopping itself (or its siblings) is on the stack.
  if (schedule_.iterating > 0) return;
  std::erase_if(schedule_.coroutines, [](const auto& r) { return r->stopped; });
}

void Script::AdvanceCoroutines(const WaitClock& clock) {
  if (schedule_.coroutines.empty()) return;
  ++schedule_.iterating;
  // Sequences started by the running ones are appended, so the size is read anew each time and
  // they are reached in this same pass.
  for (std::size_t i = 0; i < schedule_.coroutines.size(); ++i) {
    CoroutineRunner& runner = *schedule_.coroutines[i];
    if (runner.stopped) continue;
    std::exception_ptr error;
    if (!runner.Advance(clock, error)) runner.stopped = true;
    LogCoroutineFailure(error);
  }
  --schedule_.iterating;
  PruneCoroutines();
}

// ---- scheduled calls ----

void Script::Invoke(Name method, float delay) { InvokeRepeating(method, delay, -1.0f); }

void Script::InvokeRepeating(Name method, float delay, float rate) {
  if (Methods().Find(method) == nullptr) {
    Debug::LogError("Trying to Invoke method: " + type().name + "." + method.str() +
                    " couldn't be called.");
    return;
  }
  if (rate == 0.0f) {
    Debug::LogWarning("InvokeRepeating " + method.str() + " with a rate of 0 runs once");
  }
  // A negative delay counts as 0. Even then the call waits for the next FireDueCalls, and only a
  // rate above 0 makes it repeat.
  schedule_.calls.push_back({method, Time::TimeAsDouble() + std::max(0.0f, delay), rate});
  NoteScheduledWork();
}

void Script::CancelInvoke() { schedule_.calls.clear(); }

void Script::CancelInvoke(Name method) {
  std::erase_if(schedule_.calls, [&](const ScheduledCall& c) { return c.method == method; });
}

bool Script::IsInvoking(Name method) const {
  return std::any_of(schedule_.calls.begin(), schedule_.calls.end(),
                     [&](const ScheduledCall& c) { return c.method == method; });
}

bool Script::IsInvoking() const { return !schedule_.calls.empty(); }

// Fires the earliest due call in each round, so different calls run in the order of their due
// times. With a rate of 1, a call due at 5 and now at 7.5, it runs for 5, 6 and 7 and is left due
// at 8. All calls share the 1000 rounds; the rest waits for the next pass.
void Script::FireDueCalls(double now) {
  // Missed periods of a repeating call are caught up, so a once-a-second timer stays exact
  // through a long frame.
  constexpr int kMaxCatchUp = 1000;
  const Ref<Script> self(this);
  for (int round = 0; round < kMaxCatchUp; ++round) {
    auto due = std::min_element(schedule_.calls.begin(), schedule_.calls.end(),
                                [](const ScheduledCall& a, const ScheduledCall& b) {
                                  return a.due < b.due;
                                });
    if (due == schedule_.calls.end() || due->due > now + Time::kDueSlack) return;
    // The entry is copied, then moved on or erased before the call, since the method may cancel or
    // schedule calls and so invalidate due.
    const ScheduledCall call = *due;
    if (call.rate > 0.0f) {
      due->due += call.rate;
    } else {
      schedule_.calls.erase(due);
    }
    CallByName(call.method);
    // The method may have destroyed this script or switched its object off; self is tested first
    // because the members may be gone.
    if (!self || !gameObject()->ActiveInHierarchy()) return;
  }
}

}  // namespace iron
