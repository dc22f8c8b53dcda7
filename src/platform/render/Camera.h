// Camera: a view into the world for drawing and for turning screen points into rays. The main
// camera is the first live camera tagged "MainCamera" in the active scene. Camera space looks
// along +Z with +X right and +Y up, as the world does; screen pixels start at the bottom left.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace iron {

class Camera final : public Behaviour {
 public:
  enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

  // Part of the screen the camera draws to, in fractions of the screen (0..1).
  struct ViewRect {
    float x = 0, y = 0, width = 1, height = 1;
  };

  // The six planes of what the camera sees; a point is inside when every plane's
  // Dot(normal, p) + distance is at least 0.
  struct Frustum {
    struct Side {
      Vector3 normal;
      float distance = 0;
    };
    std::array<Side, 6> sides;
    bool Intersects(const Bounds& box) const;
    bool Contains(Vector3 point) const;
  };

  static constexpr const char* kMainCameraTag = "MainCamera";

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  float depth = 0;             // cameras draw from the lowest depth up
  int cullingMask = -1;        // layers it sees
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  ViewRect rect;

  // The first live camera tagged "MainCamera" in the active scene, or null.
  static Camera* main();
  // Every live camera of the active scene.
  static std::vector<Camera*> allCameras();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  // The camera's part of the screen in pixels: x, y, width, height.
  ViewRect pixelRect() const;

  Matrix4x4 projectionMatrix() const;
  Matrix4x4 worldToCameraMatrix() const;
  Frustum GetFrustum() const;
  // Whether this camera draws objects of the layer.
  bool SeesLayer(int layer) const;

  // Rays start on the near plane. Screen z is ignored.
  Ray ScreenPointToRay(Vector3 screenPoint) const;
  Ray ScreenPointToRay(Vector2 screenPoint) const {
    return ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0));
  }
  Ray ViewportPointToRay(Vector3 viewportPoint) const;
  // x, y in pixels (viewport fractions); z is the distance in front of the camera along its
  // forward axis, negative for a point behind it.
  Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
  Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
  // z is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
  Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
  Vector3 ScreenToViewportPoint(Vector3 screenPoint) const;
  Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The point at camera-space depth z seen through the viewport point (x, y).
  Vector3 CameraSpacePoint(float vx, float vy, float z) const;
  float HalfHeightAt(float z) const;
};

}  // namespace iron
