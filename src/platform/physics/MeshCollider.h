// MeshCollider: the convex hull of a list of vertices in the object's local space (a mesh's
// vertices, for one), for props and hulls that boxes and balls fit badly.
#pragma once

#include <vector>

#include "platform/physics/Collider.h"

namespace iron {

class MeshCollider final : public Collider {
 public:
  const std::vector<Vector3>& Vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices);
  // Only convex hulls are simulated; the flag is kept for scenes that state it.
  bool Convex() const { return true; }

  Bounds LocalBounds() const override;
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 lossyScale) const override;

 private:
  std::vector<Vector3> vertices_;
};

}  // namespace iron
