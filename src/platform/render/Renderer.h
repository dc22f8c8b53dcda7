// Renderer: the base of everything drawn in the world (meshes, skinned meshes, trails, lines).
// It carries the materials, the world bounds and the visibility the frame computes for it.
//
// Materials: sharedMaterials() are what the renderer draws with, usually shared with other
// renderers, so a change to one shows on all of them. The first call of materials() replaces
// each shared material with a copy of its own (once), so later changes stay on this renderer;
// from then on sharedMaterials() answers those copies too. A copy of the renderer made by
// Instantiate shares the shared materials and gets fresh copies of the ones this renderer owns.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/Material.h"
#include "platform/render/Roster.h"

namespace iron {

class Mesh;
class RenderWorld;
class Transform;

class Renderer : public Behaviour {
 public:
  enum class Kind { Mesh, SkinnedMesh, Trail, Line };

  Renderer() = default;
  Renderer(const Renderer& other);

  virtual Kind kind() const = 0;

  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first material; a renderer without one is given a default white material (logged).
  std::shared_ptr<Material> sharedMaterial();
  void SetSharedMaterial(std::shared_ptr<Material> material);

  const std::vector<std::shared_ptr<Material>>& materials();
  // Materials given here are this renderer's own: materials() will not copy them again.
  void SetMaterials(std::vector<std::shared_ptr<Material>> materials);
  std::shared_ptr<Material> material();
  void SetMaterial(std::shared_ptr<Material> material);

  // What the front end draws sub-mesh `subMesh` with: its material, or the last one when
  // there are fewer materials than sub-meshes; null (drawn white) when there is none.
  const Material* DrawMaterial(int subMesh) const;
  Color DrawColor(int subMesh) const;
  // How that sub-mesh's material takes the light (a plain matte surface without one).
  Material::Surface DrawSurface(int subMesh) const;
  // The mesh to draw, for mesh and skinned renderers.
  virtual const Mesh* DrawnMesh() const { return nullptr; }

  // Seen by an active camera at the last visibility step of the frame.
  bool IsVisible() const { return visible_; }
  // World-space box around what the renderer draws; false when it draws nothing.
  virtual bool WorldBounds(Bounds& out) const = 0;
  // The world box, or an empty box at the object's position when nothing is drawn.
  Bounds bounds() const;

  // The renderer stays where it is while it is live (a city's buildings and streets), so the
  // desktop renderer may keep its shadow from frame to frame; moving it anyway redraws that.
  bool staticShadowCaster = false;

  // A box in the transform's space turned into the smallest world box around it.
  static Bounds TransformBounds(const Bounds& local, const Transform& transform);

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // The transform the world box follows: the object's own, found once, since an object keeps
  // its transform for life. The visibility pass asks every renderer every frame, so one object
  // less to read per renderer is most of what it costs for the ones standing still.
  const Transform& OwnTransform() const;

 private:
  friend class RenderWorld;

  void EnsureOneMaterial();
  void ResizeOwnership() { owned_.resize(materials_.size(), 0); }

  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<char> owned_;  // per slot: the material is this renderer's own copy

  bool visible_ = false;
  mutable const Transform* ownTransform_ = nullptr;  // a copy finds its own object's
  RosterSlot allSlot_;
  RosterSlot kindSlot_;
};

}  // namespace iron
