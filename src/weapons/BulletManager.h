// BulletManager: a bullet that a shooting agent keeps in its own set and fires again and
// again. Fired (switched on), it plays its trail; it damages the player it touches, and
// switches itself off on any contact or after 4 s, ready to be fired once more.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class AudioSource;
class GameObject;
class ParticleSystem;
class Rigidbody;
class Transform;

class BulletManager : public Script {
 public:
  static constexpr float kLifetime = 4;

  Ref<GameObject> impackParticles;  // template of the impact effect, optional
  int giveDamage = 0;
  Ref<Rigidbody> rb;
  Ref<Transform> _Target;
  Ref<GameObject> _Impact;
  Ref<ParticleSystem> selfParticles;
  Ref<AudioSource> impactSFX;

  // Set by the owner once, when it makes the bullet.
  void GetValues(Transform* _RefTarget, int _RefDamage);
  // Switches `_Target` off after `dealy` seconds of game time, if it is still on then.
  Coroutine DisableBullet(Ref<GameObject> _Target, float dealy);

  void Start() override;
  void OnEnable() override;
  void OnCollisionEnter(Collision& collision) override;

 private:
  void MakeImpact();
  CoroutineHandle timer_;
  bool spent_ = false;
};

}  // namespace iron
