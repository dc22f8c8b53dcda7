/*
 * Creates a model's root at once, then hangs joints and primitive parts beneath it through one
 * helper. The placement decides whether the root is a template or a live object, and each child
 * follows it. The builder holds a reference to the scene and plain pointers to what it makes, so
 * the scene has to outlive it.
 */
#include "scenes/kit/ModelBuilder.h"

#include "platform/core/Scene.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

namespace iron {

ModelBuilder::ModelBuilder(Scene& scene, std::string name, const ModelPlacement& placement)
    : scene_(scene), template_(placement.asTemplate) {
  root_ = template_ ? scene.CreateTemplate(std::move(name), placement.parent)
                    : scene.CreateGameObject(std::move(name), placement.parent);
  // Set after parenting and in world space, so a parent does not shift the placement.
  root_->transform()->SetPositionAndRotation(placement.position, placement.rotation);
}

GameObject* ModelBuilder::Child(std::string name, Vector3 position, Vector3 euler,
                                Transform* under) {
  Transform* parent = under != nullptr ? under : root_->transform();
  GameObject* go = template_ ? scene_.CreateTemplate(std::move(name), parent)
                             : scene_.CreateGameObject(std::move(name), parent);
  go->transform()->SetLocalPosition(position);
  go->transform()->SetLocalRotation(Quaternion::Euler(euler));
  return go;
}

GameObject* ModelBuilder::Group(std::string name, Vector3 position, Vector3 euler,
                                Transform* under) {
  return Child(std::move(name), position, euler, under);
}

GameObject* ModelBuilder::Part(std::string name, PrimitiveType type,
                               std::shared_ptr<Material> material, Vector3 position, Vector3 scale,
                               Vector3 euler, Transform* under) {
  GameObject* go = Child(std::move(name), position, euler, under);
  // The scale sits on the part itself and would stretch anything hung under it; groups stay
  // unscaled for that reason.
  go->transform()->SetLocalScale(scale);
  go->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(type));
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
  return go;
}

}  // namespace iron
