// The Detour queries the navigation system answers with: nearest points checked by their true
// distance, paths straightened into corners, and the length of an agent's remaining corridor.
#pragma once

#include <DetourNavMeshQuery.h>

#include <memory>
#include <vector>

#include "platform/navigation/NavMesh.h"

class dtPathCorridor;

namespace iron {

class NavMeshQuery {
 public:
  struct Nearest {
    dtPolyRef polygon = 0;
    Vector3 point;
    float distance = 0;
    int area = 0;
  };

  NavMeshQuery() = default;
  NavMeshQuery(const NavMeshQuery&) = delete;
  NavMeshQuery& operator=(const NavMeshQuery&) = delete;

  bool Init(const dtNavMesh* mesh);
  void Reset() {
    query_.reset();
    mesh_ = nullptr;
  }
  bool Ready() const { return mesh_ != nullptr; }

  // The closest point of the polygons on the areas of `areaMask` within a sphere of
  // `maxDistance`. Detour's own nearest search works in a box and may answer with a polygon
  // outside the sphere, or with none at all while reporting success; this one does not.
  bool NearestPoint(Vector3 position, float maxDistance, int areaMask, Nearest& out) const;
  NavMeshPathStatus FindPath(Vector3 from, Vector3 to, int areaMask, float snapDistance,
                             std::vector<Vector3>& corners);
  // Distance along an agent's corridor, from its position to its target.
  float CorridorLength(const dtPathCorridor& corridor, std::vector<Vector3>& scratch) const;

  // The filter selecting the areas of `areaMask`; -1 selects them all.
  static dtQueryFilter FilterFor(int areaMask);
  static constexpr int kMaxPathPolygons = 2048;
  static constexpr int kMaxCorners = 512;
  static constexpr int kSearchNodes = 65535;

 private:
  void Straighten(Vector3 from, Vector3 to, const dtPolyRef* path, int count,
                  std::vector<Vector3>& corners) const;

  struct QueryDeleter {
    void operator()(dtNavMeshQuery* query) const { dtFreeNavMeshQuery(query); }
  };

  const dtNavMesh* mesh_ = nullptr;  // owned by the navigation system, which owns this too
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  mutable std::vector<dtPolyRef> found_;
  std::vector<dtPolyRef> path_;
  mutable std::vector<float> straight_;
};

}  // namespace iron
