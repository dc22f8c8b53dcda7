/*
 * Works out a skinned mesh's world box from its local box and the transform it is drawn from.
 */
#include "platform/render/SkinnedMeshRenderer.h"

namespace iron {

Bounds SkinnedMeshRenderer::localBounds() const {
  if (hasLocalBounds_) return localBounds_;
  return mesh_ ? mesh_->bounds() : Bounds();
}

void SkinnedMeshRenderer::SetLocalBounds(const Bounds& bounds) {
  localBounds_ = bounds;
  hasLocalBounds_ = true;
}

const Transform& SkinnedMeshRenderer::DrawTransform() const {
  const Transform* root = rootBone.get();
  return root != nullptr ? *root : *transform();
}

// A missing or empty mesh gives no box, even when local bounds were set.
bool SkinnedMeshRenderer::WorldBounds(Bounds& out) const {
  if (!mesh_ || mesh_->IsEmpty()) return false;
  out = TransformBounds(localBounds(), DrawTransform());
  return true;
}

}  // namespace iron
