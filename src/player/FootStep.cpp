/*
 * Start builds a child object with its own audio source, and the two foot methods, reached by name
 * through the method table, play their clips on it; without a source or a clip a step is silent.
 */
#include "player/FootStep.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace iron {

void FootStep::Start() {
  GameObject* holder = gameObject()->scene()->CreateGameObject(kSourceName, transform());
  auto* source = holder->AddComponent<AudioSource>();
  source->playOnAwake = false;
  // Copied once, so later changes to the field do not reach the source.
  source->volume = volume;
  Source_ = source;
}

AudioSource* FootStep::Source() const { return Source_.get(); }

void FootStep::RightFoot() { Play(RightFootClip); }

void FootStep::LeftFoot() { Play(LeftFootClip); }

void FootStep::Play(const std::shared_ptr<AudioClip>& clip) {
  AudioSource* source = Source_.get();
  if (source == nullptr || !clip) return;
  source->PlayOneShot(clip);
}

const MethodTable& FootStep::Methods() const {
  static const MethodTable table{{Method<&FootStep::RightFoot>("RightFoot"),
                                  Method<&FootStep::LeftFoot>("LeftFoot")},
                                 &Script::Methods()};
  return table;
}

}  // namespace iron
