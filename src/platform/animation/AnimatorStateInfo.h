// What an animator tells the game and the renderer about the states it plays: the state's
// description, the clips playing and the pose to draw.
#pragma once

#include "platform/core/Name.h"

namespace iron {

struct AnimatorStateInfo {
  Name name;                 // empty when the animator plays nothing
  float normalizedTime = 0;  // 0 at entry, 1 after one pass; keeps counting passes after that
  float length = 0;          // seconds one pass takes at the current speeds
  float speed = 1;           // the state's own speed
  bool loop = false;

  bool IsName(Name stateName) const { return !name.empty() && name == stateName; }
};

// A clip the base layer plays; clips are named after their states.
struct AnimatorClipInfo {
  Name clip;
  float length = 0;  // seconds of one pass at speed 1
  float weight = 1;
};

// What a model needs to be posed: the state blended toward and, during a transition, the one
// blended away from. Normalised times here stay within one pass of the clip (wrapped for
// looping states, held at 1 for one-shots), ready to pick a frame.
struct AnimatorPose {
  Name state;
  float normalizedTime = 0;
  Name previousState;
  float previousNormalizedTime = 0;
  float previousWeight = 0;  // 1 when a transition starts, 0 once it is over
};

}  // namespace iron
