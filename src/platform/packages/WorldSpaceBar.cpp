/*
 * Projects a point offset from a target onto the screen and turns it into a pixel rectangle, or
 * marks the bar as not drawn. Enabling registers the bar with its scene's overlays and disabling
 * takes it out. Place() clears drawn_ first, so an early return leaves the bar undrawn, whatever
 * rect_ still holds.
 */
#include "platform/packages/WorldSpaceBar.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/packages/OverlayRegistry.h"
#include "platform/render/Camera.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {
constexpr float kReferenceHeight = 1080;
}  // namespace

void WorldSpaceBar::SetFill(float value) {
  if (!std::isfinite(value)) {
    // The flag is not cleared again, so only the first bad value is logged.
    if (!warned_) {
      warned_ = true;
      Debug::LogWarning("WorldSpaceBar on \"" + gameObject()->name +
                        "\" was given a fill that is not a number; it keeps " +
                        std::to_string(fill));
    }
    return;
  }
  fill = Mathf::Clamp01(value);
}

void WorldSpaceBar::OnEnable() {
  if (Scene* scene = gameObject()->scene()) OverlayRegistry::Of(*scene).Add(*this);
}

void WorldSpaceBar::OnDisable() {
  drawn_ = false;
  OverlayRegistry::Forget(gameObject()->scene(), *this);
}

void WorldSpaceBar::Place(const Camera* camera) {
  drawn_ = false;
  // fill is public and can be set without SetFill(), so it is checked again.
  if (camera == nullptr || !std::isfinite(fill)) return;
  const Transform* t = target ? target.get() : transform();
  const Vector3 world = t->Position() + offset;
  if (!world.IsFinite()) return;
  const Vector3 screen = camera->WorldToScreenPoint(world);
  // Behind the camera the projection mirrors the point onto the screen: never draw that.
  if (!(screen.z > camera->nearClipPlane) || screen.z > maxDistance) return;
  const Camera::ViewRect view = camera->pixelRect();
  const float scale = static_cast<float>(camera->pixelHeight()) / kReferenceHeight;
  // Centred on the point. At 540 pixels high the scale is 0.5, and a 90 by 11 bar becomes 45 by
  // 5.5.
  rect_ = {screen.x - size.x * scale * 0.5f, screen.y - size.y * scale * 0.5f, size.x * scale,
           size.y * scale};
  // Any overlap with the view counts, so a bar half over the edge is still drawn.
  drawn_ = rect_.x + rect_.width > view.x && rect_.x < view.x + view.width &&
           rect_.y + rect_.height > view.y && rect_.y < view.y + view.height;
}

}  // namespace iron
