/*
 * Tells new sounds from continuing ones by looking up each voice's id in the previous frame's
 * list, which is replaced only after the whole comparison.
 */
#include "platform/audio/AudioOutput.h"

#include <algorithm>

namespace iron {

void HeadlessAudioOutput::Submit(const std::vector<AudioVoice>& voices) {
  for (const AudioVoice& voice : voices) {
    const bool known = std::any_of(current_.begin(), current_.end(),
                                   [&](const AudioVoice& v) { return v.id == voice.id; });
    if (known) continue;
    ++startCount_;
    started_.push_back(voice.clip ? voice.clip->name() : std::string());
    if (started_.size() > kHistory) started_.pop_front();
  }
  current_ = voices;
}

}  // namespace iron
