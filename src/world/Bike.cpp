#include "world/Bike.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/packages/CarSettings.h"

namespace iron {

namespace {

void Follow(const Ref<GameObject>& shown, const Ref<GameObject>& wheel) {
  GameObject* part = shown.get();
  const GameObject* physics = wheel.get();
  if (part != nullptr && physics != nullptr) part->transform()->SetRotation(physics->transform()->Rotation());
}

}  // namespace

// The setting is shared by every car: any bike going away turns marks back on for all.
void Bike::Start() { CarSettings::useSkidMarks = false; }

void Bike::Update() {
  Follow(frontRotatAble, front);
  Follow(backRotateAble, back);
}

void Bike::OnDisable() { CarSettings::useSkidMarks = true; }

}  // namespace iron
