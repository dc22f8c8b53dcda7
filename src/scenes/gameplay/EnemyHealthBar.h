// EnemyHealthBar: the bar over an enemy's head. The enemy fills its bar image (FG) as it is
// hurt; this shows that fill on the world-space bar the player sees above the robot, and goes
// with the bar when the enemy hides it at death.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class GameObject;
class Image;
class Scene;
class WorldSpaceBar;

class EnemyHealthBar : public Script {
 public:
  Ref<Image> fg;
  Ref<WorldSpaceBar> bar;

  // Builds the bar `height` above `owner`'s feet (in its own space, so it rises with the
  // owner's size) and returns the image the owner fills; hiding the returned image's parent
  // hides the bar.
  static Image* Build(Scene& scene, GameObject& owner, float height, float width);

  void LateUpdate() override;
};

}  // namespace iron
