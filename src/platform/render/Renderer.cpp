/*
 * Keeps each renderer's materials with their ownership marks, answers what to draw with, and ties
 * the renderer to its scene's RenderWorld. `materials_` and `owned_` stay the same length, and an
 * owned slot never holds null; copying a renderer relies on both. The single-material getters and
 * materials() put a default into the empty slots they return, while the const Draw functions
 * change nothing and fall back to white or a default surface. Enabling joins the world and
 * disabling leaves it.
 */
#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {
std::shared_ptr<Material> DefaultMaterial() {
  auto material = std::make_shared<Material>("Default-Material");
  material->SetColor(Material::kColor, Color::white());
  return material;
}

// Never returns null, so callers can mark the slot owned. The suffix is added once: a copy of
// "Steel (Instance)" keeps that name.
std::shared_ptr<Material> OwnCopy(const std::shared_ptr<Material>& source) {
  if (!source) return DefaultMaterial();
  auto copy = std::make_shared<Material>(*source);
  const std::string suffix = " (Instance)";
  if (!copy->name.ends_with(suffix)) copy->name += suffix;
  return copy;
}
}  // namespace

// Owned slots are dereferenced unchecked because they are never null. Visibility, the cached
// transform and the roster slots aren't passed on, so a copy starts unseen and unlisted.
Renderer::Renderer(const Renderer& other)
    : Behaviour(other),
      staticShadowCaster(other.staticShadowCaster),
      materials_(other.materials_),
      owned_(other.owned_) {
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    if (owned_[i]) materials_[i] = std::make_shared<Material>(*materials_[i]);
  }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  owned_.assign(materials_.size(), 0);
}

void Renderer::EnsureOneMaterial() {
  // Only the first slot is checked. The default is marked owned, so material() won't copy it
  // again, and the warning stays quiet until that slot is empty once more.
  if (!materials_.empty() && materials_.front()) return;
  Debug::LogWarning("Renderer on '" + name() + "' has no material; it gets a default one");
  if (materials_.empty()) {
    materials_.push_back(DefaultMaterial());
    owned_.push_back(1);
  } else {
    materials_.front() = DefaultMaterial();
    owned_.front() = 1;
  }
}

std::shared_ptr<Material> Renderer::sharedMaterial() {
  EnsureOneMaterial();
  return materials_.front();
}

// Changes the first slot only. Null is accepted and leaves an empty slot that isn't owned.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(0);
    return;
  }
  materials_.front() = std::move(material);
  owned_.front() = 0;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  ResizeOwnership();
  for (std::size_t i = 0; i < materials_.size(); ++i) {
    // Skipping owned slots makes repeated calls return the same materials, with earlier edits
    // intact.
    if (owned_[i]) continue;
    materials_[i] = OwnCopy(materials_[i]);
    owned_[i] = 1;
  }
  return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  // Marked owned without copying, so the caller's pointers still reach these same materials. Nulls
  // are then replaced to keep owned slots filled.
  owned_.assign(materials_.size(), 1);
  for (auto& m : materials_) {
    if (!m) m = DefaultMaterial();
  }
}

std::shared_ptr<Material> Renderer::material() {
  EnsureOneMaterial();
  if (!owned_.front()) {
    materials_.front() = OwnCopy(materials_.front());
    owned_.front() = 1;
  }
  return materials_.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
  if (!material) material = DefaultMaterial();
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(1);
    return;
  }
  materials_.front() = std::move(material);
  owned_.front() = 1;
}

const Material* Renderer::DrawMaterial(int subMesh) const {
  // A negative index must be turned away before the cast, which would make it huge and select the
  // last material. With two materials, sub-mesh 5 gives min(5, 1) = 1.
  if (materials_.empty() || subMesh < 0) return nullptr;
  const auto at = std::min(static_cast<std::size_t>(subMesh), materials_.size() - 1);
  return materials_[at].get();
}

Color Renderer::DrawColor(int subMesh) const {
  const Material* m = DrawMaterial(subMesh);
  return m != nullptr ? m->MainColor() : Color::white();
}

Material::Surface Renderer::DrawSurface(int subMesh) const {
  const Material* m = DrawMaterial(subMesh);
  return m != nullptr ? m->surface : Material::Surface{};
}

Bounds Renderer::bounds() const {
  Bounds out;
  if (WorldBounds(out)) return out;
  return Bounds(transform()->Position(), Vector3::zero());
}

const Transform& Renderer::OwnTransform() const {
  if (ownTransform_ == nullptr) ownTransform_ = transform();
  return *ownTransform_;
}

Bounds Renderer::TransformBounds(const Bounds& local, const Transform& transform) {
  // The world box of a box: the centre placed, the extents summed over the absolute rotated
  // and scaled axes. Written out from the pose (not through a matrix) because every moving
  // part of every robot needs one each frame.
  const Vector3 p = transform.Position();
  // The rotation must be a unit quaternion for these products to give the rotated axes.
  const Quaternion r = transform.Rotation();
  const Vector3 s = transform.LossyScale();
  const float xx = r.x * r.x, yy = r.y * r.y, zz = r.z * r.z;
  const float xy = r.x * r.y, xz = r.x * r.z, yz = r.y * r.z;
  const float wx = r.w * r.x, wy = r.w * r.y, wz = r.w * r.z;
  const Vector3 ax = Vector3(1 - 2 * (yy + zz), 2 * (xy + wz), 2 * (xz - wy)) * s.x;
  const Vector3 ay = Vector3(2 * (xy - wz), 1 - 2 * (xx + zz), 2 * (yz + wx)) * s.y;
  const Vector3 az = Vector3(2 * (xz + wy), 2 * (yz - wx), 1 - 2 * (xx + yy)) * s.z;
  const Vector3 c = local.center;
  const Vector3 e = local.extents;
  Bounds out;
  out.center = p + ax * c.x + ay * c.y + az * c.z;
  // Absolute values keep extents from cancelling or turning negative under rotation or mirroring.
  // A quarter turn about z gives ax = (0, 1, 0) and ay = (-1, 0, 0), so extents (2, 1, 1) become
  // (1, 2, 1).
  out.extents = {std::abs(ax.x) * e.x + std::abs(ay.x) * e.y + std::abs(az.x) * e.z,
                 std::abs(ax.y) * e.x + std::abs(ay.y) * e.y + std::abs(az.y) * e.z,
                 std::abs(ax.z) * e.x + std::abs(ay.z) * e.y + std::abs(az.z) * e.z};
  return out;
}

void Renderer::OnEnable() { gameObject()->scene()->GetSystem<RenderWorld>().Add(*this); }

void Renderer::OnDisable() {
  RenderWorld* world = gameObject()->scene()->FindSystem<RenderWorld>();
  if (world == nullptr) return;
  // The flag has to be read before it is cleared, or the departure would go unreported.
  if (visible_) world->NoteLeftWhileVisible(*this);
  visible_ = false;
  world->Remove(*this);
}

}  // namespace iron
