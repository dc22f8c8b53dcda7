/*
 * Enters the item in its scene's overlay registry when it is enabled and takes it out when
 * disabled.
 */
#include "platform/packages/MiniMapItem.h"

#include "platform/core/GameObject.h"
#include "platform/packages/OverlayRegistry.h"

namespace iron {

void MiniMapItem::OnEnable() {
  if (Scene* scene = gameObject()->scene()) OverlayRegistry::Of(*scene).Add(*this);
}

void MiniMapItem::OnDisable() { OverlayRegistry::Forget(gameObject()->scene(), *this); }

}  // namespace iron
