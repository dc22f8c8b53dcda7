/*
 * Runs a repeating search from enable to disable. Each round waits, then reads GiveSingleTarget,
 * so the mode may change while it runs. Both searches gather colliders in a sphere into the shared
 * overlaps_ buffer and narrow them with InCone; one publishes Target and LookAt, the other
 * rebuilds visibleTargets.
 */
#include "enemies/FieldOfView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace iron {

namespace {
constexpr const char* kLookAtTag = "LookAt";
constexpr float kRadiansToDegrees = 57.29578f;
}  // namespace

void FieldOfView::OnEnable() { StartSearch(); }

void FieldOfView::OnDisable() {
  // Switching the component off stops the search; the last results stay for whoever reads them.
  StopCoroutine(search_);
  search_ = {};
}

// The old loop is stopped first so that two never search at once.
void FieldOfView::StartSearch() {
  StopCoroutine(search_);
  search_ = StartCoroutine(FindTargetsWithDelay());
}

Coroutine FieldOfView::FindTargetsWithDelay() {
  for (;;) {
    co_await Sec;
    if (GiveSingleTarget) {
      FindVisibleTarget();
    } else {
      FindVisibleTargets();
    }
  }
}

// Dividing by both lengths lets `forward` have any length. Rounding can push the cosine just past
// 1, where acos gives NaN, hence the clamp. Forward (0, 0, 1) and a point at (1, 0, 1) from the
// origin give 45 degrees.
float FieldOfView::Bearing(Vector3 origin, Vector3 forward, Vector3 point) {
  const Vector3 to = Vector3::Normalize(point - origin);
  const float lengths = to.Magnitude() * forward.Magnitude();
  if (lengths < 1e-15f) return 0;
  const float cosine = std::clamp(Vector3::Dot(to, forward) / lengths, -1.0f, 1.0f);
  return std::acos(cosine) * kRadiansToDegrees;
}

bool FieldOfView::InCone(Vector3 point) const {
  return Bearing(transform()->Position(), transform()->Forward(), point) < viewAngle * 0.5f;
}

// An empty sphere clears Target, but colliders that all lie outside the cone leave the previous
// Target in place.
void FieldOfView::FindVisibleTarget() {
  if (Physics::OverlapSphereInto(transform()->Position(), viewRadius, overlaps_, targetMask) == 0) {
    Target = {};
    return;
  }
  // The last collider in the cone wins; no wall hides a target in this mode.
  for (Collider* candidate : overlaps_) {
    if (InCone(candidate->transform()->Position())) Target = candidate->transform();
  }
  overlaps_.clear();
  Transform* target = Target.get();
  if (target == nullptr) return;
  for (Transform* child : target->Children()) {
    if (child->gameObject()->CompareTag(kLookAtTag)) LookAt = child;
  }
}

void FieldOfView::FindVisibleTargets() {
  visibleTargets.clear();
  const Vector3 origin = transform()->Position();
  Physics::OverlapSphereInto(origin, viewRadius, overlaps_, targetMask);
  for (Collider* candidate : overlaps_) {
    const Vector3 at = candidate->transform()->Position();
    if (!InCone(at)) continue;
    const float distance = Vector3::Distance(origin, at);
    const Vector3 way = Vector3::Normalize(at - origin);
    // The ray ends at the target's position, so an obstacle behind it does not hide it.
    if (Physics::Raycast(origin, way, distance, obstacleMask)) continue;
    visibleTargets.emplace_back(candidate->transform());
  }
  overlaps_.clear();
}

// Angle 0 is world +z and 90 is +x. With a heading of 90, a local angle of 0 therefore gives (1,
// 0, 0).
Vector3 FieldOfView::DirFromAngle(float angleInDegrees, bool angleIsGlobal) const {
  if (!angleIsGlobal) angleInDegrees += transform()->EulerAngles().y;
  const float a = angleInDegrees * Mathf::Deg2Rad;
  return {std::sin(a), 0, std::cos(a)};
}

}  // namespace iron
