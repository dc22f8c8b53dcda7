/*
 * Tracks whether the filter's mesh is shared or its own, copies a shared one when mesh() is first
 * called, and makes the object's renderer forget its remembered mesh after each swap.
 */
#include "platform/render/MeshFilter.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace iron {

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  owned_ = false;
  TellRenderer();
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
  if (owned_ && mesh_) return mesh_;
  auto own = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
  // The suffix check keeps a copy of a copy from becoming "Crate Instance Instance".
  if (mesh_ && !own->name.ends_with(" Instance")) own->name += " Instance";
  mesh_ = std::move(own);
  owned_ = true;
  TellRenderer();
  return mesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> mesh) {
  mesh_ = std::move(mesh);
  owned_ = mesh_ != nullptr;
  TellRenderer();
}

void MeshFilter::TellRenderer() {
  if (gameObject() == nullptr) return;
  if (MeshRenderer* renderer = GetComponent<MeshRenderer>()) renderer->ForgetMesh();
}

}  // namespace iron
