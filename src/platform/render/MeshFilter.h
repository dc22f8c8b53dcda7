// MeshFilter: hands the mesh of its object to the renderer and to mesh colliders. The shared
// mesh may be used by many objects; mesh() gives this filter an editable copy of its own.
#pragma once

#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace iron {

class MeshFilter final : public Component {
 public:
  MeshFilter() = default;
  // A copy shares the mesh; if it wants to edit it, its own mesh() call makes a copy.
  MeshFilter(const MeshFilter& other) : Component(other), mesh_(other.mesh_) {}

  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh);
  // This filter's own mesh: a copy of the shared one on first access (an empty mesh if none).
  std::shared_ptr<Mesh> mesh();
  // The mesh given here is taken as this filter's own.
  void SetMesh(std::shared_ptr<Mesh> mesh);

  void OnDestroy() override { TellRenderer(); }

 private:
  // The object's renderer keeps the mesh it found here until told it changed.
  void TellRenderer();

  std::shared_ptr<Mesh> mesh_;
  bool owned_ = false;
};

}  // namespace iron
