/*
 * Keeps a light listed in its scene's RenderWorld while it is enabled.
 */
#include "platform/render/Light.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderWorld.h"

namespace iron {

void Light::OnEnable() { gameObject()->scene()->GetSystem<RenderWorld>().Add(*this); }

void Light::OnDisable() {
  // FindSystem can yield null, in which case there is nothing to leave.
  if (RenderWorld* world = gameObject()->scene()->FindSystem<RenderWorld>()) world->Remove(*this);
}

}  // namespace iron
