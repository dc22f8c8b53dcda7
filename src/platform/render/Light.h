// Light: a sun, lamp or spot that lights the meshes the front end draws. The sun (a directional
// light) shines along its object's forward axis.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace iron {

class Light final : public Behaviour {
 public:
  enum class Type { Directional, Point, Spot };

  Type type = Type::Directional;
  Color color = Color::white();
  float intensity = 1;
  float range = 10;      // metres, for point and spot lights
  float spotAngle = 30;  // degrees, full cone
  bool castsShadows = false;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace iron
