/*
 * Copies shapes into already placed vertices and sorts them by material into parts, each with
 * indices that count from zero. Box, Top and Add all end in AddMesh, which appends to the part for
 * its material. Finish joins the parts into one vertex list and empties the batch.
 */
#include "scenes/city/CityMeshBatch.h"

#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace iron {

// Materials are matched by pointer, so two that look alike still make two parts. The reference
// holds only until another new material grows the vector.
CityMeshBatch::Part& CityMeshBatch::PartFor(const std::shared_ptr<Material>& material) {
  for (Part& part : parts_) {
    if (part.material == material) return part;
  }
  parts_.push_back(Part{material, {}, {}, {}});
  return parts_.back();
}

void CityMeshBatch::Add(PrimitiveType type, const std::shared_ptr<Material>& material,
                        const Matrix4x4& model) {
  AddMesh(*PrimitiveMesh::Shared(type), material, model);
}

void CityMeshBatch::AddMesh(const Mesh& shape, const std::shared_ptr<Material>& material,
                            const Matrix4x4& model) {
  Part& part = PartFor(material);
  // A shape's indices count from its own first vertex: added after 24 others, its index 0 is
  // stored as 24.
  const int first = static_cast<int>(part.vertices.size());
  // Normals follow the inverse transpose, so a stretched box keeps its faces' normals square.
  const Matrix4x4 normalModel = model.Inverse().Transpose();
  const auto& vertices = shape.Vertices();
  const auto& normals = shape.Normals();
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    part.vertices.push_back(model.MultiplyPoint3x4(vertices[i]));
    // A missing normal becomes straight up, which keeps both lists the same length.
    const Vector3 n = i < normals.size() ? normals[i] : Vector3::up();
    part.normals.push_back(normalModel.MultiplyVector(n).Normalized());
  }
  for (int index : shape.Triangles()) part.triangles.push_back(first + index);
}

void CityMeshBatch::Box(const std::shared_ptr<Material>& material, Vector3 centre, Vector3 size) {
  Add(PrimitiveType::Cube, material, Matrix4x4::TRS(centre, Quaternion::identity(), size));
}

void CityMeshBatch::Top(const std::shared_ptr<Material>& material, Vector3 centre, Vector3 size) {
  static const std::shared_ptr<Mesh> kQuad = PrimitiveMesh::Plane(1, 1, 1);
  // The y scale stays 1 even for a box of no height, because AddMesh needs a matrix it can invert.
  AddMesh(*kQuad, material,
          Matrix4x4::TRS(centre + Vector3(0, size.y / 2, 0), Quaternion::identity(), {size.x, 1, size.z}));
}

GameObject* CityMeshBatch::Finish(Scene& scene, std::string name, Transform* parent) {
  if (parts_.empty()) return nullptr;
  auto mesh = std::make_shared<Mesh>();
  mesh->name = name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<std::shared_ptr<Material>> materials;
  std::vector<std::vector<int>> triangles;
  for (Part& part : parts_) {
    const int offset = static_cast<int>(vertices.size());
    vertices.insert(vertices.end(), part.vertices.begin(), part.vertices.end());
    normals.insert(normals.end(), part.normals.begin(), part.normals.end());
    // Shifts the part into the joined list: after a part of 100 vertices, index 0 becomes 100.
    // Triangles and materials are pushed together, so sub-mesh s goes with material s.
    for (int& index : part.triangles) index += offset;
    triangles.push_back(std::move(part.triangles));
    materials.push_back(part.material);
  }
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetSubMeshCount(static_cast<int>(triangles.size()));
  for (std::size_t s = 0; s < triangles.size(); ++s) {
    mesh->SetTriangles(std::move(triangles[s]), static_cast<int>(s));
  }
  mesh->RecalculateBounds();
  parts_.clear();

  GameObject* go = scene.CreateGameObject(std::move(name), parent);
  go->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
  go->AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(materials));
  return go;
}

}  // namespace iron
