/*
 * Wears a ship's health down through damage messages, then stages its destruction in one pass.
 * Each accepted hit lowers the health, refreshes the bar and, once nothing is left, runs the
 * explosion, which sets the flag that turns later hits away. Touching another collider costs no
 * health here; it only makes the ship's rigid body kinematic.
 */
#include "enemies/SpaceShipHeath.h"

#include <cmath>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/WorldSpaceBar.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Debug.h"
#include "platform/services/Random.h"
#include "player/Handler.h"

namespace iron {

namespace {
enum Warning : std::uint32_t { kBadDamage = 1u << 0, kNoHandler = 1u << 1, kNoBlast = 1u << 2 };
}  // namespace

void SpaceShipHeath::RecieveDamage(float damage) {
  // A NaN subtracted once would stay in the health for good, and the test for zero could never be
  // true again.
  if (!std::isfinite(damage)) {
    WarnOnce(kBadDamage, "Ship '" + gameObject()->name + "' was sent a damage that is not a number");
    return;
  }
  if (destroyed_) return;
  Currenthalth -= damage;
  // A ship with 300 of 300 that takes 75 shows 0.75; a full health of 0 gives an empty bar instead
  // of a division by zero.
  if (WorldSpaceBar* shown = bar.get()) shown->SetFill(MaxHealth > 0 ? Currenthalth / MaxHealth : 0);
  if (Currenthalth <= 0) Explode();
}

void SpaceShipHeath::Explode() {
  // Set before the blast and the payout, so a hit that arrives during them returns early in
  // RecieveDamage.
  destroyed_ = true;
  Transform* self = transform();
  Handler* handler = Handler::Instance.get();
  if (handler == nullptr) {
    WarnOnce(kNoHandler, "Ship '" + gameObject()->name + "' was destroyed with no Handler in the scene");
  } else {
    const auto& blasts = handler->Blast_Particle;
    if (blasts.empty()) {
      WarnOnce(kNoBlast, "Handler has no Blast_Particle in the inspector !");
    } else {
      ExplosionParticle = blasts[static_cast<std::size_t>(Random::Range(0, static_cast<int>(blasts.size())))];
    }
    handler->AirCash();
    if (AudioSource* source = handler->Source.get(); source != nullptr && handler->Explosion) {
      source->PlayOneShot(handler->Explosion);
    }
  }
  // With no Handler or an empty list, this is still whatever particle the ship held before.
  if (GameObject* blast = ExplosionParticle.get()) {
    GameObject* copy = Instantiate(blast, self->Position(), self->Rotation());
    if (auto* particle = copy != nullptr ? copy->GetComponent<ParticleSystem>() : nullptr) {
      particle->Play();
    }
  }
  if (auto* marker = GetComponentInChildren<MiniMapItem>(true)) marker->Hide();
  Destroy(gameObject());
}

void SpaceShipHeath::StayKinematic() {
  if (auto* body = GetComponent<Rigidbody>()) body->SetIsKinematic(true);
}

void SpaceShipHeath::OnTriggerEnter(Collider& /*other*/) { StayKinematic(); }

void SpaceShipHeath::OnCollisionEnter(Collision& /*collision*/) { StayKinematic(); }

void SpaceShipHeath::WarnOnce(std::uint32_t bit, const std::string& line) {
  if ((warned_ & bit) != 0) return;
  warned_ |= bit;
  Debug::LogWarning(line);
}

const MethodTable& SpaceShipHeath::Methods() const {
  static const MethodTable table{{Method<&SpaceShipHeath::RecieveDamage>("RecieveDamage")},
                                 &Script::Methods()};
  return table;
}

}  // namespace iron
