/*
 * Turns world positions on the ground plane into radar positions measured in radii. LateUpdate
 * empties the previous list, checks the target and range, stores the target's heading, then passes
 * the eligible registry items to AddBlip. AddBlip reads that stored heading, so it has to be set
 * before the first item is added. ScreenPlacement stands apart and depends only on the settings
 * and the screen size.
 */
#include "platform/packages/MiniMap.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "platform/packages/OverlayRegistry.h"
#include "platform/services/Debug.h"

namespace iron {

Ref<MiniMap> MiniMap::Instance;

namespace {

constexpr float kReferenceHeight = 1080;

// Degrees clockwise from +Z: a forward of (1, 0, 0) gives 90. A forward that is almost vertical
// has no ground direction and counts as 0.
float HeadingOf(const Transform& t) {
  const Vector3 f = t.Forward();
  if (f.x * f.x + f.z * f.z < 1e-8f) return 0;
  return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
}

bool WorthTheRim(MiniMapItem::Kind kind) { return kind != MiniMapItem::Kind::Pickup; }

}  // namespace

void MiniMap::Awake() {
  Instance = this;
  blips_.reserve(64);
}

void MiniMap::OnDisable() {
  drawn_ = false;
  blips_.clear();
}

// On a 3840 by 2160 screen the scale is 2, so the defaults give radius 250, margin 48 and, for the
// top right corner, a centre at (3542, 1862).
MiniMap::Placement MiniMap::ScreenPlacement(int width, int height) const {
  const float scale = static_cast<float>(height) / kReferenceHeight;
  const float r = diameter * 0.5f * scale;
  const float m = margin * scale;
  const bool left = corner == Corner::TopLeft || corner == Corner::BottomLeft;
  const bool top = corner == Corner::TopLeft || corner == Corner::TopRight;
  return {{left ? m + r : static_cast<float>(width) - m - r,
           top ? static_cast<float>(height) - m - r : m + r},
          r};
}

bool MiniMap::AddBlip(const MiniMapItem& item, Vector3 centre) {
  const Transform* at = item.transform();
  const Vector3 d = at->Position() - centre;
  if (!d.IsFinite()) return false;
  const float turn = rotateWithTarget ? heading_ * Mathf::Deg2Rad : 0;
  const float c = std::cos(turn), s = std::sin(turn);
  // With heading 90 and range 80, an item 40 along +X has c = 0 and s = 1 and lands at (0, 0.5),
  // halfway up the radar.
  Vector2 p{(d.x * c - d.z * s) / range, (d.x * s + d.z * c) / range};
  const float length = p.Magnitude();
  const bool beyond = length > 1;
  if (beyond && !WorthTheRim(item.kind)) return false;
  if (beyond) p = p / length;
  blips_.push_back({item.kind, p,
                    Mathf::Repeat(HeadingOf(*at) - (rotateWithTarget ? heading_ : 0), 360),
                    beyond});
  return true;
}

void MiniMap::LateUpdate() {
  // Cleared before the checks, so an early return leaves no blips from the last frame.
  blips_.clear();
  const Transform* t = target.get();
  drawn_ = t != nullptr && range > 0 && std::isfinite(range);
  if (!drawn_) {
    if (!warned_) {
      warned_ = true;
      Debug::LogWarning(
          "MiniMap on \"" + gameObject()->name +
          (t == nullptr ? "\" has no target" : "\" has a range that is not positive") +
          ": the radar is not drawn");
    }
    return;
  }
  const Vector3 centre = t->Position();
  if (!centre.IsFinite()) return;
  heading_ = HeadingOf(*t);
  for (const Ref<MiniMapItem>& ref : OverlayRegistry::Of(*gameObject()->scene()).Items()) {
    const MiniMapItem* item = ref.get();
    if (item == nullptr || !item->IsShown() || !item->IsActiveAndEnabled()) continue;
    // The target's own icon is the arrow in the middle.
    const Transform* at = item->transform();
    if (at == t || at->IsChildOf(*t)) continue;
    AddBlip(*item, centre);
  }
}

}  // namespace iron
