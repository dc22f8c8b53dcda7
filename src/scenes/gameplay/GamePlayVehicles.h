// The vehicles parked in the gameplay city for the player to take: a tank whose turret gun
// shells what it hits, and a drone that flies over the streets. Both stand on the plaza by
// the levels' start; a prompt offers them to a form that comes near.
#pragma once

namespace iron {

class Scene;
class VehicleBoarding;
struct CityMap;

// Where the tank and the drone are parked: on the open plaza nearest the middle crossing.
struct VehicleSpots {
  float tankX, tankZ, tankYaw;
  float droneX, droneZ;
};
VehicleSpots GamePlayVehicleSpots(const CityMap& city);

// Builds them with their cameras, controls and the boarding prompt; the HUD must be built.
VehicleBoarding* BuildGamePlayVehicles(Scene& scene, const CityMap& city);

}  // namespace iron
