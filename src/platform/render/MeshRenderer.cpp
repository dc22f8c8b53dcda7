/*
 * Remembers the mesh found on the object's MeshFilter and the world box computed from it, so
 * repeated queries skip both the lookup and the transform.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshFilter.h"

namespace iron {

const Mesh* MeshRenderer::KnownMesh() const {
  // A separate flag lets "no mesh" be remembered too, instead of searching again on each call.
  if (!meshKnown_) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    mesh_ = filter != nullptr ? filter->sharedMesh() : nullptr;
    meshKnown_ = true;
  }
  return mesh_.get();
}

void MeshRenderer::ForgetMesh() {
  mesh_.reset();
  meshKnown_ = false;
}

const Mesh* MeshRenderer::DrawnMesh() const { return KnownMesh(); }

bool MeshRenderer::WorldBounds(Bounds& out) const {
  const Mesh* mesh = KnownMesh();
  if (mesh == nullptr) return false;
  const Transform* t = &OwnTransform();
  // Moving the object changes the first stamp, editing the mesh the second; either one refreshes
  // the box.
  if (cache_.worldStamp != t->WorldStamp() || cache_.meshVersion != mesh->Version()) {
    cache_.worldStamp = t->WorldStamp();
    cache_.meshVersion = mesh->Version();
    cache_.drawsSomething = !mesh->IsEmpty();
    if (cache_.drawsSomething) cache_.box = TransformBounds(mesh->bounds(), *t);
  }
  if (!cache_.drawsSomething) return false;
  out = cache_.box;
  return true;
}

}  // namespace iron
