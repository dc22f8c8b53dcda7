// Footstep sounds for the robot's walk and run: the clips' animation events call RightFoot and
// LeftFoot, which play on a source of the robot's own, made on the first frame.
#pragma once

#include <memory>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class AudioClip;
class AudioSource;

class FootStep : public Script {
 public:
  static constexpr const char* kSourceName = "FootStepSound";

  float volume = 0.5f;
  std::shared_ptr<AudioClip> RightFootClip, LeftFootClip;

  void Start() override;
  void RightFoot();
  void LeftFoot();

  AudioSource* Source() const;

  const MethodTable& Methods() const override;

 private:
  void Play(const std::shared_ptr<AudioClip>& clip);
  Ref<AudioSource> Source_;
};

}  // namespace iron
