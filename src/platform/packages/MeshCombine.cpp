/*
 * Walks the object tree under a root, gathers the filter and renderer pairs that draw something,
 * and rewrites their geometry in the root's space as one mesh. Vertices of all parts go into
 * shared arrays, while triangle indices are sorted into one list per distinct material. A list's
 * position is both its sub-mesh number and its slot in the root renderer's materials, so the two
 * must be produced in the same order. The parts' components are destroyed only after the combined
 * mesh is built, since building reads their meshes and transforms.
 */
#include "platform/packages/MeshCombine.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

// Borrowed pointers to two components of one object; they are good only until Combine destroys the
// parts.
struct Part {
  MeshFilter* filter;
  MeshRenderer* renderer;
};

// The parts under root that draw a mesh, skipping switched-off objects and kept subtrees.
void Collect(const GameObject& object, const MeshCombine::Keep& keep, bool isRoot,
             std::vector<Part>& out) {
  // A switched-off object takes its whole subtree with it, the root included. The root is never
  // put to keep, so a test that happens to match it cannot stop the bake.
  if (!object.ActiveSelf() || (!isRoot && keep && keep(object))) return;
  MeshFilter* filter = object.GetComponent<MeshFilter>();
  MeshRenderer* renderer = object.GetComponent<MeshRenderer>();
  if (filter != nullptr && renderer != nullptr && renderer->Enabled() && filter->sharedMesh() &&
      !filter->sharedMesh()->IsEmpty()) {
    out.push_back({filter, renderer});
  }
  for (const Transform* child : object.transform()->Children()) {
    Collect(*child->gameObject(), keep, false, out);
  }
}

class Builder {
 public:
  void Add(const Mesh& source, const Matrix4x4& toRoot, const Renderer& renderer) {
    const Mesh* mesh = &source;
    Mesh withNormals;
    // The loop below reads one normal per vertex, so a mesh without a full set gets them
    // recalculated. That is done on a copy, as the source is a shared mesh that others may draw.
    if (static_cast<int>(source.Normals().size()) != source.VertexCount()) {
      withNormals = source;
      withNormals.RecalculateNormals();
      mesh = &withNormals;
    }
    // Normals go through the inverse transpose, so stretched boxes keep square edges; a
    // mirroring transform turns the triangles inside out unless their order is flipped.
    const Matrix4x4 normalMatrix = toRoot.Inverse().Transpose();
    const Vector3 c0 = toRoot.MultiplyVector(Vector3::right());
    const Vector3 c1 = toRoot.MultiplyVector(Vector3::up());
    const Vector3 c2 = toRoot.MultiplyVector(Vector3::forward());
    // The sign of the triple product tells handedness: a scale of (-1, 1, 1) gives c0 x c1 = (0,
    // 0, -1), whose dot with c2 = (0, 0, 1) is -1, so the part is mirrored.
    const bool mirrored = Vector3::Dot(Vector3::Cross(c0, c1), c2) < 0;

    // Must be read before the vertices are added. Indices in a source mesh count from its own
    // first vertex, so with 24 vertices already stored, its index 5 becomes 29.
    const int base = static_cast<int>(vertices_.size());
    const bool hasUv = static_cast<int>(mesh->UV().size()) == mesh->VertexCount();
    for (int i = 0; i < mesh->VertexCount(); ++i) {
      vertices_.push_back(toRoot.MultiplyPoint3x4(mesh->Vertices()[i]));
      normals_.push_back(normalMatrix.MultiplyVector(mesh->Normals()[i]).Normalized());
      uv_.push_back(hasUv ? mesh->UV()[i] : Vector2());
    }
    const auto& materials = renderer.sharedMaterials();
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
      std::shared_ptr<Material> material;
      if (!materials.empty()) {
        // When there are fewer materials than sub-meshes the last one is repeated: two materials
        // over three sub-meshes give slots 0, 1, 1. With no materials the group's material stays
        // null.
        material = materials[std::min<std::size_t>(s, materials.size() - 1)];
      }
      // This reference holds only until the next GroupFor call, which may grow groups_ and move
      // the lists.
      std::vector<int>& triangles = GroupFor(material);
      const std::vector<int>& source = mesh->GetTriangles(s);
      // Stops before an incomplete last triple. For a mirrored part, corners 0, 1, 2 are written
      // as 0, 2, 1.
      for (std::size_t t = 0; t + 2 < source.size(); t += 3) {
        triangles.push_back(base + source[t]);
        triangles.push_back(base + source[mirrored ? t + 2 : t + 1]);
        triangles.push_back(base + source[mirrored ? t + 1 : t + 2]);
      }
    }
  }

  // Moves the vertex and triangle data out, so the builder can be finished only once. The groups
  // and their materials stay, which lets Materials be called afterwards.
  std::shared_ptr<Mesh> Finish(std::string name) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = std::move(name);
    mesh->SetVertices(std::move(vertices_));
    mesh->SetNormals(std::move(normals_));
    mesh->SetUV(std::move(uv_));
    mesh->SetSubMeshCount(static_cast<int>(groups_.size()));
    for (std::size_t g = 0; g < groups_.size(); ++g) {
      mesh->SetTriangles(std::move(groups_[g].triangles), static_cast<int>(g));
    }
    mesh->RecalculateBounds();
    return mesh;
  }

  std::vector<std::shared_ptr<Material>> Materials() const {
    std::vector<std::shared_ptr<Material>> out;
    for (const Group& g : groups_) out.push_back(g.material);
    return out;
  }

 private:
  struct Group {
    std::shared_ptr<Material> material;
    std::vector<int> triangles;
  };

  // Materials match by pointer, so two equal-looking instances keep separate sub-meshes. Groups
  // stand in the order their materials were first met.
  std::vector<int>& GroupFor(const std::shared_ptr<Material>& material) {
    for (Group& g : groups_) {
      if (g.material == material) return g.triangles;
    }
    groups_.push_back({material, {}});
    return groups_.back().triangles;
  }

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Group> groups_;
};

}  // namespace

MeshFilter* MeshCombine::Combine(GameObject& root, const Keep& keep) {
  std::vector<Part> parts;
  Collect(root, keep, true, parts);
  if (parts.empty()) {
    Debug::LogWarning("MeshCombine: '" + root.name + "' has no meshes to combine");
    return nullptr;
  }
  const Matrix4x4 worldToRoot = root.transform()->WorldToLocalMatrix();
  Builder builder;
  for (const Part& part : parts) {
    builder.Add(*part.filter->sharedMesh(),
                worldToRoot * part.filter->transform()->LocalToWorldMatrix(), *part.renderer);
  }
  std::shared_ptr<Mesh> combined = builder.Finish(root.name + " (combined)");
  for (const Part& part : parts) {
    // The root's own filter and renderer are kept, because they are reused below to hold the
    // result.
    if (part.filter->gameObject() == &root) continue;
    DestroyImmediate(part.renderer);
    DestroyImmediate(part.filter);
  }
  MeshFilter* filter = root.GetComponent<MeshFilter>();
  if (filter == nullptr) filter = root.AddComponent<MeshFilter>();
  MeshRenderer* renderer = root.GetComponent<MeshRenderer>();
  if (renderer == nullptr) renderer = root.AddComponent<MeshRenderer>();
  filter->SetMesh(std::move(combined));
  renderer->SetSharedMaterials(builder.Materials());
  return filter;
}

}  // namespace iron
