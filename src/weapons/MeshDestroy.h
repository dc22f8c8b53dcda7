// MeshDestroy: a prop or a traffic car that shatters. Told to (directly, or by the message
// "DestroyMesh"), it cuts its mesh with random planes into closed pieces, each cut face capped,
// turns every piece into a free fragment that tumbles, can shatter again and vanishes after
// 5 s, sets off a blast with its sound, pays the traffic-crash reward and goes. It shatters
// once, however many blasts reach it in the same frame.
#pragma once

#include "platform/core/Script.h"
#include "platform/math/Plane.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "weapons/PartMesh.h"

namespace iron {

class MeshDestroy : public Script {
 public:
  static constexpr int kMaxCutCascades = 6;  // 64 pieces

  // Working state of the cap builder.
  bool edgeSet = false;
  Vector3 edgeVertex;
  Vector2 edgeUV;
  Plane edgePlane;

  // Cutting passes; each splits every piece in two.
  int CutCascades = 1;
  // Scale of the push that throws the fragments apart.
  float ExplodeForce = 0;
  // The blast set off when it shatters: one of the gameplay controller's, chosen each time.
  Ref<GameObject> ExplosionEffect;
  float DestroyTime = 3;

  void DestroyMesh();
  bool HasShattered() const { return shattered_; }

  // The part of `original` on one side of the plane (the side the normal points to when
  // `left`), its cut faces capped.
  PartMesh GenerateMesh(const PartMesh& original, const Plane& plane, bool left);
  void AddEdge(int subMesh, PartMesh& partMesh, Vector3 normal, Vector3 vertex1, Vector3 vertex2,
               Vector2 uv1, Vector2 uv2);

  const MethodTable& Methods() const override;

 private:
  void Celebrate();
  int CheckedCascades() const;
  void CutTriangle(int subMesh, PartMesh& part, const Plane& plane, bool left,
                   const PartMesh& original, const int (&corner)[3], const bool (&kept)[3]);

  bool shattered_ = false;
};

}  // namespace iron
