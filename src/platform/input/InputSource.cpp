#include "platform/input/InputSource.h"

#include <algorithm>

namespace iron {

void InputQueue::Collect(std::uint64_t frame, std::vector<InputEvent>& out) {
  // Stable: events for the same frame keep the order they were pushed in.
  std::vector<Pending> later;
  for (const Pending& p : pending_) {
    if (p.frame <= frame) {
      out.push_back(p.event);
    } else {
      later.push_back(p);
    }
  }
  pending_ = std::move(later);
}

}  // namespace iron
