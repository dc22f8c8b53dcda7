#include "world/Tank.h"

#include "platform/core/GameObject.h"

namespace iron {

void Tank::Start() { Hide(); }

// Every frame, since something else (a form switch) may show the controls again.
void Tank::Update() { Hide(); }

void Tank::OnDisable() {
  if (GameObject* canvas = playerCanvas.get()) canvas->SetActive(true);
}

void Tank::Hide() {
  if (GameObject* canvas = playerCanvas.get(); canvas != nullptr && canvas->ActiveSelf()) canvas->SetActive(false);
}

}  // namespace iron
