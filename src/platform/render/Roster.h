// A dense list of the live members of a subsystem. Each member keeps its own slot, so joining
// and leaving cost O(1); a member joins in OnEnable and leaves in OnDisable, which every
// component passes through before it is destroyed, so the list never holds a dead member.
#pragma once

#include <vector>

namespace iron {

// A member's place in a roster. Copies start outside any roster.
struct RosterSlot {
  int index = -1;
  RosterSlot() = default;
  RosterSlot(const RosterSlot&) {}
  RosterSlot& operator=(const RosterSlot&) { return *this; }
  bool Joined() const { return index >= 0; }
};

template <class T>
class Roster {
 public:
  void Add(T& member, RosterSlot& slot) {
    if (slot.Joined()) return;
    slot.index = static_cast<int>(members_.size());
    members_.push_back(&member);
    slots_.push_back(&slot);
  }
  // The last member moves into the gap.
  void Remove(RosterSlot& slot) {
    if (!slot.Joined()) return;
    const auto at = static_cast<std::size_t>(slot.index);
    members_[at] = members_.back();
    slots_[at] = slots_.back();
    slots_[at]->index = slot.index;
    members_.pop_back();
    slots_.pop_back();
    slot.index = -1;
  }
  const std::vector<T*>& Members() const { return members_; }
  std::size_t Size() const { return members_.size(); }

 private:
  std::vector<T*> members_;
  std::vector<RosterSlot*> slots_;
};

}  // namespace iron
