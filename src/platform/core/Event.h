// Event: a list of listeners raised in order, for the bindings a scene builder makes (button
// clicks, events scripts raise). A listener may name the object it belongs to; it is skipped
// once that object is destroyed or inactive, even when an earlier listener caused it.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace iron {

namespace detail {
// True when the listener's owner may still be called.
bool ListenerOwnerAvailable(ObjectHandle owner);
}  // namespace detail

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  void AddListener(Listener listener) { listeners_.push_back({std::move(listener), {}, false}); }
  void AddListener(const Object* owner, Listener listener) {
    listeners_.push_back({std::move(listener), owner != nullptr ? owner->Handle() : ObjectHandle{},
                          owner != nullptr});
  }
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t ListenerCount() const { return listeners_.size(); }

  void Invoke(Args... args) {
    // A copy: listeners may add or remove listeners while the event is raised.
    const std::vector<Entry> snapshot = listeners_;
    for (const Entry& entry : snapshot) {
      if (entry.hasOwner && !detail::ListenerOwnerAvailable(entry.owner)) continue;
      if (entry.call) entry.call(args...);
    }
  }

 private:
  struct Entry {
    Listener call;
    ObjectHandle owner;
    bool hasOwner;
  };
  std::vector<Entry> listeners_;
};

}  // namespace iron
