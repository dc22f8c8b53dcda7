// AIRandomTexture: on its first frame an agent's skinned body takes one of a few paints.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Script.h"

namespace iron {

class Material;

class AIRandomTexture : public Script {
 public:
  std::vector<std::shared_ptr<Material>> mats;

  void Start() override;
};

}  // namespace iron
