// MiniMap: the radar in a corner of the screen. Every frame it places the scene's shown
// mini-map items around its target (the form the player drives), turned so the target's
// heading points up, and keeps the result as a list of blips that the front end draws as a
// round radar with an icon per kind. Items beyond the range sit on the rim when they are worth
// chasing (enemies, ships, objectives); pickups out of range are left off.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector2.h"
#include "platform/packages/MiniMapItem.h"

namespace iron {

class Transform;

class MiniMap : public Script {
 public:
  static Ref<MiniMap> Instance;

  enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

  Ref<Transform> target;
  float range = 80;              // metres from the centre to the rim
  bool rotateWithTarget = true;  // the target's heading points up; else north (+Z) does
  Corner corner = Corner::TopRight;
  float diameter = 250;  // pixels of a 1080-high screen, scaled with the screen's height
  float margin = 24;

  struct Blip {
    MiniMapItem::Kind kind = MiniMapItem::Kind::Enemy;
    Vector2 position;    // from the centre in radii (the rim is at length 1), +y ahead
    float heading = 0;   // the item's facing, degrees clockwise from the radar's up
    bool atRim = false;  // further than the range: pinned to the rim
  };
  // Centre and radius on a screen of this size, in pixels from the bottom left.
  struct Placement {
    Vector2 centre;
    float radius = 0;
  };

  const std::vector<Blip>& Blips() const { return blips_; }
  // Whether there is a radar to draw this frame (live, with a target).
  bool Drawn() const { return drawn_; }
  // The radar's up in world terms: degrees clockwise from +Z.
  float Heading() const { return heading_; }
  Placement ScreenPlacement(int width, int height) const;

  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool AddBlip(const MiniMapItem& item, Vector3 centre);

  std::vector<Blip> blips_;
  float heading_ = 0;
  bool drawn_ = false;
  bool warned_ = false;
};

}  // namespace iron
