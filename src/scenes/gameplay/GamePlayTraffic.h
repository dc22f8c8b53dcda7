// The gameplay city's traffic: cars that drive the right-hand lane round the city's blocks,
// slow for corners and for what is ahead, and shatter when blasts and weapons reach them.
#pragma once

namespace iron {

class Handler;
class Scene;
struct CityMap;

// The level's cars: six to a loop, 18 at most, unless `cars` asks for another number.
void BuildGamePlayTraffic(Scene& scene, const CityMap& city, const Handler& handler, int cars = 0);

}  // namespace iron
