// "TestWalk": a yard to try the character on: a posed kit robot walked, run, jumped, kicked and
// punched by keys, pad or the on-screen controls, an orbit camera, crates to push, two
// standing robots with health bars to knock down, a ship overhead and the mini-map radar.
// Loaded by name (--scene TestWalk), outside the game's build list.
#pragma once

#include <memory>

namespace iron {

class AnimatorController;
class Scene;

inline constexpr const char* kTestWalkSceneName = "TestWalk";

void BuildTestWalk(Scene& scene);
// The walker's controller: "Grounded" and "Airborne" on "OnGround", three kicks on trigger
// "Kick" by int "KickNumber", three punches on "Punch" by "PunchNumber".
std::shared_ptr<const AnimatorController> WalkerController();

}  // namespace iron
