// PartMesh: one piece of a mesh being cut apart, grown triangle by triangle while a cut runs,
// then made into a free fragment object that falls, collides and can be cut again.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace iron {

class GameObject;
class MeshDestroy;

class PartMesh {
 public:
  // Growing buffers while the piece is cut.
  std::vector<Vector3> _Verticies;
  std::vector<Vector3> _Normals;
  std::vector<std::vector<int>> _Triangles;  // one list per sub-mesh
  std::vector<Vector2> _UVs;

  // The finished piece.
  std::vector<Vector3> Vertices;
  std::vector<Vector3> Normals;
  std::vector<std::vector<int>> Triangles;
  std::vector<Vector2> UV;

  // The fragment made from this piece.
  Ref<GameObject> gameObject;
  // The piece's extent in the cut mesh's local space; a new piece's starts as an empty box at
  // the origin, so it always holds the origin.
  iron::Bounds Bounds;

  // Adds a triangle to `submesh`; a triangle without area (a sliver left by a cut through a
  // corner) is dropped.
  void AddTriangle(int submesh, Vector3 vert1, Vector3 vert2, Vector3 vert3, Vector3 normal1,
                   Vector3 normal2, Vector3 normal3, Vector2 uv1, Vector2 uv2, Vector2 uv3);
  // Moves the buffers into the finished arrays.
  void FillArrays();
  bool IsEmpty() const;
  // Makes the fragment object at the pose and world scale of `original`'s object.
  void MakeGameobject(MeshDestroy& original);
};

}  // namespace iron
