// CityMeshBatch: gathers the city's static geometry (streets, pavements, facades, windows,
// lamps, trees) into one mesh per district with one sub-mesh per material, so the whole city
// draws in a few hundred calls instead of tens of thousands and is culled district by district.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/render/PrimitiveMesh.h"

namespace iron {

class GameObject;
class Material;
class Mesh;
class Scene;
class Transform;

class CityMeshBatch {
 public:
  // A primitive of unit size, placed by `model` (translation, rotation, scale).
  void Add(PrimitiveType type, const std::shared_ptr<Material>& material, const Matrix4x4& model);
  // Every triangle of a mesh, placed by `model`, in one material.
  void AddMesh(const Mesh& mesh, const std::shared_ptr<Material>& material, const Matrix4x4& model);
  // An axis-aligned box from its centre and size: most of a city is boxes.
  void Box(const std::shared_ptr<Material>& material, Vector3 centre, Vector3 size);
  // Only the top of such a box, for paint on the road: its sides and bottom are never seen.
  void Top(const std::shared_ptr<Material>& material, Vector3 centre, Vector3 size);

  bool Empty() const { return parts_.empty(); }
  // The batch as one object under `parent` (a mesh filter and a renderer with one material per
  // sub-mesh); the batch is empty again afterwards. Null when nothing was added.
  GameObject* Finish(Scene& scene, std::string name, Transform* parent);

 private:
  struct Part {
    std::shared_ptr<Material> material;
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<int> triangles;
  };
  Part& PartFor(const std::shared_ptr<Material>& material);

  std::vector<Part> parts_;
};

}  // namespace iron
