/*
 * Turns a strike into damage messages or wreckage. The wreck calls climb from the struck piece to
 * the nearest tagged object and look for the component to act on from there, so hitting one part
 * counts for the whole.
 */
#include "weapons/WeaponHits.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/packages/TrafficCar.h"
#include "weapons/MeshDestroy.h"

namespace iron {

void WeaponHits::Hurt(GameObject& struck, float amount) {
  const Ref<GameObject> alive(&struck);
  struck.SendMessageUpwards(Name("RecieveDamage"), amount);
  // A receiver of the first message may have destroyed the object, so the second goes out only if
  // the Ref still resolves.
  if (GameObject* still = alive.get()) {
    still->SendMessageUpwards(Name("GetDamage"), static_cast<int>(amount));
  }
}

GameObject* WeaponHits::TaggedUpwards(const GameObject* object, std::string_view tag) {
  for (Transform* t = object ? object->transform() : nullptr; t; t = t->Parent()) {
    if (t->gameObject()->CompareTag(tag)) return t->gameObject();
  }
  return nullptr;
}

bool WeaponHits::WreckTrafficCar(GameObject* struck) {
  GameObject* car = TaggedUpwards(struck, "TrafficCar");
  if (car == nullptr) return false;
  if (auto* traffic = car->GetComponentInParent<TrafficCar>()) traffic->crashed = true;
  if (auto* mesh = car->GetComponentInChildren<MeshDestroy>()) mesh->DestroyMesh();
  // The tag alone decides the answer here, while WreckProp also needs a MeshDestroy.
  return true;
}

bool WeaponHits::WreckProp(GameObject* struck) {
  GameObject* prop = TaggedUpwards(struck, "Props");
  if (prop == nullptr) return false;
  auto* mesh = prop->GetComponentInChildren<MeshDestroy>();
  if (mesh == nullptr) return false;
  mesh->DestroyMesh();
  return true;
}

}  // namespace iron
