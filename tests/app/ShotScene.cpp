/*
 * Fills the scene it is given with fixed objects at fixed places, so that the picture can be
 * checked at the spots the header lists. Build creates the camera first, then the meshes through
 * Solid, then the line and the UI. Nothing is kept here between calls, and the scene creates each
 * object. Positions, sizes and colours must change together with the header's spots and colour
 * constants.
 */
#include "ShotScene.h"

#include <memory>

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/ui/UiBuilder.h"

namespace iron::shot {

namespace {

GameObject* Solid(Scene& scene, const char* name, PrimitiveType type, Vector3 at, Vector3 scale,
                  Color color) {
  GameObject* go = scene.CreateGameObject(name);
  go->transform()->SetPosition(at);
  go->transform()->SetLocalScale(scale);
  go->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(type));
  // The mesh is shared by type, but each call makes its own material, so colouring one object
  // leaves the others alone.
  auto material = std::make_shared<Material>(name);
  material->SetColor(Material::kMainColor, color);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
  return go;
}

}  // namespace

void Build(Scene& scene) {
  GameObject* eye = scene.CreateGameObject("Main Camera");
  eye->SetTag(Camera::kMainCameraTag);
  Camera* camera = eye->AddComponent<Camera>();
  camera->clearFlags = Camera::ClearFlags::SolidColor;
  camera->backgroundColor = kSky;
  camera->fieldOfView = 60;

  Solid(scene, "Red", PrimitiveType::Cube, {0, 0, 6}, {2, 2, 2}, Color::red());
  // The red front face is at z 5 with its top at y 1, a slope of 0.2. This one is at z 7 with its
  // top at y 2, about 0.29, so a blue rim shows above the red.
  Solid(scene, "Blue", PrimitiveType::Cube, {0, 0, 9}, {4, 4, 4}, Color::blue());
  Solid(scene, "Ground", PrimitiveType::Plane, {0, -2, 6}, {1, 1, 1}, Color::green());
  Solid(scene, "Ceiling", PrimitiveType::Plane, {0, 2, 6}, {1, 1, 1}, Color(1, 0.5f, 0));
  Solid(scene, "Glass", PrimitiveType::Cube, {-2.5f, 0, 6}, {2, 2, 2}, Color(1, 1, 1, 0.5f));

  LineRenderer* line = scene.CreateGameObject("Beam")->AddComponent<LineRenderer>();
  line->SetPositions({{1.5f, 1.2f, 5}, {4, 1.2f, 5}});
  line->startWidth = line->endWidth = 0.3f;
  line->startColor = line->endColor = kLine;

  Canvas* canvas = UiBuilder::CreateCanvas(scene, "Canvas");
  UiBuilder::CreatePanel(canvas->transform(), "Corner",
                         UiLayout::At(UiLayout::BottomLeft, {0, 0}, {300, 200}), kPanel);
  Image* bar = UiBuilder::CreatePanel(canvas->transform(), "LabelBar",
                                      UiLayout::At(UiLayout::TopLeft, {0, 0}, {600, 120}), kLabelBar);
  UiBuilder::CreateText(bar->transform(), "Label", UiLayout::Fill(), "Ironshift", 80);
}

}  // namespace iron::shot
