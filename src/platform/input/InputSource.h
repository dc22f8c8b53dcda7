// InputSource: where Input takes each frame's device events from. InputQueue is the one the
// engine starts with: the front end pushes what its devices did, and tests or the headless
// runner push events now or for a later frame, so a scripted run replays exactly.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/input/InputEvent.h"

namespace iron {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends the events that belong to frame `frame`, in the order they happened.
  virtual void Collect(std::uint64_t frame, std::vector<InputEvent>& out) = 0;
};

class InputQueue : public InputSource {
 public:
  // Delivered at the start of the next frame.
  void Push(const InputEvent& event) { pending_.push_back({0, event}); }
  // Delivered at the start of frame `frame` (Time::FrameCount() during that frame), or of the
  // next frame when that one has already begun.
  void PushAtFrame(std::uint64_t frame, const InputEvent& event) {
    pending_.push_back({frame, event});
  }
  std::size_t PendingCount() const { return pending_.size(); }
  void Clear() { pending_.clear(); }

  void Collect(std::uint64_t frame, std::vector<InputEvent>& out) override;

 private:
  struct Pending {
    std::uint64_t frame;
    InputEvent event;
  };
  std::vector<Pending> pending_;
};

}  // namespace iron
