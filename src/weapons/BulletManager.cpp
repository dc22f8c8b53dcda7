/*
 * Runs a bullet that is switched on and off rather than created for each shot. OnEnable re-arms
 * it, plays the trail and starts a lifetime timer; the first collision or the timer switches it
 * off. Start runs after the first OnEnable, so the references it fills may still be empty then,
 * which is why they are checked before use.
 */
#include "weapons/BulletManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {
constexpr const char* kPlayerTag = "Player";
}  // namespace

void BulletManager::GetValues(Transform* _RefTarget, int _RefDamage) {
  _Target = _RefTarget;
  giveDamage = _RefDamage;
}

void BulletManager::Start() {
  rb = GetComponent<Rigidbody>();
  MakeImpact();
  selfParticles = GetComponent<ParticleSystem>();
}

void BulletManager::MakeImpact() {
  // Does nothing once an impact exists, so the bullet carries at most one; without a template it
  // has none.
  if (_Impact || !impackParticles) return;
  GameObject* impact = Instantiate(impackParticles.get(), transform());
  if (impact == nullptr) return;
  impact->transform()->SetLocalPosition(Vector3::zero());
  impact->SetActive(false);
  _Impact = impact;
  impactSFX = impact->GetComponent<AudioSource>();
}

void BulletManager::OnEnable() {
  spent_ = false;
  if (GameObject* impact = _Impact.get()) impact->SetActive(false);
  if (ParticleSystem* trail = selfParticles.get()) trail->Play();
  // Switching the bullet off ended the last timer, so a fresh shot gets its full lifetime.
  StopCoroutine(timer_);
  timer_ = StartCoroutine(DisableBullet(gameObject(), kLifetime));
}

Coroutine BulletManager::DisableBullet(Ref<GameObject> _Target, float dealy) {
  co_await WaitForSeconds{dealy};
  GameObject* target = _Target.get();
  // During the wait the object may have been destroyed or already switched off, so both are
  // checked.
  if (target != nullptr && target->ActiveInHierarchy()) target->SetActive(false);
}

void BulletManager::OnCollisionEnter(Collision& collision) {
  // A bullet touching two colliders of one body in a step hits once.
  if (spent_) return;
  spent_ = true;
  GameObject* other = collision.gameObject.get();
  if (other != nullptr && other->CompareTag(kPlayerTag)) {
    Debug::Log("hittttt");
    // Sent upwards because the object touched may sit below the one that handles damage; the tag,
    // though, must be on the touched object itself.
    other->SendMessageUpwards("RecieveDamage", static_cast<float>(giveDamage));
  }
  // Stopped before switching off, so this flight's speed is not carried into the next shot.
  if (Rigidbody* body = rb.get()) body->SetVelocity(Vector3::zero());
  gameObject()->SetActive(false);
}

}  // namespace iron
