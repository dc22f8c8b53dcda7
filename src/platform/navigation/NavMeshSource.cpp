/*
 * Turns the colliders or mesh of marked objects into geometry for a navigation mesh build.
 * CollectFrom walks the scene from its roots and calls AddTo on the sources it meets; AddTo tries
 * the colliders and turns to the mesh only when they gave nothing. Nothing is cached, so shapes
 * and transforms count as they are at the moment of the call.
 */
#include "platform/navigation/NavMeshSource.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/services/Debug.h"

namespace iron {

// The result is dropped: the request itself is what gives the scene its navigation system.
void NavMeshSource::Awake() { gameObject()->scene()->GetSystem<NavigationSystem>(); }

// Triggers and disabled colliders do not count as added, so an object with only those falls back
// to its mesh.
bool NavMeshSource::AddColliders(NavMeshGeometry& out, const Matrix4x4& localToWorld,
                                 int code) const {
  bool added = false;
  for (const Collider* collider : GetComponents<Collider>()) {
    // A trigger is a zone, not something to stand on or walk around.
    if (collider->IsTrigger() || !collider->Enabled()) continue;
    if (const auto* box = dynamic_cast<const BoxCollider*>(collider)) {
      out.AddBox(localToWorld, box->Center(), box->Size(), code);
    } else if (const auto* hull = dynamic_cast<const MeshCollider*>(collider)) {
      std::vector<Vector3> points;
      points.reserve(hull->Vertices().size());
      // The hull is expected in the space of the matrix, so the collider's center is added before
      // the transform.
      for (const Vector3& v : hull->Vertices()) points.push_back(v + hull->Center());
      out.AddConvexHull(localToWorld, points, code);
    } else {
      // Balls and capsules count by the box around them, which is what an obstacle needs.
      const Bounds local = collider->LocalBounds();
      out.AddBox(localToWorld, local.center, local.size(), code);
    }
    added = true;
  }
  return added;
}

bool NavMeshSource::AddMesh(NavMeshGeometry& out, const Matrix4x4& localToWorld, int code) const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (filter == nullptr || !filter->sharedMesh() || filter->sharedMesh()->IsEmpty()) return false;
  const Mesh& mesh = *filter->sharedMesh();
  std::vector<Vector3> world;
  world.reserve(mesh.Vertices().size());
  // AddTriangles takes no matrix, so the vertices are brought to world space here.
  for (const Vector3& v : mesh.Vertices()) world.push_back(localToWorld.MultiplyPoint3x4(v));
  out.AddTriangles(world, mesh.Triangles(), code);
  return true;
}

bool NavMeshSource::AddTo(NavMeshGeometry& out) const {
  const Matrix4x4 localToWorld = transform()->LocalToWorldMatrix();
  // An obstacle's area is ignored: the code is then -1, while walkable ground of area 3 passes 3.
  const int code = walkable ? area : NavMeshGeometry::kObstacle;
  return AddColliders(out, localToWorld, code) || AddMesh(out, localToWorld, code);
}

void NavMeshSource::CollectFrom(const Scene& scene, NavMeshGeometry& out) {
  // Walked by the objects' own flags rather than ActiveInHierarchy, so a build asked for while
  // the scene is still waking its objects sees all of them.
  std::vector<const Transform*> stack;
  for (const GameObject* root : scene.GetRootGameObjects()) stack.push_back(root->transform());
  while (!stack.empty()) {
    const Transform* t = stack.back();
    stack.pop_back();
    const GameObject* go = t->gameObject();
    // Children are pushed only further down, so an inactive object takes its whole subtree out of
    // the build.
    if (!go->ActiveSelf()) continue;
    for (const NavMeshSource* source : go->GetComponents<NavMeshSource>()) {
      if (!source->AddTo(out)) {
        Debug::LogWarning("NavMeshSource on '" + go->name +
                          "' has no collider or mesh to build the navigation mesh from");
      }
    }
    for (const Transform* child : t->Children()) stack.push_back(child);
  }
}

}  // namespace iron
