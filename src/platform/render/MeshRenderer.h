// MeshRenderer: draws the mesh of its object's MeshFilter with its materials, one material per
// sub-mesh, lit and flat-shaded by the front end.
#pragma once

#include <cstdint>

#include "platform/render/Renderer.h"

namespace iron {

class MeshRenderer final : public Renderer {
 public:
  Kind kind() const override { return Kind::Mesh; }
  const Mesh* DrawnMesh() const override;
  bool WorldBounds(Bounds& out) const override;

 private:
  // The last world box, kept while neither the transform nor the mesh changed: most of a
  // city stands still, and the visibility pass asks every renderer every frame.
  struct BoundsCache {
    std::uint64_t worldStamp = 0;
    std::uint64_t meshVersion = 0;
    bool drawsSomething = false;
    Bounds box;
  };
  mutable BoundsCache cache_;
};

}  // namespace iron
