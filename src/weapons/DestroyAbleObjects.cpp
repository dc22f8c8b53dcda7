/*
 * Pushes apart the rigid pieces of a given object when this one starts, then has that object
 * removed. The pieces are found through their colliders, and each push is centred on this object's
 * position.
 */
#include "weapons/DestroyAbleObjects.h"

#include <algorithm>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"

namespace iron {

void DestroyAbleObjects::Start() { AddForce_Obj(destroyableObj.get()); }

void DestroyAbleObjects::AddForce_Obj(GameObject* obj) {
  if (obj == nullptr) {
    Debug::LogWarning("DestroyAbleObjects on '" + gameObject()->name +
                      "': no destroyableObj to blast");
    return;
  }
  // A body made of several colliders is pushed once, not once per collider.
  std::vector<Rigidbody*> pushed;
  for (const Collider* collider : obj->GetComponentsInChildren<Collider>()) {
    Rigidbody* body = collider->attachedRigidbody();
    // Colliders without a body cannot be pushed and are skipped, but they are still removed with
    // the object.
    if (body == nullptr || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
    pushed.push_back(body);
    body->AddExplosionForce(power, transform()->Position(), radius, kUpwardsModifier);
  }
  Destroy(obj, kRemoveAfter);
}

}  // namespace iron
