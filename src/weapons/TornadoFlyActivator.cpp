#include "weapons/TornadoFlyActivator.h"

#include "enemies/ShootingBehaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "weapons/Tornado.h"

namespace iron {

void TornadoFlyActivator::Start() {
  SB = GetComponent<ShootingBehaviour>();
  body_ = GetComponent<Rigidbody>();
}

// Switched back on (a traffic car reused), it starts on the ground, not in flight.
void TornadoFlyActivator::OnEnable() { rotating = false; }

void TornadoFlyActivator::Update() {
  if (rotating) {
    const float step = Mass() * Time::DeltaTime();
    Transform* t = transform();
    t->RotateAround(roteteAroundPoint, t->Up(), step * rotateSpeed);
    const Vector3 at = t->Position();
    t->SetPosition(Vector3::MoveTowards(at, at + Vector3::up(), step * movingUpSpeed));
  }
  const GameObject* look = Look();
  if (transform()->Position().y >= kVanishHeight && look != nullptr && look->ActiveSelf()) Vanish();
}

void TornadoFlyActivator::RotateObject(Vector3 rotateAroundPoint) {
  roteteAroundPoint = rotateAroundPoint;
  Activate();
  rotating = true;
}

void TornadoFlyActivator::Activate() {
  if (activated) return;
  GameObject* look = Look();
  if (look == nullptr) return;
  // The skinned look's own colour goes onto the rigid pieces of the airborne look; a model
  // without a skinned look keeps the materials its pieces already have.
  std::shared_ptr<Material> skin;
  for (SkinnedMeshRenderer* skinned : look->GetComponentsInChildren<SkinnedMeshRenderer>()) {
    if (!skinned->Enabled()) continue;
    if (skin == nullptr) skin = skinned->material();
    skinned->SetEnabled(false);
  }
  look->SetActive(true);
  if (skin != nullptr) {
    for (MeshRenderer* piece : look->GetComponentsInChildren<MeshRenderer>()) piece->SetSharedMaterial(skin);
  }
  activated = true;
}

GameObject* TornadoFlyActivator::Look() const {
  GameObject* look = flyingObj.get();
  return look != nullptr ? look : gameObject();
}

float TornadoFlyActivator::Mass() const {
  const Rigidbody* body = body_.get();
  return body != nullptr ? body->Mass() : 1.0f;
}

// Gone before the tornado pays for it: a traffic car waits, switched off, to be reused.
void TornadoFlyActivator::Vanish() {
  GameObject* self = gameObject();
  if (self->name != Tornado::kTrafficCarName) {
    Destroy(self);
    return;
  }
  if (Tornado* current = Tornado::instance.get()) current->Forget(*self);
  rotating = false;
  self->SetActive(false);
}

}  // namespace iron
