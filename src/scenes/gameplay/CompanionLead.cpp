#include "scenes/gameplay/CompanionLead.h"

#include "platform/core/Transform.h"
#include "platform/packages/MiniMap.h"
#include "player/Handler.h"

namespace iron {

void CompanionLead::Update() {
  const Handler* h = handler.get();
  const MiniMap* radar = h != nullptr ? h->MiniMap.get() : nullptr;
  const Transform* form = radar != nullptr ? radar->target.get() : nullptr;
  if (form != nullptr) transform()->SetPosition(form->Position());
}

}  // namespace iron
