/*
 * Paint and head are drawn independently. Each list is checked for entries first because
 * RandomPick::From indexes without a check of its own.
 */
#include "enemies/EnemyAIRandomTexture.h"

#include "enemies/RandomPick.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace iron {

void EnemyAIRandomTexture::Start() {
  if (auto* renderer = GetComponent<MeshRenderer>(); renderer != nullptr && !mats.empty()) {
    renderer->SetSharedMaterial(RandomPick::From(mats));
  }
  if (EnemiesHead.empty()) return;
  if (GameObject* head = RandomPick::From(EnemiesHead).get()) head->SetActive(true);
}

}  // namespace iron
