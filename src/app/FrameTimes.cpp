/*
 * Keeps every frame's length, because percentiles can't be had from running sums, while phase
 * times are only summed. Summarize derives the figures on demand and Report formats them in
 * milliseconds.
 */
#include "app/FrameTimes.h"

#include <algorithm>
#include <cstdio>

namespace iron {

namespace {

// The value at fraction q of the sorted samples (nearest rank).
double Quantile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  // Adding 0.5 before truncating rounds to the nearest index. Five samples at q 0.5 give 2.5,
  // hence index 2, the middle one; ten at 0.99 give 9.41, hence the last.
  const auto rank = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(rank, sorted.size() - 1)];
}

}  // namespace

void FrameTimes::Reserve(int frames) {
  // A negative count would turn into a huge size in the cast, so only positive ones pass.
  if (frames > 0) frames_.reserve(static_cast<std::size_t>(frames));
}

void FrameTimes::Add(double frameSeconds, const FrameProfile& profile) {
  frames_.push_back(frameSeconds);
  for (int p = 0; p < FrameProfile::kPhases; ++p) sums_.seconds[p] += profile.seconds[p];
}

FrameTimes::Summary FrameTimes::Summarize() const {
  // Sorts a copy, so frames_ stays in the order the frames came.
  std::vector<double> sorted = frames_;
  std::sort(sorted.begin(), sorted.end());
  Summary summary;
  summary.p50 = Quantile(sorted, 0.5);
  summary.p99 = Quantile(sorted, 0.99);
  summary.max = sorted.empty() ? 0.0 : sorted.back();
  // With no frames the divisor is 1, so the phase means come out as zero.
  const double frames = frames_.empty() ? 1.0 : static_cast<double>(frames_.size());
  for (int p = 0; p < FrameProfile::kPhases; ++p) summary.meanPhases.seconds[p] = sums_.seconds[p] / frames;
  return summary;
}

std::string FrameTimes::Report() const {
  const Summary s = Summarize();
  char line[512];
  int used = std::snprintf(line, sizeof line, "frame p50 %.3f ms  p99 %.3f ms  max %.3f ms  |",
                           s.p50 * 1e3, s.p99 * 1e3, s.max * 1e3);
  // snprintf returns the length it wanted to write, so `used` can pass the buffer's size when text
  // is cut. The loop then stops before the remaining size would wrap around.
  for (int p = 0; p < FrameProfile::kPhases && used > 0 && used < static_cast<int>(sizeof line);
       ++p) {
    used += std::snprintf(line + used, sizeof line - static_cast<std::size_t>(used),
                          "  %s %.3f ms", FrameProfile::Name(p), s.meanPhases.seconds[p] * 1e3);
  }
  return line;
}

}  // namespace iron
