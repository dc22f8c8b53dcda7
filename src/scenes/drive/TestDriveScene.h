// The "TestDrive" scene: a road loop round a block of buildings, with kerbs, two lanes of
// traffic going opposite ways, and the player's car behind a chase camera, driven with keys,
// a pad or the on-screen stick and brake button.
#pragma once

namespace iron {

class Scene;

inline constexpr const char* kTestDriveSceneName = "TestDrive";

void BuildTestDrive(Scene& scene);

}  // namespace iron
