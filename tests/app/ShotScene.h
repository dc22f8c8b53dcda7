// A small scene whose picture is known: a camera at the origin looking along +Z at a red box
// in front of a larger blue one, a ground plane seen from above and a ceiling seen from below
// (which face culling must hide), a half-transparent white box, a magenta line, and a UI with
// a yellow corner panel and a white label on a dark bar. The spots say where each shows on a
// 16:9 screen, as fractions from the top-left corner.
#pragma once

#include <string>

#include "platform/math/Color.h"

namespace iron {

class Scene;

namespace shot {

inline constexpr Color kSky{0.2f, 0.4f, 0.8f, 1};
inline constexpr Color kPanel{1.0f, 0.8f, 0.0f, 1};
inline constexpr Color kLabelBar{0.1f, 0.1f, 0.1f, 1};
inline constexpr Color kLine{1.0f, 0.0f, 1.0f, 1};
inline constexpr char kSceneName[] = "PictureTest";

struct Spot {
  float x, y;  // fractions of the width and height, from the top left
};
inline constexpr Spot kCentre{0.5f, 0.5f};          // the red box
inline constexpr Spot kAboveRedBox{0.5f, 0.29f};    // the blue box behind it
inline constexpr Spot kGround{0.5f, 0.95f};         // the ground, from above
inline constexpr Spot kCeiling{0.5f, 0.05f};        // the ceiling's back: sky
inline constexpr Spot kGlass{0.25f, 0.5f};          // the see-through box over the sky
inline constexpr Spot kLineMiddle{0.768f, 0.292f};  // the line
inline constexpr Spot kPanelSpot{0.03f, 0.95f};     // the yellow panel, bottom left

void Build(Scene& scene);

}  // namespace shot
}  // namespace iron
