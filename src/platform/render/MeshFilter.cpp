#include "platform/render/MeshFilter.h"

namespace iron {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  owned_ = false;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
  if (owned_ && mesh_) return mesh_;
  auto own = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
  if (mesh_ && !own->name.ends_with(" Instance")) own->name += " Instance";
  mesh_ = std::move(own);
  owned_ = true;
  return mesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  owned_ = mesh_ != nullptr;
}

}  // namespace iron
