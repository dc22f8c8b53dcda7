#include "scenes/gameplay/EnemyHealthBar.h"

#include "platform/packages/WorldSpaceBar.h"
#include "platform/ui/Image.h"

namespace iron {

void EnemyHealthBar::LateUpdate() {
  const Image* image = fg.get();
  WorldSpaceBar* shown = bar.get();
  if (image == nullptr || shown == nullptr) return;
  shown->SetFill(image->FillAmount());
}

}  // namespace iron
