// ShadowMap: the sun's depth over a square of ground around what the camera looks at, drawn
// before the camera's pass and sampled by the lit mesh shader, so buildings, cars and robots
// cast shadows on the streets and on each other. The square moves in steps, and the depth of
// what never moves is kept in a map of its own between steps: a frame copies it and adds only
// what moves.
#pragma once

#include <cstdint>
#include <string>

#include "app/WorldDrawList.h"
#include "platform/math/Matrix4x4.h"

namespace iron {

class ShadowMap {
 public:
  // Texels along a side, half the side of the shadowed square in metres, and the step the
  // square's centre keeps to on the ground.
  static constexpr int kSize = 1024;
  static constexpr float kRadius = 80;
  static constexpr float kStep = 16;

  ShadowMap() = default;
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  // Makes the depth textures and their frame buffers; false (with a reason) when the driver
  // lacks them, and the world is then drawn without shadows.
  bool Init(std::string& error);
  // Places the square for this camera and light. False when there is nothing to draw into or
  // the sun is down; the lit shader is then told there is no shadow this frame.
  bool Place(const CameraView& camera, Vector3 lightDirection);
  // Whether the kept depth of the unmoving casters is out of date for this placement and the
  // casters' `signature`.
  bool KeptIsStale(std::uint64_t signature) const;
  // Binds the kept map, cleared, for the unmoving casters; it is then current for `signature`.
  void BeginKept(std::uint64_t signature);
  // Binds this frame's map, holding a copy of the kept one, for what moves.
  void BeginFrame();
  // Restores the frame buffer the camera draws into.
  void End();
  // Whether a world box can throw a shadow into the square.
  bool Covers(const Bounds& box) const;
  const Matrix4x4& LightViewProj() const { return lightViewProj_; }
  // Points the lit shader's uniforms at this frame's map (or turns shadows off in it).
  void Bind(int samplerUniform, int matrixUniform, int centreUniform) const;
  // Times the kept map was drawn, for tests and benchmarks.
  int KeptRedraws() const { return keptRedraws_; }

 private:
  struct Target {
    unsigned texture = 0;
    unsigned framebuffer = 0;
  };
  static bool MakeTarget(Target& target);
  void BindTarget(const Target& target);

  Target kept_;
  Target frame_;
  int previousFramebuffer_ = 0;
  bool ready_ = false;
  bool placed_ = false;
  Matrix4x4 lightViewProj_;
  Vector3 centre_;
  Vector3 light_;
  // What the kept map holds.
  bool keptValid_ = false;
  Vector3 keptCentre_;
  Vector3 keptLight_;
  std::uint64_t keptSignature_ = 0;
  int keptRedraws_ = 0;
};

}  // namespace iron
