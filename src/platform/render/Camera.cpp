/*
 * Turns a camera's public settings and its transform into matrices, culling planes and conversions
 * between world, viewport and screen points. Nothing is cached: each call reads the settings, the
 * transform and the screen size afresh. Screen conversions go through viewport space, where
 * pixelRect supplies the pixels and HalfHeightAt the size of the view at a depth. While enabled,
 * the camera is listed in its scene's RenderWorld, where main and allCameras look for it.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Screen.h"

namespace iron {

namespace {
constexpr float kMinNear = 0.01f;
constexpr float kTinyDepth = 1e-6f;

// std::clamp would pass NaN through, so values that are not finite become 0.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

bool Camera::Frustum::Intersects(const Bounds& box) const {
  for (const Side& s : sides) {
    const Vector3 n = s.normal;
    // The box's half size measured along the normal. With normal (1, 0, 0), extents.x of 2 and a
    // centre 1.5 outside the plane, 0.5 still reaches in and the side passes. Only a box wholly
    // outside one side is rejected, so one near a corner may pass without being visible.
    const float reach = std::fabs(n.x) * box.extents.x + std::fabs(n.y) * box.extents.y +
                        std::fabs(n.z) * box.extents.z;
    if (Vector3::Dot(n, box.center) + s.distance + reach < 0) return false;
  }
  return true;
}

bool Camera::Frustum::Contains(Vector3 point) const {
  return std::all_of(sides.begin(), sides.end(), [point](const Side& s) {
    return Vector3::Dot(s.normal, point) + s.distance >= 0;
  });
}

Camera* Camera::main() {
  RenderWorld* world = RenderWorld::OfActiveScene();
  if (world == nullptr) return nullptr;
  // With several tagged cameras, the first in the RenderWorld's list wins.
  for (Camera* camera : world->Cameras()) {
    if (camera->CompareTag(kMainCameraTag)) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  RenderWorld* world = RenderWorld::OfActiveScene();
  return world != nullptr ? world->Cameras() : std::vector<Camera*>{};
}

Camera::ViewRect Camera::pixelRect() const {
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const float x = Clamp01(rect.x), y = Clamp01(rect.y);
  // Cuts the view off at the screen's edge: x 0.75 with width 0.5 leaves 0.25, which is 200 pixels
  // from 600 on a screen 800 wide.
  const float width = std::min(Clamp01(rect.width), 1 - x);
  const float height = std::min(Clamp01(rect.height), 1 - y);
  // At least one pixel each way, since aspect and ScreenToViewportPoint divide by these.
  return {x * w, y * h, std::max(1.0f, std::round(width * w)),
          std::max(1.0f, std::round(height * h))};
}

int Camera::pixelWidth() const { return static_cast<int>(pixelRect().width); }
int Camera::pixelHeight() const { return static_cast<int>(pixelRect().height); }

float Camera::aspect() const {
  const ViewRect r = pixelRect();
  return r.width / r.height;
}

Matrix4x4 Camera::projectionMatrix() const {
  // The far plane is kept beyond the near one, because the projection divides by the distance
  // between them.
  const float nearPlane = std::isfinite(nearClipPlane) ? std::max(nearClipPlane, kMinNear) : 0.3f;
  const float farPlane =
      std::isfinite(farClipPlane) ? std::max(farClipPlane, nearPlane + kMinNear) : 1000.0f;
  if (orthographic) {
    // orthographicSize is half the view's height: 5 at aspect 2 spans -10 to 10 across and -5 to 5
    // up.
    const float h = orthographicSize, w = orthographicSize * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, nearPlane, farPlane);
  }
  const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1e-3f, 179.0f) : 60.0f;
  return Matrix4x4::Perspective(fov, aspect(), nearPlane, farPlane);
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::View(transform()->Position(), transform()->Rotation());
}

Camera::Frustum Camera::GetFrustum() const {
  // A point is in view when its clip x, y and z each lie between -w and w. The left side, x + w >=
  // 0, is therefore row 3 plus row 0, and the right side is row 3 minus row 0. Normals point
  // inwards, as Intersects and Contains expect.
  const Matrix4x4 m = projectionMatrix() * worldToCameraMatrix();
  auto row = [&m](int r) { return Vector4{m(r, 0), m(r, 1), m(r, 2), m(r, 3)}; };
  const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  auto side = [](Vector4 a, Vector4 b, float sign) {
    Vector3 n{a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z};
    const float d = a.w + sign * b.w;
    const float length = n.Magnitude();
    // Dividing by the normal's length makes d a true distance, comparable with the box's reach.
    return Frustum::Side{n / length, d / length};
  };
  Frustum f;
  f.sides = {side(r3, r0, 1),  side(r3, r0, -1), side(r3, r1, 1),
             side(r3, r1, -1), side(r3, r2, 1),  side(r3, r2, -1)};
  return f;
}

bool Camera::SeesLayer(int layer) const {
  // Shifting by a negative count or by 32 and more is undefined.
  if (layer < 0 || layer > 31) return false;
  return (static_cast<unsigned>(cullingMask) >> static_cast<unsigned>(layer)) & 1u;
}

float Camera::HalfHeightAt(float z) const {
  if (orthographic) return orthographicSize;
  // Must stay the same clamp as in projectionMatrix, or picked points would drift from what is
  // drawn. At 60 degrees and z 10 the result is about 5.77; a negative z gives a negative one.
  const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, 1e-3f, 179.0f) : 60.0f;
  return z * std::tan(fov * Mathf::Deg2Rad * 0.5f);
}

Vector3 Camera::CameraSpacePoint(float vx, float vy, float z) const {
  const float h = HalfHeightAt(z);
  // Maps 0..1 to -1..1, so 0.5 lands on the view's axis.
  return {(2 * vx - 1) * h * aspect(), (2 * vy - 1) * h, z};
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
  const float nearPlane = std::max(nearClipPlane, kMinNear);
  const Vector3 start = CameraSpacePoint(v.x, v.y, nearPlane);
  // In perspective the eye is the origin, so the near plane point is also the direction;
  // orthographic rays all run parallel.
  const Vector3 direction = orthographic ? Vector3::forward() : start;
  const Quaternion rotation = transform()->Rotation();
  return Ray(transform()->Position() + rotation * start, rotation * direction);
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
  return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPoint) const {
  const Vector3 q =
      Quaternion::Inverse(transform()->Rotation()) * (worldPoint - transform()->Position());
  float z = q.z;
  // Keeps the division below finite for points level with the eye, on whichever side they lie. The
  // returned depth is the unaltered q.z, negative for points behind the camera.
  if (!orthographic && std::fabs(z) < kTinyDepth) z = z < 0 ? -kTinyDepth : kTinyDepth;
  const float h = HalfHeightAt(z);
  return {(q.x / (h * aspect()) + 1) * 0.5f, (q.y / h + 1) * 0.5f, q.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
  return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
  return transform()->Position() + transform()->Rotation() * CameraSpacePoint(v.x, v.y, v.z);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  const ViewRect r = pixelRect();
  // Measured from the camera's own rectangle: pixel 700 in a view starting at 600 and 200 wide is
  // 0.5. z stays a depth in world units.
  return {(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  const ViewRect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

void Camera::OnEnable() { gameObject()->scene()->GetSystem<RenderWorld>().Add(*this); }

void Camera::OnDisable() {
  // Unlike OnEnable, copes with a scene that has no RenderWorld.
  if (RenderWorld* world = gameObject()->scene()->FindSystem<RenderWorld>()) world->Remove(*this);
}

}  // namespace iron
