#include "platform/animation/TwoBoneIK.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"

namespace iron {

namespace {

// A bone shorter than a millimetre has no direction worth bending.
constexpr float kShortest = 1e-3f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A unit vector square to `dir` (a unit vector): the part of `wanted` across it, else of
// `fallback`, else any.
Vector3 Across(Vector3 dir, Vector3 wanted, Vector3 fallback) {
  for (const Vector3 v : {wanted, fallback}) {
    const Vector3 p = Vector3::ProjectOnPlane(v, dir);
    if (p.SqrMagnitude() > 1e-10f * std::max(v.SqrMagnitude(), 1e-10f)) return p.Normalized();
  }
  Vector3 p = Vector3::Cross(dir, Vector3::up());
  if (p.SqrMagnitude() < 1e-6f) p = Vector3::Cross(dir, Vector3::right());
  return p.Normalized();
}

// The shortest turn of `from` onto `to`; half a turn goes about `axis` (or any square axis), so
// a bone folding back on itself turns in the limb's plane.
Quaternion Turn(Vector3 from, Vector3 to, Vector3 axis) {
  const Vector3 a = from.Normalized();
  const Vector3 b = to.Normalized();
  if (Vector3::Dot(a, b) > -0.99999f) return Quaternion::FromToRotation(a, b);
  return Quaternion::AngleAxis(180, Across(a, axis, Vector3::zero()));
}

}  // namespace

TwoBoneIK::Bend TwoBoneIK::Solve(const Limb& limb, Vector3 goal, Vector3 hint) {
  const Vector3 upper = limb.mid - limb.root;
  const Vector3 lower = limb.end - limb.mid;
  const float lu = upper.Magnitude();
  const float ll = lower.Magnitude();
  if (!(lu >= kShortest && ll >= kShortest) || !Finite(goal) || !Finite(hint) ||
      !Finite(limb.root)) {
    return {};
  }
  const Vector3 toGoal = goal - limb.root;
  const float distance = toGoal.Magnitude();
  // A goal at the root gives no direction: the hand keeps the one it has (or the arm's).
  Vector3 dir = toGoal / std::max(distance, kShortest);
  if (distance < kShortest) {
    const Vector3 reach = limb.end - limb.root;
    dir = (reach.Magnitude() >= kShortest ? reach : upper).Normalized();
  }
  // Folded shut at the nearest, straight at the farthest.
  const float nearest = std::max(std::fabs(lu - ll), 0.01f * (lu + ll));
  const float r = std::clamp(distance, nearest, lu + ll);
  const float cosShoulder = std::clamp((lu * lu + r * r - ll * ll) / (2 * lu * r), -1.0f, 1.0f);
  const float sinShoulder = std::sqrt(std::max(0.0f, 1 - cosShoulder * cosShoulder));
  // The elbow goes the hint's way; with the hint on the goal's line, the way it bends now.
  const Vector3 side = Across(dir, hint - limb.root, upper);
  const Vector3 elbow = limb.root + dir * (lu * cosShoulder) + side * (lu * sinShoulder);
  const Vector3 hand = limb.root + dir * r;
  const Vector3 plane = Vector3::Cross(dir, side);

  Bend bend;
  bend.upper = Turn(upper, elbow - limb.root, plane);
  const Vector3 handAfter = limb.root + bend.upper * (limb.end - limb.root);
  bend.lower = Turn(handAfter - elbow, hand - elbow, plane);
  return bend;
}

TwoBoneIK::Limb TwoBoneIK::Bent(const Limb& limb, const Bend& bend) {
  const Vector3 mid = limb.root + bend.upper * (limb.mid - limb.root);
  return {limb.root, mid, mid + bend.lower * (bend.upper * (limb.end - limb.mid))};
}

void TwoBoneIK::Apply(Transform& upper, Transform& lower, const Transform& end, Vector3 goal,
                      Vector3 hint, float weight) {
  if (!(weight > 0)) return;
  weight = std::min(weight, 1.0f);
  const Transform* lowerParent = lower.Parent();
  if (lowerParent == nullptr) return;
  const Bend bend = Solve({upper.Position(), lower.Position(), end.Position()}, goal, hint);
  const Quaternion upperWas = upper.Rotation();
  const Quaternion lowerWas = lower.Rotation();
  // The lower bone's full turn, in its parent's space as the upper bone's full turn leaves it,
  // so a part weight blends each bone in its own space.
  const Quaternion lowerLocal = Quaternion::Inverse(bend.upper * lowerParent->Rotation()) *
                                (bend.lower * bend.upper * lowerWas);
  const Quaternion lowerLocalWas = lower.LocalRotation();
  upper.SetRotation(Quaternion::Slerp(upperWas, bend.upper * upperWas, weight));
  lower.SetLocalRotation(Quaternion::Slerp(lowerLocalWas, Quaternion::Normalize(lowerLocal), weight));
}

}  // namespace iron
