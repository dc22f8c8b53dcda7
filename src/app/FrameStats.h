// Frame-time figures of the desktop loop: frames per second, the engine's update time, the
// renderer's CPU time and its draw calls, over a sliding second for the F3 readout and over
// the whole run for --fps-report.
#pragma once

#include <string>

namespace iron {

class FrameStats {
 public:
  // One finished frame: its real length, the engine's time without drawing, the renderer's
  // CPU time, all in seconds, and the draw calls it made.
  void Add(double frameSeconds, double updateSeconds, double renderSeconds, int drawCalls);

  // "60 fps  16.7 ms  update 0.42 ms  render 0.81 ms  12 draw calls", over the last second.
  std::string Readout() const;
  // The run's summary line for --fps-report.
  std::string Report() const;

  long long Frames() const { return total_.frames; }
  double MeanRenderMs() const { return total_.Mean(total_.render); }
  double MaxRenderMs() const { return total_.maxRender * 1000.0; }
  double MeanFps() const;

 private:
  struct Sums {
    long long frames = 0;
    double time = 0, update = 0, render = 0, maxRender = 0;
    long long drawCalls = 0;
    double Mean(double sum) const { return frames > 0 ? sum / static_cast<double>(frames) * 1000.0 : 0.0; }
    void Add(double frame, double upd, double rend, int calls);
  };

  Sums window_;  // the second being counted
  Sums shown_;   // the last full second
  Sums total_;
};

}  // namespace iron
