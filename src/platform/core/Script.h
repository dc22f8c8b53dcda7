// Script: the base of the game's own components. It adds the frame call-ins, contact and
// visibility call-ins, timed sequences, scheduled calls by name and the by-name method table.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Callins.h"
#include "platform/core/Coroutine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MethodTable.h"

namespace iron {

class Collider;
class Collision;

class Script : public Behaviour {
 public:
  Script() = default;
  Script(const Script& other) : Behaviour(other) {}
  ~Script() override;

  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}

  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerStay(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(Collision&) {}
  virtual void OnCollisionStay(Collision&) {}
  virtual void OnCollisionExit(Collision&) {}
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnAnimatorIK(int /*layer*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}

  // The by-name methods of this class (see MethodTable.h).
  virtual const MethodTable& Methods() const;

  // Timed sequences. A sequence starts at once and runs to its first wait.
  CoroutineHandle StartCoroutine(Coroutine routine);
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();
  std::size_t RunningCoroutineCount() const;

  // Scheduled calls by name, in game time; they do not fire while the object is inactive.
  void Invoke(Name method, float delay);
  void InvokeRepeating(Name method, float delay, float rate);
  void CancelInvoke();
  void CancelInvoke(Name method);
  bool IsInvoking(Name method) const;
  bool IsInvoking() const;

  // Calls a by-name method of this script; logs when the argument does not fit.
  CallResult CallByName(Name method, const MessageArg& arg = {});
  // The same for a method already looked up in Methods().
  CallResult Call(const MethodEntry& method, const MessageArg& arg);

  bool HasStarted() const { return schedule_.started; }

 private:
  friend class Scene;

  struct ScheduledCall {
    Name method;
    double due = 0;
    float rate = -1;  // negative: once
  };

  // Engine bookkeeping that a copy must not inherit.
  struct Schedule {
    std::vector<std::unique_ptr<CoroutineRunner>> coroutines;
    std::vector<ScheduledCall> calls;
    std::uint64_t nextCoroutineId = 1;
    int iterating = 0;
    bool started = false;
    bool registered = false;  // in the scene's list of scripts with something scheduled
    int listIndex[5] = {-1, -1, -1, -1, -1};
    Schedule() = default;
    Schedule(const Schedule&) {}
    Schedule& operator=(const Schedule&) { return *this; }
  } schedule_;

  void AdvanceCoroutines(const WaitClock& clock);
  void FireDueCalls(double now);
  void PruneCoroutines();
  void LogCoroutineFailure(const std::exception_ptr& error) const;
  bool HasScheduledWork() const { return !schedule_.coroutines.empty() || !schedule_.calls.empty(); }
  void NoteScheduledWork();
};

}  // namespace iron

