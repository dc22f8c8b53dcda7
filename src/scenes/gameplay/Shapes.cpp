/*
 * Creates a child object, places and scales it in its parent's space, and gives it a shared
 * primitive mesh with a material of its own. Recolouring one shape therefore leaves the others
 * alone. No collider is added here.
 */
#include "scenes/gameplay/Shapes.h"

#include <memory>

#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace iron {

GameObject* AddShape(Scene& scene, std::string name, Transform* parent, PrimitiveType type,
                     Vector3 position, Vector3 size, Color color) {
  GameObject* shape = scene.CreateGameObject(std::move(name), parent);
  shape->transform()->SetLocalPosition(position);
  shape->transform()->SetLocalScale(size);
  shape->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(type));
  auto material = std::make_shared<Material>(shape->name);
  material->SetColor(Material::kMainColor, color);
  shape->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  return shape;
}

}  // namespace iron
