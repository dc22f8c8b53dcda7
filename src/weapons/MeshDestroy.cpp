/*
 * Shatters an object by repeated halving: the mesh is copied into one piece, every pass cuts each
 * piece with its own random plane into two, and the pieces that hold triangles become fragment
 * objects. For each side of a plane, GenerateMesh sorts the triangles, CutTriangle splits those
 * that straddle it, and AddEdge closes the opening with a fan of triangles. The fan's hub lives in
 * member fields, so it must be reset before each sub-mesh and cuts cannot overlap on one
 * component. All cutting happens in the mesh's local space.
 */
#include "weapons/MeshDestroy.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/math/Bounds.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/services/Debug.h"
#include "platform/services/Random.h"
#include "player/Handler.h"

namespace iron {

namespace {

// Shorter edges count as points: the factor along them is 0, never a division by nothing.
constexpr float kShortestEdge = 1e-6f;

PartMesh FirstPiece(const Mesh& mesh) {
  PartMesh part;
  part.Vertices = mesh.Vertices();
  part.Normals = mesh.Normals();
  part.UV = mesh.UV();
  // A mesh without normals or texture coordinates still cuts; the pieces get zeros.
  part.Normals.resize(part.Vertices.size());
  part.UV.resize(part.Vertices.size());
  // One list per sub-mesh, in the mesh's order, so that each piece's lists still line up with the
  // source's materials.
  for (int s = 0; s < mesh.SubMeshCount(); ++s) part.Triangles.push_back(mesh.GetTriangles(s));
  part.Bounds = mesh.bounds();
  return part;
}

// A plane through a uniformly random point of the piece's box, grown by 0.5, with a uniformly
// random normal.
Plane RandomPlane(const PartMesh& piece) {
  Bounds box = piece.Bounds;
  // Works on a copy, so the piece keeps its real extent. The margin gives even a flat mesh some
  // depth to place planes in, and also lets a plane miss the piece.
  box.Expand(0.5f);
  const Vector3 lo = box.min(), hi = box.max();
  const Vector3 point{Random::Range(lo.x, hi.x), Random::Range(lo.y, hi.y),
                      Random::Range(lo.z, hi.z)};
  return Plane(Random::onUnitSphere(), point);
}

// Where the edge from `from` to `to` meets the plane, as a factor along it in [0, 1].
float CutFactor(const Plane& plane, Vector3 from, Vector3 to) {
  const Vector3 edge = to - from;
  const float length = edge.Magnitude();
  if (length < kShortestEdge) return 0;
  float enter = 0;
  plane.Raycast(Ray(from, edge), enter);
  // The ray reports a distance, so dividing by the edge's length gives the factor: meeting the
  // plane 1 along an edge of 4 gives 0.25.
  const float t = enter / length;
  // Rounding, or an edge nearly parallel to the plane, can push the factor out of range; the cut
  // point must stay on the edge.
  return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

const MethodTable& MeshDestroy::Methods() const {
  static const MethodTable table{{Method<&MeshDestroy::DestroyMesh>("DestroyMesh")},
                                 &Script::Methods()};
  return table;
}

int MeshDestroy::CheckedCascades() const {
  if (CutCascades >= 0 && CutCascades <= kMaxCutCascades) return CutCascades;
  // For example 9 becomes 6 and -2 becomes 0; with 0 the mesh is not cut and turns into a single
  // fragment.
  const int clamped = std::clamp(CutCascades, 0, kMaxCutCascades);
  Debug::LogWarning("MeshDestroy on '" + gameObject()->name + "': CutCascades " +
                    std::to_string(CutCascades) + " clamped to " + std::to_string(clamped));
  return clamped;
}

void MeshDestroy::DestroyMesh() {
  if (shattered_) return;
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (filter == nullptr || !filter->sharedMesh()) return;
  // Set before anything else happens, because the object lives on until the end of the frame and
  // may be told to shatter again. Without a mesh the method has already returned, leaving the flag
  // clear and paying nothing.
  shattered_ = true;
  Celebrate();

  std::vector<PartMesh> parts;
  parts.push_back(FirstPiece(*filter->sharedMesh()));
  const int cascades = CheckedCascades();
  for (int c = 0; c < cascades; ++c) {
    std::vector<PartMesh> next;
    next.reserve(parts.size() * 2);
    for (const PartMesh& piece : parts) {
      // Both calls must share this plane, or the two halves would not fit together.
      const Plane plane = RandomPlane(piece);
      next.push_back(GenerateMesh(piece, plane, true));
      next.push_back(GenerateMesh(piece, plane, false));
    }
    parts = std::move(next);
  }

  const Transform& own = *transform();
  for (PartMesh& piece : parts) {
    // A side the plane missed holds nothing; it would make a body without a hull.
    if (piece.IsEmpty()) continue;
    // Must come before the push: it creates the object that carries the body and recomputes the
    // piece's bounds, whose centre gives the direction. That centre is not normalized, so pieces
    // farther from the origin are pushed harder: 0.5 away with a force of 100 gives 50.
    piece.MakeGameobject(*this);
    if (ExplodeForce == 0) continue;
    // Away from the middle: the piece's centre, turned as the object was.
    Rigidbody* body = piece.gameObject->GetComponent<Rigidbody>();
    body->AddForceAtPosition(own.TransformDirection(piece.Bounds.center) * ExplodeForce,
                             own.Position());
  }
  // Gone at the end of this frame; DestroyTime would only ever come later.
  Destroy(gameObject());
}

// The blast, its sound and the reward, through the gameplay controller when there is one.
void MeshDestroy::Celebrate() {
  Handler* handler = Handler::Instance.get();
  if (handler == nullptr) {
    Debug::LogWarning("MeshDestroy on '" + gameObject()->name +
                      "': no gameplay controller, so no blast and no reward");
    return;
  }
  const std::vector<Ref<GameObject>>& blasts = handler->Blast_Particle;
  if (!blasts.empty()) {
    ExplosionEffect =
        blasts[static_cast<std::size_t>(Random::Range(0, static_cast<int>(blasts.size())))];
    if (ExplosionEffect) {
      Instantiate(ExplosionEffect.get(), transform()->Position(), transform()->Rotation());
    }
  }
  handler->TrafficReward();
  // Played on the controller's source, since this object is gone after the frame.
  if (AudioSource* source = handler->Source.get(); source != nullptr && handler->Explosion) {
    source->clip = handler->Explosion;
    source->Play();
  }
}

PartMesh MeshDestroy::GenerateMesh(const PartMesh& original, const Plane& plane, bool left) {
  PartMesh part;
  for (std::size_t i = 0; i < original.Triangles.size(); ++i) {
    const int subMesh = static_cast<int>(i);
    const std::vector<int>& triangles = original.Triangles[i];
    // Every sub-mesh starts a cap of its own, with a new hub.
    edgeSet = false;
    for (std::size_t j = 0; j + 2 < triangles.size(); j += 3) {
      const int corner[3] = {triangles[j], triangles[j + 1], triangles[j + 2]};
      // Each corner falls on exactly one side, so the two calls for a plane share out the
      // triangles with no overlap.
      const bool kept[3] = {plane.GetSide(original.Vertices[corner[0]]) == left,
                            plane.GetSide(original.Vertices[corner[1]]) == left,
                            plane.GetSide(original.Vertices[corner[2]]) == left};
      const int keptCount = kept[0] + kept[1] + kept[2];
      if (keptCount == 0) continue;
      if (keptCount == 3) {
        part.AddTriangle(subMesh, original.Vertices[corner[0]], original.Vertices[corner[1]],
                         original.Vertices[corner[2]], original.Normals[corner[0]],
                         original.Normals[corner[1]], original.Normals[corner[2]],
                         original.UV[corner[0]], original.UV[corner[1]], original.UV[corner[2]]);
        continue;
      }
      CutTriangle(subMesh, part, plane, left, original, corner, kept);
    }
  }
  // Until the buffers are moved, the piece would still count as empty.
  part.FillArrays();
  return part;
}

void MeshDestroy::CutTriangle(int subMesh, PartMesh& part, const Plane& plane, bool left,
                              const PartMesh& original, const int (&corner)[3],
                              const bool (&kept)[3]) {
  // The corner alone on its side, and the two after it in the triangle's order.
  const int s = kept[1] == kept[2] ? 0 : (kept[0] == kept[2] ? 1 : 2);
  // Going round modulo 3 preserves the winding: if corner 2 is alone, a, b, c are corners 2, 0, 1.
  const int a = corner[s], b = corner[(s + 1) % 3], c = corner[(s + 2) % 3];
  const std::vector<Vector3>& v = original.Vertices;
  const std::vector<Vector3>& n = original.Normals;
  const std::vector<Vector2>& uv = original.UV;

  // Both cut edges start at the lone corner, which is the same one seen from either side, so both
  // halves get identical cut points and leave no gap.
  const float t1 = CutFactor(plane, v[a], v[b]);
  const float t2 = CutFactor(plane, v[a], v[c]);
  const Vector3 p1 = Vector3::LerpUnclamped(v[a], v[b], t1);
  const Vector3 p2 = Vector3::LerpUnclamped(v[a], v[c], t2);
  const Vector3 n1 = Vector3::LerpUnclamped(n[a], n[b], t1).Normalized();
  const Vector3 n2 = Vector3::LerpUnclamped(n[a], n[c], t2).Normalized();
  const Vector2 uv1 = Vector2::Lerp(uv[a], uv[b], t1);
  const Vector2 uv2 = Vector2::Lerp(uv[a], uv[c], t2);

  // The cap faces out of the piece: the left part lies where the plane's normal points, so its cap
  // faces the opposite way.
  AddEdge(subMesh, part, left ? -plane.normal : plane.normal, p1, p2, uv1, uv2);
  if (kept[s]) {
    part.AddTriangle(subMesh, v[a], p1, p2, n[a], n1, n2, uv[a], uv1, uv2);
    return;
  }
  // Two corners remain, so the rest is a quad p1, b, c, p2, split along the diagonal from p1 to c.
  part.AddTriangle(subMesh, p1, v[b], v[c], n1, n[b], n[c], uv1, uv[b], uv[c]);
  part.AddTriangle(subMesh, p1, v[c], p2, n1, n[c], n2, uv1, uv[c], uv2);
}

void MeshDestroy::AddEdge(int subMesh, PartMesh& partMesh, Vector3 normal, Vector3 vertex1,
                          Vector3 vertex2, Vector2 uv1, Vector2 uv2) {
  // The first edge only supplies the hub; each later edge adds one triangle from it, so 6 edges
  // give at most 5 triangles.
  if (!edgeSet) {
    edgeSet = true;
    edgeVertex = vertex1;
    edgeUV = uv1;
    return;
  }
  edgePlane = Plane(Vector3::Cross(vertex1 - edgeVertex, vertex2 - edgeVertex), edgeVertex);
  // Tests whether the order hub, vertex1, vertex2 already faces along the wanted normal; if not,
  // the two vertices swap, and their texture coordinates with them.
  const bool forward = edgePlane.GetSide(edgeVertex + normal);
  partMesh.AddTriangle(subMesh, edgeVertex, forward ? vertex1 : vertex2,
                       forward ? vertex2 : vertex1, normal, normal, normal, edgeUV,
                       forward ? uv1 : uv2, forward ? uv2 : uv1);
}

}  // namespace iron
