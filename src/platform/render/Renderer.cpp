#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {
std::shared_ptr<Material> DefaultMaterial() {
  auto material = std::make_shared<Material>("Default-Material");
  material->SetColor(Material::kColor, Color::white());
  return material;
}

std::shared_ptr<Material> OwnCopy(const std::shared_ptr<Material>& source) {
  if (!source) return DefaultMaterial();
  auto copy = std::make_shared<Material>(*source);
  const std::string suffix = " (Instance)";
  if (!copy->name.ends_with(suffix)) copy->name += suffix;
  return copy;
}
}  // namespace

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
    if (owned_[i]) continue;
    materials_[i] = OwnCopy(materials_[i]);
    owned_[i] = 1;
  }
  return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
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

Bounds Renderer::TransformBounds(const Bounds& local, const Matrix4x4& m) {
  // The world box of a box: centre moved, extents summed over the absolute matrix columns.
  const Vector3 centre = m.MultiplyPoint3x4(local.center);
  const Vector3 e = local.extents;
  Vector3 extents;
  for (int row = 0; row < 3; ++row) {
    extents[row] =
        std::abs(m(row, 0)) * e.x + std::abs(m(row, 1)) * e.y + std::abs(m(row, 2)) * e.z;
  }
  Bounds out;
  out.center = centre;
  out.extents = extents;
  return out;
}

void Renderer::OnEnable() { gameObject()->scene()->GetSystem<RenderWorld>().Add(*this); }

void Renderer::OnDisable() {
  RenderWorld* world = gameObject()->scene()->FindSystem<RenderWorld>();
  if (world == nullptr) return;
  if (visible_) world->NoteLeftWhileVisible(*this);
  visible_ = false;
  world->Remove(*this);
}

}  // namespace iron
