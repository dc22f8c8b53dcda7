/*
 * Gives the object's skinned renderer one material picked from mats at start; without a renderer
 * or materials nothing changes.
 */
#include "enemies/AIRandomTexture.h"

#include "enemies/RandomPick.h"
#include "platform/core/GameObject.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace iron {

void AIRandomTexture::Start() {
  auto* renderer = GetComponent<SkinnedMeshRenderer>();
  if (renderer == nullptr || mats.empty()) return;
  renderer->SetSharedMaterial(RandomPick::From(mats));
}

}  // namespace iron
