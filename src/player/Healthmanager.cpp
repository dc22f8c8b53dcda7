/*
 * Splits each hit by the Enemy flag. A player form hands it to the shared Handler and leaves its
 * own Currenthalth alone; a structure subtracts it here, redraws its bar and blows up once the
 * fill reaches zero.
 */
#include "player/Healthmanager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/ui/Image.h"
#include "player/PlayerHealthManager.h"
#include "player/Handler.h"
#include "platform/services/Debug.h"

namespace iron {

void Healthmanager::RecieveDamage(float damage) {
  if (!Enemy) {
    if (Handler* handler = Handler::Instance.get()) {
      handler->TakeDamage(damage);
    } else {
      Debug::LogWarning("Healthmanager on " + gameObject()->name +
                        ": no gameplay controller in the scene, so the hit is not counted");
    }
    return;
  }
  // A structure already blown up this frame takes no second explosion or wreck.
  if (destroyed_) return;
  Currenthalth -= damage;
  // With MaxHealth 100, a hit of 30 on full health leaves 70 and a fill of 0.7. A MaxHealth of
  // zero or less gives 0 instead of dividing, so the first hit explodes the structure.
  const float fill = MaxHealth > 0 ? Currenthalth / MaxHealth : 0.0f;
  if (Image* bar = HealthBar.get()) bar->SetFillAmount(fill);
  if (fill <= 0) Explode();
}

void Healthmanager::Explode() {
  destroyed_ = true;
  Transform* at = transform();
  if (ExplosionParticle) Instantiate(ExplosionParticle.get(), at->Position(), at->Rotation());
  if (destroyBody) {
    Instantiate(destroyBody.get(), at->Position() + Vector3(0, kWreckHeight, 0), at->Rotation());
  }
  Destroy(gameObject());
}

const MethodTable& Healthmanager::Methods() const {
  static const MethodTable table{{Method<&Healthmanager::RecieveDamage>("RecieveDamage")},
                                 &Script::Methods()};
  return table;
}

}  // namespace iron
