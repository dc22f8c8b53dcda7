// The gameplay city's hazards: a tornado that wanders a loop of streets, a grey funnel of
// dust and debris with its howl, sweeping up props, traffic and ground enemies in its path
// for the player's score.
#pragma once

namespace iron {

class GameController;
class GameObject;
class Scene;
struct CityMap;

// Builds the tornado down the street from the start of the level being played, and lets
// what it can sweep up fly; returns the tornado.
GameObject* BuildGamePlayHazards(Scene& scene, const CityMap& city, const GameController& controller);

}  // namespace iron
