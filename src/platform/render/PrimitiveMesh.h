// The primitive shapes models, colliders and level blocks are made of: box, sphere, capsule,
// cylinder, cone and plane, with normals and texture coordinates. The solids are closed and
// wound outward (see Mesh.h); the plane is one-sided and faces up.
#pragma once

#include <memory>

#include "platform/render/Mesh.h"

namespace iron {

enum class PrimitiveType { Cube, Sphere, Capsule, Cylinder, Cone, Plane };

class PrimitiveMesh {
 public:
  // Unit shapes centred on the origin, as the kit scales them: a cube of side 1; a sphere of
  // diameter 1; a capsule and a cylinder of diameter 1 and height 2 along Y; a cone of base
  // diameter 1 and height 1 with its tip up; a plane of 10 x 10 on XZ.
  static std::shared_ptr<Mesh> Create(PrimitiveType type);
  // One unit mesh per type for the whole process, so every model made of it shares one upload.
  // Treat it as read-only: MeshFilter::mesh() hands out an editable copy.
  static std::shared_ptr<Mesh> Shared(PrimitiveType type);
  // The shared sphere, capsule, cylinder and cone in fewer facets, for where the difference
  // can't be seen (far off, or in a shadow); the cube and the plane are already as plain.
  static std::shared_ptr<Mesh> SharedCoarse(PrimitiveType type);

  static std::shared_ptr<Mesh> Box(Vector3 size);
  static std::shared_ptr<Mesh> Sphere(float radius, int segments = 16, int rings = 10);
  // `height` is the full length, caps included; it is at least the diameter.
  static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 16,
                                       int capRings = 8);
  static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16);
  static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 16);
  // `subdivisions` cells along each side.
  static std::shared_ptr<Mesh> Plane(float width, float depth, int subdivisions = 10);

  static const char* TypeName(PrimitiveType type);
};

}  // namespace iron
