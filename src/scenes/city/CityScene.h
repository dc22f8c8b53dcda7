// The "City" scene: the whole city under the afternoon sun with a camera circling over it, to
// look the place over (and to time how long the city takes to build).
#pragma once

namespace iron {

class Scene;

inline constexpr const char* kCitySceneName = "City";

void BuildCityScene(Scene& scene);

}  // namespace iron
