// Bike: the motorbike's glue: its visible wheels turn with its physics wheels, and while a
// bike is out no car leaves skid marks (a bike's single track would draw them wrongly).
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class GameObject;

class Bike : public Script {
 public:
  Ref<GameObject> frontRotatAble, backRotateAble;  // the visible wheels
  Ref<GameObject> front, back;                     // the physics wheels they follow

  void Start() override;
  void Update() override;
  void OnDisable() override;
};

}  // namespace iron
