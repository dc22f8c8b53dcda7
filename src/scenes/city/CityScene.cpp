/*
 * Builds the default city, then adds a sun and a circling main camera that hears as well as sees.
 */
#include "scenes/city/CityScene.h"

#include "platform/audio/AudioListener.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "scenes/city/CityBuilder.h"
#include "scenes/city/CityFlyover.h"
#include "scenes/city/CityPalette.h"
#include "scenes/kit/ModelKit.h"

namespace iron {

void BuildCityScene(Scene& scene) {
  BuildCity(scene);
  ModelKit::Sun(scene);
  GameObject* view = scene.CreateGameObject("Main Camera");
  view->SetTag(Camera::kMainCameraTag);
  auto* camera = view->AddComponent<Camera>();
  // Circling the origin 160 out and 70 up, the camera is at most about 480 from the default city's
  // corners.
  camera->farClipPlane = 600;
  camera->backgroundColor = CityPalette::kSky;
  view->AddComponent<AudioListener>();
  view->AddComponent<CityFlyover>();
}

}  // namespace iron
