// The navigation agents of the gameplay scene: four-legged walker drones on the city's
// streets that wander, patrol their street, chase and strike or shoot, or run from the player,
// and the player's companions, white walkers that follow the form in play and shoot its enemies.
#pragma once

#include <vector>

#include "enemies/AIBehaviours.h"
#include "level/GameController.h"
#include "scenes/kit/ModelBuilder.h"

namespace iron {

class GameObject;
class Handler;
class Scene;
struct CityMap;

// What one walker is: how it behaves, notices and moves, and whether it shoots.
struct AgentDesign {
  AgentProperties::BehaviourType kind = AgentProperties::BehaviourType::Aggresive;
  EnemyDetectionProperties::DetectionType detection =
      EnemyDetectionProperties::DetectionType::FirstDetected;
  AgentProperties::MovementType movement = AgentProperties::MovementType::Navmesh;
  bool shooter = false;  // companions always shoot
  bool canStay = false;
  bool fov = false;
};

// What a scene's walkers share: the hostile shooters' bullet, the companions' homing shot,
// the explosion they die in, and the point companions follow (kept on the player's form).
struct AgentAssets {
  GameObject* bullet = nullptr;
  GameObject* homingShot = nullptr;
  GameObject* explosion = nullptr;
  GameObject* lead = nullptr;

  static AgentAssets Build(Scene& scene, Handler* handler);
};

// One walker at `placement`; one that moves by waypoints patrols the children of `waypoints`.
GameObject* BuildAgent(Scene& scene, const AgentDesign& design, const ModelPlacement& placement,
                       GameObject* waypoints, const AgentAssets& assets);

// Places each level's hostile agents and companions (as many as its plan asks) under its root.
void BuildGamePlayAgents(Scene& scene, const CityMap& city,
                         const std::vector<GameController::Level_Data>& levels, Handler& handler);

}  // namespace iron
