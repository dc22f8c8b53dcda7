/*
 * Plays the roar once through the dragon's source when called by name; silent if either one is
 * unset.
 */
#include "scenes/gameplay/DragonVoice.h"

#include "platform/audio/AudioSource.h"

namespace iron {

void DragonVoice::Roar() {
  if (AudioSource* source = voice.get(); source != nullptr && roar) source->PlayOneShot(roar);
}

const MethodTable& DragonVoice::Methods() const {
  static const MethodTable table{{Method<&DragonVoice::Roar>("Roar")}, &Script::Methods()};
  return table;
}

}  // namespace iron
