/*
 * Hangs a world-space bar over an enemy and copies onto it, each frame, the fill of an image the
 * enemy's own code writes.
 */
#include "scenes/gameplay/EnemyHealthBar.h"

#include "platform/core/GameObject.h"
#include "platform/packages/WorldSpaceBar.h"
#include "platform/ui/Image.h"
#include "scenes/kit/ModelBuilder.h"

namespace iron {

Image* EnemyHealthBar::Build(Scene& scene, GameObject& owner, float height, float width) {
  ModelBuilder b(scene, "HealthBar", {.parent = owner.transform(), .asTemplate = owner.IsTemplate()});
  GameObject* holder = b.root();
  holder->transform()->SetLocalPosition({0, height, 0});
  auto* shown = holder->AddComponent<WorldSpaceBar>();
  // The holder already carries the height, so an offset here would lift the bar twice.
  shown->offset = Vector3::zero();
  shown->size = {width, 9};
  auto* image = b.Group("FG", {})->AddComponent<Image>();
  image->type = Image::Type::Filled;
  auto* link = holder->AddComponent<EnemyHealthBar>();
  link->fg = image;
  link->bar = shown;
  return image;
}

// Runs after the frame's updates, so a fill changed in them shows at once.
void EnemyHealthBar::LateUpdate() {
  const Image* image = fg.get();
  WorldSpaceBar* shown = bar.get();
  if (image == nullptr || shown == nullptr) return;
  shown->SetFill(image->FillAmount());
}

}  // namespace iron
