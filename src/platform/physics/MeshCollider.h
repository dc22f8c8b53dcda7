// MeshCollider: the convex hull of a list of vertices in the object's local space: a mesh's
// vertices, for one, for props and hulls that boxes and balls fit badly. Without vertices or a
// mesh of its own it takes the mesh of its object's MeshFilter.
#pragma once

#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

namespace iron {

class Mesh;

class MeshCollider final : public Collider {
 public:
  // The vertices the hull is built from: the ones set, else the shared mesh's, else those of
  // the object's MeshFilter.
  const std::vector<Vector3>& Vertices() const;
  void SetVertices(std::vector<Vector3> vertices);
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  // Takes the mesh's vertices as they are when the collider joins or is rebuilt.
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  // Only convex hulls are simulated; the flag is kept for scenes that state it.
  bool Convex() const { return true; }

  Bounds LocalBounds() const override;
  std::unique_ptr<btCollisionShape> BuildShape(Vector3 lossyScale) const override;

 private:
  std::vector<Vector3> vertices_;
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace iron
