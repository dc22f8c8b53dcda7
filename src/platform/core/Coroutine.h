// Timed sequences: C++20 coroutines owned by a script. A sequence awaits game time, real time,
// the next frame, the next fixed step, a condition or another sequence, and never resumes once
// its owner is gone or deactivated.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/RecycledMemory.h"

namespace iron {

// What a suspended sequence is waiting for.
struct Wait {
  enum class Kind { None, NextFrame, Seconds, Realtime, FixedStep, Until, Child };
  Kind kind = Kind::None;
  double until = 0;                 // Seconds / Realtime: the time to reach
  std::uint64_t frame = 0;          // the frame in which the wait began
  std::uint64_t fixedStep = 0;      // FixedStep: the fixed step count when the wait began
  std::function<bool()> predicate;  // Until
};

struct WaitForSeconds {
  float seconds;
};
struct WaitForSecondsRealtime {
  float seconds;
};
struct NextFrame {};
struct WaitForFixedUpdate {};
struct WaitUntil {
  std::function<bool()> predicate;
};
struct WaitWhile {
  std::function<bool()> predicate;
};

class Coroutine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // Fills in the wait of the sequence that suspends on it.
  struct WaitAwaiter {
    promise_type& promise;
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle) noexcept { promise.wait = std::move(wait); }
    void await_resume() const noexcept {}
  };
  struct ChildAwaiter {
    promise_type& promise;
    Handle child;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Handle) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Wait wait;
    Handle child;  // the nested sequence this one is awaiting, owned by this frame
    std::exception_ptr error;

    Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
    ~promise_type() {
      if (child) child.destroy();
    }
    // Frames live in recycled blocks: a sequence started in play reuses an ended one's room.
    static void* operator new(std::size_t size) { return RecycledMemory::Take(size); }
    static void operator delete(void* frame, std::size_t size) noexcept {
      RecycledMemory::Give(frame, size);
    }

    WaitAwaiter await_transform(WaitForSeconds w);
    WaitAwaiter await_transform(WaitForSecondsRealtime w);
    WaitAwaiter await_transform(NextFrame);
    WaitAwaiter await_transform(WaitForFixedUpdate);
    WaitAwaiter await_transform(WaitUntil w);
    WaitAwaiter await_transform(WaitWhile w);
    ChildAwaiter await_transform(Coroutine&& child) { return {*this, child.Release()}; }
  };

  Coroutine() = default;
  Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Coroutine& operator=(Coroutine&& other) noexcept {
    if (this != &other) {
      Destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Coroutine(const Coroutine&) = delete;
  Coroutine& operator=(const Coroutine&) = delete;
  ~Coroutine() { Destroy(); }

  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  explicit Coroutine(Handle h) : handle_(h) {}
  void Destroy() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Identifies a running sequence for StopCoroutine; zero is none.
struct CoroutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

// The moment a wait is checked against.
struct WaitClock {
  std::uint64_t frame = 0;
  std::uint64_t fixedSteps = 0;
  double gameTime = 0;
  double realTime = 0;
  bool inFixedStep = false;  // checking right after a fixed step rather than in the frame

  // The engine's time now.
  static WaitClock Now(bool inFixedStep = false);
};

// One running sequence: the root frame and the chain of sequences it awaits.
class CoroutineRunner {
 public:
  explicit CoroutineRunner(Coroutine::Handle root, std::uint64_t id) : root_(root), id_(id) {}
  CoroutineRunner(const CoroutineRunner&) = delete;
  CoroutineRunner& operator=(const CoroutineRunner&) = delete;
  ~CoroutineRunner();
  static void* operator new(std::size_t size) { return RecycledMemory::Take(size); }
  static void operator delete(void* runner, std::size_t size) noexcept {
    RecycledMemory::Give(runner, size);
  }

  // Resumes the chain as far as the clock allows. Returns false once it has finished or
  // failed; a failure is given back through error.
  bool Advance(const WaitClock& clock, std::exception_ptr& error);
  std::uint64_t id() const { return id_; }
  bool running = false;
  bool stopped = false;

 private:
  static bool Ready(const Wait& wait, const WaitClock& clock);
  Coroutine::Handle Leaf() const;
  Coroutine::Handle ParentOf(Coroutine::Handle leaf) const;

  Coroutine::Handle root_;
  std::uint64_t id_;
};

}  // namespace iron
