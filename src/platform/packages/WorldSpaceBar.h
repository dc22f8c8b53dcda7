// WorldSpaceBar: a small bar (an enemy's health) that floats over a target in the world and
// always faces the player, because it is drawn flat on the screen where the target's point
// appears to the main camera. After every script has moved, the scene's overlays place it;
// behind the camera, too far away or off screen it is not drawn.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/ui/RectTransform.h"

namespace iron {

class Camera;
class Transform;

class WorldSpaceBar : public Script {
 public:
  Ref<Transform> target;  // null: the bar's own object
  Vector3 offset{0, 2.4f, 0};
  float fill = 1;          // 0..1
  Vector2 size{90, 11};    // pixels of a 1080-high screen
  float maxDistance = 60;  // further away it is not drawn
  Color fillColor{0.85f, 0.15f, 0.12f, 1};
  Color backColor{0.05f, 0.05f, 0.05f, 0.7f};

  // Clamped to 0..1; a NaN is logged and the last fill kept.
  void SetFill(float value);

  bool Drawn() const { return drawn_; }
  // Where it was placed this frame, in pixels from the bottom left (when Drawn).
  const RectTransform::Rect& ScreenRect() const { return rect_; }

  // Places the bar for this camera (null: no view, not drawn). The overlays call it.
  void Place(const Camera* camera);

  void OnEnable() override;
  void OnDisable() override;

 private:
  RectTransform::Rect rect_;
  bool drawn_ = false;
  bool warned_ = false;
};

}  // namespace iron
