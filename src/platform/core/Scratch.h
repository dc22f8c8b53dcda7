// Scratch: a vector kept by its owner only for its room and lent to one use at a time, so a
// walk repeated every frame allocates nothing once the room is there. A use nested inside
// another (a call-in that starts the same walk) finds the slot empty and takes room of its own.
#pragma once

#include <vector>

namespace iron {

template <class T>
class Scratch {
 public:
  explicit Scratch(std::vector<T>& slot) : slot_(slot) {
    items.swap(slot_);
    items.clear();
  }
  ~Scratch() {
    items.clear();
    if (slot_.capacity() < items.capacity()) slot_.swap(items);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  std::vector<T> items;

 private:
  std::vector<T>& slot_;
};

}  // namespace iron
