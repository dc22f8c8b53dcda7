// ModelBuilder: puts together a model from primitive parts under transforms, each part a child
// object with a mesh filter and a mesh renderer in one material. Parts can hang under groups,
// so a limb turns about its joint.
//
//   ModelBuilder b(scene, "Crate", {.position = {3, 0, 8}});
//   b.Part("Box", PrimitiveType::Cube, KitPalette::Get(KitPalette::kRoof), {0, 0.5f, 0}, {1, 1,
//   1});
#pragma once

#include <memory>
#include <string>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"
#include "platform/render/PrimitiveMesh.h"

namespace iron {

class GameObject;
class Scene;
class Transform;

// Where a model goes: its world pose, an optional parent, and whether it is a template kept
// out of play for Instantiate.
struct ModelPlacement {
  Vector3 position = Vector3::zero();
  Quaternion rotation = Quaternion::identity();
  Transform* parent = nullptr;
  bool asTemplate = false;
};

class ModelBuilder {
 public:
  ModelBuilder(Scene& scene, std::string name, const ModelPlacement& placement = {});

  GameObject* root() const { return root_; }

  // An empty joint at a local pose (degrees), under `under` (the root when null).
  GameObject* Group(std::string name, Vector3 position, Vector3 euler = {},
                    Transform* under = nullptr);
  // A primitive of the unit size scaled by `scale`, at a local pose under `under`.
  GameObject* Part(std::string name, PrimitiveType type, std::shared_ptr<Material> material,
                   Vector3 position, Vector3 scale, Vector3 euler = {}, Transform* under = nullptr);

 private:
  GameObject* Child(std::string name, Vector3 position, Vector3 euler, Transform* under);

  Scene& scene_;
  GameObject* root_;
  bool template_;
};

}  // namespace iron
