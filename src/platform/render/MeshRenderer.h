// MeshRenderer: draws the mesh of its object's MeshFilter with its materials, one material per
// sub-mesh, lit and flat-shaded by the front end.
#pragma once

#include "platform/render/Renderer.h"

namespace iron {

class MeshRenderer final : public Renderer {
 public:
  Kind kind() const override { return Kind::Mesh; }
  const Mesh* DrawnMesh() const override;
  bool WorldBounds(Bounds& out) const override;
};

}  // namespace iron
