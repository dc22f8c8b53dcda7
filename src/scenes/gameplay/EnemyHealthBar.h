// EnemyHealthBar: the bar over an enemy's head. The enemy fills its bar image (FG) as it is
// hurt; this shows that fill on the world-space bar the player sees above the robot, and goes
// with the bar when the enemy hides it at death.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class Image;
class WorldSpaceBar;

class EnemyHealthBar : public Script {
 public:
  Ref<Image> fg;
  Ref<WorldSpaceBar> bar;

  void LateUpdate() override;
};

}  // namespace iron
