/*
 * Keeps a scene's tweens in one list and steps them once per animation pass. Ending a tween only
 * sets its done flag; entries are erased after the pass, so indexes hold while setters and
 * callbacks start or kill tweens. References into the list do not survive such a start, so
 * whatever is needed during or after game code is copied or fetched again by index.
 */
#include "platform/ui/TweenSystem.h"

#include <algorithm>
#include <exception>

#include "platform/core/CallinGuard.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {
// Starts at 1 because id 0 means an empty Tween. The counter is shared by all scenes' systems, so
// an id from one never matches a tween in another.
std::uint64_t nextTweenId = 1;
}  // namespace

TweenSystem::TweenSystem(Scene&) {}

TweenSystem* TweenSystem::OfActiveScene() {
  if (!Engine::HasCurrent()) return nullptr;
  return Engine::Current().ActiveScene().FindSystem<TweenSystem>();
}

// Replacement needs both a target and a property; without either, tweens run side by side. The old
// entry is flagged before the new one is added, so the match cannot hit the newcomer.
Tween TweenSystem::Start(Setup setup) {
  if (setup.target.IsNull() == false && setup.property != kNoProperty) {
    KillWhere([&](const Entry& e) {
      return e.setup.target == setup.target && e.setup.property == setup.property;
    });
  }
  Entry entry;
  entry.id = nextTweenId++;
  entry.setup = std::move(setup);
  entry.createdFrame = Time::FrameCount();
  entries_.push_back(std::move(entry));
  return Tween(entries_.back().id);
}

std::size_t TweenSystem::ActiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.done; }));
}

TweenSystem::Entry* TweenSystem::Find(std::uint64_t id) {
  if (id == 0) return nullptr;
  for (Entry& e : entries_) {
    if (e.id == id && !e.done) return &e;
  }
  return nullptr;
}

bool TweenSystem::TargetAlive(const Entry& entry) const {
  return entry.setup.target.IsNull() ||
         ObjectRegistry::Get().Resolve(entry.setup.target) != nullptr;
}

int TweenSystem::KillWhere(const std::function<bool(const Entry&)>& match) {
  int killed = 0;
  for (Entry& e : entries_) {
    if (e.done || !match(e)) continue;
    e.done = true;
    ++killed;
  }
  return killed;
}

// Returns false when the call threw. Component targets go through GuardCallin, other targets and
// ownerless tweens through the plain handlers below.
bool TweenSystem::Guarded(const Entry& entry, std::string_view what,
                          const std::function<void()>& call) {
  Object* target =
      entry.setup.target.IsNull() ? nullptr : ObjectRegistry::Get().Resolve(entry.setup.target);
  if (auto* component = target != nullptr ? target->AsComponent() : nullptr) {
    bool ok = true;
    GuardCallin(*component, what, [&] {
      try {
        call();
      } catch (...) {
        // Noted here, then rethrown so that GuardCallin still sees the exception.
        ok = false;
        throw;
      }
    });
    return ok;
  }
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    Debug::LogError(std::string(what) + " failed: " + e.what());
  } catch (...) {
    Debug::LogError(std::string(what) + " failed: unknown exception");
  }
  return false;
}

void TweenSystem::AnimationStep() {
  // By index and re-fetched: callbacks may start tweens, which grows the list.
  for (std::size_t i = 0; i < entries_.size(); ++i) Advance(i);
  std::erase_if(entries_, [](const Entry& e) { return e.done; });
}

void TweenSystem::Advance(std::size_t index) {
  Entry& e = entries_[index];
  if (e.done) return;
  if (!TargetAlive(e)) {
    e.done = true;
    return;
  }
  // Tweens started by a callback in this pass are reached by the same loop, and this holds them
  // until the next frame.
  if (e.createdFrame == Time::FrameCount()) return;
  e.elapsed += e.unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
  // Frame steps are floats: fifty steps of 0.02 s make a full second, though their sum is a
  // rounding error short of it.
  const bool ended = e.elapsed + Time::kDueSlack >= e.setup.duration;
  // Halfway through a 2 s tween from 0 to 10, t is 0.5, out-quad makes it 0.75 and the setter gets
  // 7.5. A duration of zero or less goes straight to the end value on the first step.
  const float t = ended ? 1.0f : static_cast<float>(e.elapsed / e.setup.duration);
  const float value = e.setup.from + (e.setup.to - e.setup.from) * EaseValue(e.ease, t);
  // Calling the stored function directly could destroy it mid-call if the setter starts a tween
  // and the list reallocates.
  const Tween::Setter apply = e.setup.apply;
  if (!Guarded(e, "a tween", [&] { apply(value); })) {
    // Indexed afresh, since e may dangle by now.
    entries_[index].done = true;
    return;
  }
  if (ended) Finish(index);
}

void TweenSystem::Finish(std::size_t index) {
  Entry& e = entries_[index];
  // Set before the callback, so a Kill from inside it finds nothing and cannot complete the tween
  // twice.
  e.done = true;
  // Moved out first: the callback may start a tween on the same property.
  const std::function<void()> callback = std::move(e.onComplete);
  const Entry copy = e;
  if (callback) Guarded(copy, "a tween's completion", callback);
}

}  // namespace iron
