// EffectKit: the kit's particle effects, as looks a builder fills in: bursts that play once
// (sparks, splashes, impacts, blasts) and glows that keep going (a fire ball in the hand).
#pragma once

#include <string>

#include "platform/math/Color.h"

namespace iron {

class GameObject;
class ParticleSystem;
class Scene;
class Transform;

struct EffectLook {
  Color color = Color::white();
  int count = 30;        // particles of a burst, or per second of a glow
  float speed = 6;       // how fast they leave the centre
  float size = 0.4f;
  float lifetime = 0.6f;
  float radius = 0.3f;   // of the sphere they start in
  float gravity = 0;     // of the world's pull on them
};

class EffectKit {
 public:
  // A burst on `at` that plays once when played (not on waking).
  static ParticleSystem* Burst(GameObject& at, const EffectLook& look);
  // A steady glow on `at`, playing while its object is active.
  static ParticleSystem* Glow(GameObject& at, const EffectLook& look);
  // A steady jet along `at`'s forward axis, spreading by `angle` degrees (a flame breath).
  static ParticleSystem* Jet(GameObject& at, const EffectLook& look, float angle);
  // An object with a burst that plays as soon as it is made and removes itself after
  // `removeAfter` seconds: copy it where something happens. A template unless `parent` is set.
  static GameObject* BurstTemplate(Scene& scene, std::string name, const EffectLook& look,
                                   float removeAfter = 2);
};

}  // namespace iron
