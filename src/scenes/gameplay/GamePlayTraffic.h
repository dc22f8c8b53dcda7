// The gameplay city's traffic: cars that drive the right-hand lane round the city's blocks,
// slow for corners and for what is ahead, and shatter when blasts and weapons reach them.
#pragma once

namespace iron {

class Handler;
class Scene;
struct CityMap;

void BuildGamePlayTraffic(Scene& scene, const CityMap& city, const Handler& handler);

}  // namespace iron
