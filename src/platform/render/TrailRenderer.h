// TrailRenderer: a ribbon left behind a moving object. While `emitting`, the visibility step of
// each frame adds the object's position when it has moved far enough; points fade out `time`
// seconds (game time) after they were laid. The front end draws the ribbon through
// DrawnPoints(), the newest point first.
#pragma once

#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"

namespace iron {

class TrailRenderer final : public Renderer {
 public:
  struct Point {
    Vector3 position;
    float width = 0;
    Color color;
  };

  TrailRenderer() = default;
  // A copy starts without points.
  TrailRenderer(const TrailRenderer& other);

  bool emitting = true;
  float time = 5;        // seconds a point lasts
  float startWidth = 1;  // at the object
  float endWidth = 0;    // at the oldest point
  float minVertexDistance = 0.1f;
  Color startColor = Color::white();
  Color endColor{1, 1, 1, 0};

  Kind kind() const override { return Kind::Trail; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;
  void Clear() { points_.clear(); }

  // The ribbon as drawn: the object's position while emitting, then the laid points, each with
  // its width and colour by age. The first form refills `out`, so a caller that keeps it
  // allocates once.
  void DrawnPoints(std::vector<Point>& out) const;
  std::vector<Point> DrawnPoints() const;
  bool WorldBounds(Bounds& out) const override;

  // Called by the visibility step with the current game time.
  void Advance(double now);

 protected:
  void OnEnable() override;

 private:
  struct Laid {
    Vector3 position;
    double born;
  };
  Point Shade(Vector3 position, float age) const;
  static std::size_t RoomForLife(double life);

  std::vector<Laid> points_;  // oldest first
  double now_ = 0;
};

}  // namespace iron
