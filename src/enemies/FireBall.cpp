#include "enemies/FireBall.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "weapons/MeshDestroy.h"
#include "weapons/WeaponHits.h"

namespace iron {

void FireBall::Update() {
  if (IsFlameVolume() || removed_) return;
  Transform* self = transform();
  self->SetPosition(self->Position() + self->Forward() * (MoveSpeed * Time::DeltaTime()));
}

void FireBall::OnTriggerEnter(Collider& other) {
  GameObject* struck = other.gameObject();
  if ((_Mask & (1 << struck->Layer())) != 0) BurnMasked(*struck);
  WreckTrafficCar(*struck);
  HitTagged(*struck);
}

void FireBall::BurnMasked(GameObject& struck) {
  struck.SendMessageUpwards("RecieveDamage", EnemyDamageAmount);
  // Agents take their damage through GetDamage; nothing else answers that name with a number.
  struck.SendMessageUpwards("GetDamage", kAgentDamage);
  if (const GameObject* burst = PlasmaParticle.get()) {
    Instantiate(burst, transform()->Position(), transform()->Rotation());
  }
  if (IsDestroyAble) Remove();
}

// Only a car with a body that can shatter is wrecked.
void FireBall::WreckTrafficCar(GameObject& struck) {
  GameObject* car = WeaponHits::TaggedUpwards(&struck, "TrafficCar");
  if (car == nullptr || car->GetComponentInChildren<MeshDestroy>() == nullptr) return;
  WeaponHits::WreckTrafficCar(car);
}

void FireBall::HitTagged(GameObject& struck) {
  if (WeaponHits::TaggedUpwards(&struck, "SpaceShip") == nullptr &&
      WeaponHits::TaggedUpwards(&struck, "Enemy") == nullptr) {
    return;
  }
  struck.SendMessageUpwards("RecieveDamage", kTaggedDamage);
  if (IsDestroyAble) Remove();
}

// The ball goes at the end of the frame: the steps after this one still run for this contact,
// and the other things it touched in the same step are burnt too (a ball that lands on the
// street beside a car wrecks the car).
void FireBall::Remove() {
  Destroy(gameObject());
  removed_ = true;
}

}  // namespace iron
