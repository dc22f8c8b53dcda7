/*
 * Turns a trigger contact into one blow, then disarms the box until something outside this code
 * activates it again.
 */
#include "player/KickPunchAttack.h"

#include "enemies/AIManager.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/Random.h"

namespace iron {

void KickPunchAttack::OnTriggerEnter(Collider& other) {
  GameObject* target = other.gameObject();
  // Layer 3 tests bit 8 of the mask; the default -1 has all bits set and accepts every layer. A
  // rejected contact returns here, leaving the box armed for the next one.
  if ((_Mask & (1 << target->Layer())) == 0) return;
  if (auto* agent = target->GetComponent<AIManager>()) {
    agent->GetDamage(kAgentDamage, nullptr);
  } else {
    target->SendMessage(Name("RecieveDamage"), _DamageAmount);
  }

  if (!particleEffect.empty()) {
    const Ref<GameObject>& chosen =
        particleEffect[static_cast<std::size_t>(Random::Range(0, static_cast<int>(particleEffect.size())))];
    if (GameObject* effect = chosen.get()) {
      // The effect is moved rather than copied, so a later hit that picks it again takes it away
      // from the earlier spot.
      effect->transform()->SetPositionAndRotation(transform()->Position(), transform()->Rotation());
      effect->SetActive(true);
      if (auto* particles = effect->GetComponent<ParticleSystem>()) particles->Play();
    }
  }
  gameObject()->SetActive(false);
}

}  // namespace iron
