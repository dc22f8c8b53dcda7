// The scene's navigation settings: the size of the agents the mesh is built for, how finely
// it is sampled and tiled, and how far queries and agents reach to find the mesh.
#pragma once

namespace iron {

struct NavMeshBuildSettings {
  // How each tile's walkable area is cut into regions before it becomes polygons: watershed
  // gives the best polygons and costs most; layers is nearly as good on open streets and
  // much cheaper; monotone is cheapest and makes long thin polygons.
  enum class Partition { Watershed, Layers, Monotone };

  // The agents the mesh is carved for: the mesh keeps `agentRadius` away from walls and
  // ledges, leaves out places lower than `agentHeight`, steps up `agentClimb` and walks
  // slopes up to `agentSlope` degrees.
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  float agentClimb = 0.4f;
  float agentSlope = 45.0f;

  // Voxel size; 0 picks half the agent radius across and half of that upwards, which keeps
  // street corners and doorways accurate enough outdoors.
  float cellSize = 0.3f;
  float cellHeight = 0;
  // Tile edge in cells: a city is built tile by tile, so memory stays bounded and one tile
  // can be rebuilt alone.
  int tileSize = 128;
  Partition partition = Partition::Monotone;
  // Regions smaller than this (square metres) are dropped: specks on roofs and ledges.
  float minRegionArea = 2.0f;

  // How far an agent being placed, a destination and a path's ends are moved to reach the
  // mesh. Anything farther is off the mesh.
  float snapDistance = 2.5f;
  // Crowd capacity: agents beyond it stay off the mesh and say so.
  int maxAgents = 512;
};

}  // namespace iron
