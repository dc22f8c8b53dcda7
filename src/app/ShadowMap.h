// ShadowMap: the sun's depth over a square of ground around what the camera looks at, drawn
// before the camera's pass and sampled by the lit mesh shader, so buildings, cars and robots
// cast shadows on the streets and on each other.
#pragma once

#include <string>

#include "app/WorldDrawList.h"
#include "platform/math/Matrix4x4.h"

namespace iron {

class ShadowMap {
 public:
  // Texels along a side, and half the side of the shadowed square in metres.
  static constexpr int kSize = 1024;
  static constexpr float kRadius = 70;

  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Makes the depth texture and its frame buffer; false (with a reason) when the driver lacks
  // them, and the world is then drawn without shadows.
  bool Init(std::string& error);
  // Places the square for this camera and light, and binds the depth target for the casters.
  // False when there is nothing to draw into.
  bool Begin(const CameraView& camera, Vector3 lightDirection);
  // Restores the frame buffer the camera draws into.
  void End();
  const Matrix4x4& LightViewProj() const { return lightViewProj_; }
  // Points the lit shader's uniforms at this frame's map (or turns shadows off in it).
  void Bind(int samplerUniform, int matrixUniform, int centreUniform) const;

 private:
  unsigned texture_ = 0;
  unsigned framebuffer_ = 0;
  int previousFramebuffer_ = 0;
  bool ready_ = false;
  bool drawn_ = false;
  Matrix4x4 lightViewProj_;
  Vector3 centre_;
};

}  // namespace iron
