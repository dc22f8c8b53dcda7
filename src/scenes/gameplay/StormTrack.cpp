/*
 * Moves a point round the looped list at constant speed and sets the transform to that point plus
 * a sideways sine offset. The unswayed point is kept in onLoop_, so the sway never feeds back into
 * the path.
 */
#include "scenes/gameplay/StormTrack.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/services/Debug.h"

namespace iron {

void StormTrack::Start() {
  onLoop_ = transform()->Position();
  if (points.size() < 2) {
    Debug::LogWarning("StormTrack on '" + gameObject()->name + "': a loop needs two points; it stays put");
    SetEnabled(false);
    return;
  }
  onLoop_ = points.front();
  next_ = 1;
}

void StormTrack::Update() {
  const float dt = Time::DeltaTime();
  float left = speed * dt;
  // A fast frame may pass several points of the loop.
  while (left > 0) {
    const Vector3 target = points[next_];
    const float gap = (target - onLoop_).Magnitude();
    if (gap > left) {
      onLoop_ = Vector3::MoveTowards(onLoop_, target, left);
      break;
    }
    // With 5 m left and the corner 2 m ahead, the storm takes the corner and spends the other 3 m
    // on the next side.
    onLoop_ = target;
    left -= gap;
    next_ = (next_ + 1) % points.size();
    if (gap == 0 && left == speed * dt) break;  // every point in one place
  }
  clock_ += dt;
  const Vector3 ahead = points[next_] - onLoop_;
  const Vector3 side = Vector3::Cross(Vector3::up(), ahead).Normalized();
  const float swing = std::sin(clock_ * 6.2831853f / swayPeriod) * sway;
  transform()->SetPosition(onLoop_ + side * swing);
}

}  // namespace iron
