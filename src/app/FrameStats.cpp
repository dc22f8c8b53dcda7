/*
 * Accumulates per-frame timings in two running sums and formats them as text. Each frame goes into
 * both the current window and the run's total; a window that reaches a second is copied to shown_
 * and restarted. Readout therefore holds still between windows, while Report reads the total.
 * Times are stored in seconds and become milliseconds on the way out.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace iron {

void FrameStats::Sums::Add(double frame, double upd, double rend, int calls) {
  ++frames;
  time += frame;
  update += upd;
  render += rend;
  maxRender = std::max(maxRender, rend);
  drawCalls += calls;
}

void FrameStats::Add(double frameSeconds, double updateSeconds, double renderSeconds,
                     int drawCalls) {
  window_.Add(frameSeconds, updateSeconds, renderSeconds, drawCalls);
  total_.Add(frameSeconds, updateSeconds, renderSeconds, drawCalls);
  // The frame that crosses the second is counted whole: four frames of 0.3 s close a window of 1.2
  // s, which reads as 3 fps.
  if (window_.time >= 1.0) {
    shown_ = window_;
    window_ = Sums{};
  }
}

double FrameStats::MeanFps() const {
  // Frames over total time, not a mean of rates: frames of 0.1 s and 0.3 s give 5 fps.
  return total_.time > 0 ? static_cast<double>(total_.frames) / total_.time : 0.0;
}

std::string FrameStats::Readout() const {
  // Before the first window closes, the unfinished one is shown. Past the next check frames is not
  // zero, so the draw-call division below needs no guard.
  const Sums& s = shown_.frames > 0 ? shown_ : window_;
  if (s.frames == 0) return "measuring...";
  char line[160];
  std::snprintf(line, sizeof line, "%.0f fps  %.1f ms  update %.2f ms  render %.2f ms  %lld draw calls",
                s.time > 0 ? static_cast<double>(s.frames) / s.time : 0.0, s.Mean(s.time),
                s.Mean(s.update), s.Mean(s.render), s.drawCalls / s.frames);
  return line;
}

std::string FrameStats::Report() const {
  const Sums& s = total_;
  char line[240];
  std::snprintf(line, sizeof line,
                "ironshift: %lld frames, %.1f fps, frame %.2f ms, update %.2f ms, "
                "render %.2f ms (max %.2f ms), %lld draw calls a frame",
                s.frames, MeanFps(), s.Mean(s.time), s.Mean(s.update), s.Mean(s.render),
                s.maxRender * 1000.0, s.frames > 0 ? s.drawCalls / s.frames : 0);
  return line;
}

}  // namespace iron
