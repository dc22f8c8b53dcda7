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
  if (mesh == nullptr) return false;
  const Transform* t = transform();
  if (cache_.worldStamp != t->WorldStamp() || cache_.meshVersion != mesh->Version()) {
    cache_.worldStamp = t->WorldStamp();
    cache_.meshVersion = mesh->Version();
    cache_.drawsSomething = !mesh->IsEmpty();
    if (cache_.drawsSomething) cache_.box = TransformBounds(mesh->bounds(), t->LocalToWorldMatrix());
  }
  if (!cache_.drawsSomething) return false;
  out = cache_.box;
  return true;
}

}  // namespace iron
