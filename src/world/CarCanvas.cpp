/*
 * Mirrors its own enabling onto RobotCanvas, which VehicleBoarding fills in before it shows the
 * panel, so that OnEnable hides the right one.
 */
#include "world/CarCanvas.h"

#include "platform/core/GameObject.h"

namespace iron {

void CarCanvas::OnEnable() {
  if (GameObject* canvas = RobotCanvas.get()) canvas->SetActive(false);
}

void CarCanvas::OnDisable() {
  if (GameObject* canvas = RobotCanvas.get()) canvas->SetActive(true);
}

}  // namespace iron
