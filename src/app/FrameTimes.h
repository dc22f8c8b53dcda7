// FrameTimes: the length of every frame of a run and where its time went, for --fps-report:
// frame time at the median, the 99th percentile and the worst, and the mean of each phase.
#pragma once

#include <string>
#include <vector>

#include "platform/core/FrameProfile.h"

namespace iron {

class FrameTimes {
 public:
  struct Summary {
    double p50 = 0, p99 = 0, max = 0;  // seconds
    FrameProfile meanPhases;           // seconds a frame, phase by phase
  };

  void Reserve(int frames);
  void Add(double frameSeconds, const FrameProfile& profile);
  // "frame p50 0.021 ms  p99 0.048 ms  max 0.310 ms  |  fixed steps 0.004 ms  scripts ..."
  std::string Report() const;
  Summary Summarize() const;

 private:
  std::vector<double> frames_;
  FrameProfile sums_;
};

}  // namespace iron
