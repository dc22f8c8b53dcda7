// The dragon's voice: the roar its breath clip calls for, from a source on the dragon.
#pragma once

#include <memory>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class AudioClip;
class AudioSource;

class DragonVoice : public Script {
 public:
  Ref<AudioSource> voice;
  std::shared_ptr<AudioClip> roar;

  void Roar();

  const MethodTable& Methods() const override;
};

}  // namespace iron
