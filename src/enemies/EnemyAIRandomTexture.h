// EnemyAIRandomTexture: on its first frame an enemy's body takes one of a few paints and one
// of a few alternative heads is shown, so a crowd of the same model does not look cloned.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class GameObject;
class Material;

class EnemyAIRandomTexture : public Script {
 public:
  std::vector<std::shared_ptr<Material>> mats;
  std::vector<Ref<GameObject>> EnemiesHead;  // built hidden; the one drawn is shown

  void Start() override;
};

}  // namespace iron
