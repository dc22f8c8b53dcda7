// NavMeshSource: marks its object as walkable ground (of an area) or as an obstacle for the
// scene's navigation mesh. The shapes are its object's colliders, or its mesh when it has no
// collider; they are read when the mesh is built.
#pragma once

#include "platform/core/Component.h"
#include "platform/navigation/NavMeshGeometry.h"

namespace iron {

class Scene;

class NavMeshSource : public Component {
 public:
  bool walkable = true;
  // The walkable area, 0 to 15; an area mask selects areas by bit.
  int area = 0;

  // A scene with a source gets its navigation system, which builds on the first frame.
  void Awake() override;

  // Adds this object's shapes; false when it has none to give.
  bool AddTo(NavMeshGeometry& out) const;
  // The sources of every object that is active, or will be once the scene has loaded.
  static void CollectFrom(const Scene& scene, NavMeshGeometry& out);

 private:
  bool AddColliders(NavMeshGeometry& out, const Matrix4x4& localToWorld, int code) const;
  bool AddMesh(NavMeshGeometry& out, const Matrix4x4& localToWorld, int code) const;
};

}  // namespace iron
