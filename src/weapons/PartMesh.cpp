#include "weapons/PartMesh.h"

#include <algorithm>
#include <memory>

#include "platform/core/Scene.h"
#include "platform/packages/AutoDestroy.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "weapons/MeshDestroy.h"

namespace iron {

namespace {

// Below this the cross product of two edges is noise: the triangle has no area to draw or to
// hull, and its normal would be anything.
constexpr float kMinDoubleArea = 1e-10f;

// The piece's farthest corners in 26 directions (towards the faces, edges and corners of a
// cube): the hull of these few points stands for the hull of all of them, a close fit for a
// tumbling fragment that costs a fraction of hulling thousands of cut vertices.
std::vector<Vector3> HullCorners(const std::vector<Vector3>& vertices) {
  std::vector<Vector3> corners;
  if (vertices.empty()) return corners;
  corners.reserve(26);
  for (int x = -1; x <= 1; ++x) {
    for (int y = -1; y <= 1; ++y) {
      for (int z = -1; z <= 1; ++z) {
        if (x == 0 && y == 0 && z == 0) continue;
        const Vector3 direction(static_cast<float>(x), static_cast<float>(y),
                                static_cast<float>(z));
        const Vector3* best = &vertices.front();
        float reach = Vector3::Dot(*best, direction);
        for (const Vector3& v : vertices) {
          const float d = Vector3::Dot(v, direction);
          if (d > reach) reach = d, best = &v;
        }
        if (std::find(corners.begin(), corners.end(), *best) == corners.end()) {
          corners.push_back(*best);
        }
      }
    }
  }
  return corners;
}

}  // namespace

void PartMesh::AddTriangle(int submesh, Vector3 vert1, Vector3 vert2, Vector3 vert3,
                           Vector3 normal1, Vector3 normal2, Vector3 normal3, Vector2 uv1,
                           Vector2 uv2, Vector2 uv3) {
  if (submesh < 0) return;
  if (Vector3::Cross(vert2 - vert1, vert3 - vert1).SqrMagnitude() <
      kMinDoubleArea * kMinDoubleArea) {
    return;
  }
  if (static_cast<int>(_Triangles.size()) <= submesh) _Triangles.resize(submesh + 1);
  std::vector<int>& list = _Triangles[submesh];
  for (const Vector3& v : {vert1, vert2, vert3}) {
    list.push_back(static_cast<int>(_Verticies.size()));
    _Verticies.push_back(v);
    Bounds.Encapsulate(v);
  }
  _Normals.insert(_Normals.end(), {normal1, normal2, normal3});
  _UVs.insert(_UVs.end(), {uv1, uv2, uv3});
}

void PartMesh::FillArrays() {
  Vertices = std::move(_Verticies);
  Normals = std::move(_Normals);
  Triangles = std::move(_Triangles);
  UV = std::move(_UVs);
  _Verticies.clear();
  _Normals.clear();
  _Triangles.clear();
  _UVs.clear();
}

bool PartMesh::IsEmpty() const {
  for (const std::vector<int>& list : Triangles) {
    if (!list.empty()) return false;
  }
  return true;
}

void PartMesh::MakeGameobject(MeshDestroy& original) {
  const GameObject& source = *original.gameObject();
  const Transform& from = *source.transform();
  Scene& scene = *source.scene();
  // Put together before it wakes, so its collider is hulled once, from the corners given.
  scene.BeginDeferredActivation();
  GameObject* fragment = scene.CreateGameObject(source.name);
  // The world scale, so a piece of something under a scaled parent is as big as it was.
  fragment->transform()->SetPositionAndRotation(from.Position(), from.Rotation());
  fragment->transform()->SetLocalScale(from.LossyScale());
  fragment->SetLayer(source.Layer());

  auto mesh = std::make_shared<Mesh>();
  const MeshFilter* sourceFilter = source.GetComponent<MeshFilter>();
  if (sourceFilter != nullptr && sourceFilter->sharedMesh())
    mesh->name = sourceFilter->sharedMesh()->name;
  mesh->SetVertices(Vertices);
  mesh->SetNormals(Normals);
  mesh->SetUV(UV);
  mesh->SetSubMeshCount(static_cast<int>(Triangles.size()));
  for (std::size_t i = 0; i < Triangles.size(); ++i) {
    mesh->SetTriangles(Triangles[i], static_cast<int>(i));
  }
  mesh->RecalculateBounds();
  Bounds = mesh->bounds();

  MeshRenderer* renderer = fragment->AddComponent<MeshRenderer>();
  if (const MeshRenderer* sourceRenderer = source.GetComponent<MeshRenderer>()) {
    renderer->SetSharedMaterials(sourceRenderer->sharedMaterials());
  }
  fragment->AddComponent<MeshFilter>()->SetMesh(mesh);
  fragment->AddComponent<MeshCollider>()->SetVertices(HullCorners(mesh->Vertices()));
  fragment->AddComponent<Rigidbody>();
  MeshDestroy* again = fragment->AddComponent<MeshDestroy>();
  again->CutCascades = original.CutCascades;
  again->ExplodeForce = original.ExplodeForce;
  fragment->AddComponent<AutoDestroy>();
  gameObject = fragment;
  scene.EndDeferredActivation();
}

}  // namespace iron
