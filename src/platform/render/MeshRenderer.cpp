#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace iron {

const Mesh* MeshRenderer::DrawnMesh() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter != nullptr ? filter->sharedMesh().get() : nullptr;
}

bool MeshRenderer::WorldBounds(Bounds& out) const {
  const Mesh* mesh = DrawnMesh();
  if (mesh == nullptr || mesh->IsEmpty()) return false;
  out = TransformBounds(mesh->bounds(), transform()->LocalToWorldMatrix());
  return true;
}

}  // namespace iron
