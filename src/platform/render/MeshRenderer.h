// MeshRenderer: draws the mesh of its object's MeshFilter with its materials, one material per
// sub-mesh, lit and flat-shaded by the front end.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/render/Renderer.h"

namespace iron {

class MeshRenderer final : public Renderer {
 public:
  MeshRenderer() = default;
  // A copy belongs to another object, whose mesh it looks up afresh.
  MeshRenderer(const MeshRenderer& other) : Renderer(other) {}

  Kind kind() const override { return Kind::Mesh; }
  const Mesh* DrawnMesh() const override;
  bool WorldBounds(Bounds& out) const override;

  // Told by its object's MeshFilter whenever the mesh there is replaced or the filter goes.
  void ForgetMesh();

 private:
  // The mesh of the object's filter, looked up once until the filter says it changed: the
  // lookup walks the object's components, and the visibility pass asks every renderer.
  const Mesh* KnownMesh() const;

  // The last world box, kept while neither the transform nor the mesh changed: most of a
  // city stands still, and the visibility pass asks every renderer every frame.
  struct BoundsCache {
    std::uint64_t worldStamp = 0;
    std::uint64_t meshVersion = 0;
    bool drawsSomething = false;
    Bounds box;
  };
  mutable BoundsCache cache_;
  mutable std::shared_ptr<const Mesh> mesh_;
  mutable bool meshKnown_ = false;
};

}  // namespace iron
