// Turns navigation geometry into a tiled Detour mesh through the Recast pipeline, one tile at
// a time, and reports what it built and how long it took.
#pragma once

#include <Recast.h>

#include <memory>

#include "platform/navigation/NavMeshBuildSettings.h"
#include "platform/navigation/NavMeshGeometry.h"

class dtNavMesh;

namespace iron {

struct NavMeshDeleter {
  void operator()(dtNavMesh* mesh) const;
};
using NavMeshPtr = std::unique_ptr<dtNavMesh, NavMeshDeleter>;

struct NavMeshBuildReport {
  int tiles = 0;
  int polygons = 0;
  double milliseconds = 0;
};

// The per-tile Recast configuration the settings give for geometry within `bounds`: tile
// size, border and voxel sizes; the tile's own box is filled in per tile.
rcConfig NavMeshTileConfig(const NavMeshBuildSettings& settings, const Bounds& bounds);
// The settings with anything unusable (zero, negative, NaN) replaced by its default, each
// replacement logged.
NavMeshBuildSettings SanitizedSettings(const NavMeshBuildSettings& settings);

class NavMeshBuilder {
 public:
  // A mesh with no tiles when nothing in the geometry is walkable; null only when Detour
  // itself cannot be set up.
  static NavMeshPtr Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                          NavMeshBuildReport& report);
};

}  // namespace iron
