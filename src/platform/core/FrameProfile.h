// FrameProfile: where one frame's time went, phase by phase, measured by the engine while
// profiling is on (a run with --fps-report), so a bot or CI run can say what the frame spends.
#pragma once

#include <array>

namespace iron {

struct FrameProfile {
  enum Phase {
    kFixedSteps,  // fixed updates, the physics step and its contacts
    kScripts,     // pointer events, Start, Update and LateUpdate
    kSequences,   // timed sequences and scheduled calls
    kAnimation,   // animators, agents and the crowd, tweens
    kLayout,      // the interface's layout pass and draw list
    kVisibility,  // what cameras see
    kDraw,        // the front end's drawing
    kPhases
  };
  std::array<double, kPhases> seconds{};

  static const char* Name(int phase) {
    static constexpr const char* kNames[kPhases] = {"fixed steps", "scripts", "sequences",
                                                    "animation", "layout", "visibility",
                                                    "draw"};
    return phase >= 0 && phase < kPhases ? kNames[phase] : "?";
  }
};

}  // namespace iron
