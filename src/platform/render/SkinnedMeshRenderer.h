// SkinnedMeshRenderer: draws a mesh that belongs to the renderer itself, placed by its root
// bone (or its own transform); the bones are kept for the poses the front end may apply.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"

namespace iron {

class SkinnedMeshRenderer final : public Renderer {
 public:
  Kind kind() const override { return Kind::SkinnedMesh; }

  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  Ref<Transform> rootBone;
  std::vector<Ref<Transform>> bones;

  // The box the renderer is culled by, in the root bone's space; the mesh's bounds until set.
  Bounds localBounds() const;
  void SetLocalBounds(const Bounds& bounds);

  const Mesh* DrawnMesh() const override { return mesh_.get(); }
  bool WorldBounds(Bounds& out) const override;
  // Where the mesh is drawn from: the root bone when set, else the renderer's own transform.
  const Transform& DrawTransform() const;

 private:
  std::shared_ptr<Mesh> mesh_;
  Bounds localBounds_;
  bool hasLocalBounds_ = false;
};

}  // namespace iron
