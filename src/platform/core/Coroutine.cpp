/*
 * Runs coroutines that may await waits or other coroutines. An awaited wait is stored in the
 * promise with the current frame and fixed step counts, and an awaited child is linked below its
 * parent, so a sequence forms a chain from the root to a leaf. Advance works on the leaf: it
 * checks the wait against the clock, resumes, then steps down into a new child or back up to a
 * parent until a wait is not due. It returns true while the sequence is still waiting, and false
 * once it is finished, stopped or failed.
 */
#include "platform/core/Coroutine.h"

#include "platform/core/Time.h"

namespace iron {

namespace {

Wait MakeWait(Wait::Kind kind) {
  Wait w;
  w.kind = kind;
  // These stamps let Ready ask for a later frame or step, so even a wait of 0 seconds lasts until
  // the next frame.
  w.frame = Time::FrameCount();
  w.fixedStep = Time::FixedStepCount();
  return w;
}

}  // namespace

WaitClock WaitClock::Now(bool inFixedStep) {
  WaitClock clock;
  clock.frame = Time::FrameCount();
  clock.fixedSteps = Time::FixedStepCount();
  clock.gameTime = Time::TimeAsDouble();
  clock.realTime = Time::RealtimeSinceStartup();
  clock.inFixedStep = inFixedStep;
  return clock;
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitForSeconds w) {
  Wait wait = MakeWait(Wait::Kind::Seconds);
  // The deadline is fixed at the moment of the await, so late checks do not lengthen it.
  wait.until = Time::TimeAsDouble() + w.seconds;
  return {*this, std::move(wait)};
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitForSecondsRealtime w) {
  Wait wait = MakeWait(Wait::Kind::Realtime);
  wait.until = Time::RealtimeSinceStartup() + w.seconds;
  return {*this, std::move(wait)};
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(NextFrame) {
  return {*this, MakeWait(Wait::Kind::NextFrame)};
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitForFixedUpdate) {
  return {*this, MakeWait(Wait::Kind::FixedStep)};
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitUntil w) {
  Wait wait = MakeWait(Wait::Kind::Until);
  wait.predicate = std::move(w.predicate);
  return {*this, std::move(wait)};
}

Coroutine::WaitAwaiter Coroutine::promise_type::await_transform(WaitWhile w) {
  Wait wait = MakeWait(Wait::Kind::Until);
  // Storing the negated condition lets Ready treat this as an Until wait.
  wait.predicate = [p = std::move(w.predicate)] { return !p(); };
  return {*this, std::move(wait)};
}

void Coroutine::ChildAwaiter::await_suspend(Handle) noexcept {
  // The promise holds one child at a time, so a leftover frame is destroyed before its handle is
  // overwritten.
  if (promise.child) promise.child.destroy();
  promise.child = child;
  promise.wait = Wait{};
  // With no child the wait is None, which is due at once outside a fixed step.
  promise.wait.kind = child ? Wait::Kind::Child : Wait::Kind::None;
}

CoroutineRunner::~CoroutineRunner() {
  if (root_) root_.destroy();
}

bool CoroutineRunner::Ready(const Wait& wait, const WaitClock& clock) {
  using Kind = Wait::Kind;
  // Inside a fixed step just the FixedStep waits can be due, and outside one they never are. A
  // wait stamped at step 5 comes due when the count reaches 6.
  if (clock.inFixedStep) return wait.kind == Kind::FixedStep && clock.fixedSteps > wait.fixedStep;
  switch (wait.kind) {
    case Kind::None: return true;
    case Kind::NextFrame: return clock.frame > wait.frame;
    case Kind::Seconds: return clock.frame > wait.frame && clock.gameTime + Time::kDueSlack >= wait.until;
    case Kind::Realtime: return clock.frame > wait.frame && clock.realTime + Time::kDueSlack >= wait.until;
    // The frame test comes first, so the predicate is not called in the frame of the await.
    case Kind::Until: return clock.frame > wait.frame && wait.predicate && wait.predicate();
    case Kind::FixedStep:
    case Kind::Child: return false;
  }
  return false;
}

Coroutine::Handle CoroutineRunner::Leaf() const {
  Coroutine::Handle h = root_;
  while (h.promise().child) h = h.promise().child;
  return h;
}

// Links run from parent to child only, so the parent is found by walking down from the root. The
// leaf must not be the root, which Advance checks beforehand.
Coroutine::Handle CoroutineRunner::ParentOf(Coroutine::Handle leaf) const {
  Coroutine::Handle h = root_;
  while (h.promise().child && h.promise().child != leaf) h = h.promise().child;
  return h;
}

bool CoroutineRunner::Advance(const WaitClock& clock, std::exception_ptr& error) {
  if (!root_ || stopped) return false;
  WaitClock now = clock;
  for (;;) {
    Coroutine::Handle leaf = Leaf();
    if (!Ready(leaf.promise().wait, now)) return true;
    // Cleared before resuming, so whatever wait is found afterwards was set by this resume.
    leaf.promise().wait = Wait{};
    running = true;
    leaf.resume();
    running = false;
    // The running body may have caused the stop, so the flag is read again before the leaf is
    // looked at.
    if (stopped) return false;
    if (leaf.promise().error) {
      // An error in a child ends the whole sequence and goes to the caller; the parents are not
      // resumed with it.
      error = leaf.promise().error;
      return false;
    }
    if (!leaf.done()) {
      // A newly awaited child runs at once, up to its first wait.
      if (leaf.promise().wait.kind == Wait::Kind::Child) now.inFixedStep = false;
      // The next pass tests the new wait. A repeated fixed step wait is not due again in this
      // call, as the count has not moved past its stamp.
      continue;
    }
    if (leaf == root_) return false;
    // A finished child hands control straight back to the sequence that awaited it.
    Coroutine::Handle parent = ParentOf(leaf);
    // Unlinked before it is destroyed, so Leaf cannot follow a dead handle.
    parent.promise().child = {};
    leaf.destroy();
    parent.promise().wait = Wait{};
    // Without this, a parent whose child ended in a fixed step would not be ready, since its
    // cleared wait is None.
    now.inFixedStep = false;
  }
}

}  // namespace iron
