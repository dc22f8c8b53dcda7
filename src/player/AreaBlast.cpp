#include "player/AreaBlast.h"

#include <algorithm>

#include "enemies/AIManager.h"
#include "platform/core/GameObject.h"
#include "platform/packages/TrafficCar.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/MeshDestroy.h"

namespace iron {

namespace {

// The object a blast deals with for a collider: its body's object, else its own.
GameObject* Target(Collider& collider) {
  if (Rigidbody* body = collider.attachedRigidbody()) return body->gameObject();
  return collider.gameObject();
}

void Hurt(GameObject& target) {
  target.SendMessage(Name("DestroyMesh"));
  target.SendMessage(Name("RecieveDamage"), AreaBlast::kDamage);
}

}  // namespace

std::vector<Ref<GameObject>> AreaBlast::Explode(Vector3 centre, float radius, float power) {
  std::vector<Ref<GameObject>> crashed;
  std::vector<GameObject*> visited;
  for (Collider* collider : Physics::OverlapSphere(centre, radius)) {
    GameObject* target = Target(*collider);
    if (target == nullptr || std::find(visited.begin(), visited.end(), target) != visited.end()) {
      continue;
    }
    visited.push_back(target);
    const Ref<GameObject> alive(target);
    if (target->Tag() == "TrafficCar") {
      if (auto* car = target->GetComponentInParent<TrafficCar>()) car->crashed = true;
      crashed.push_back(alive);
      Hurt(*target);
    } else if (auto* agent = target->GetComponent<AIManager>()) {
      // Agents take the blast through their damage call, with or without a wreckable mesh:
      // they answer no damage message.
      agent->GetDamage(kDamage, nullptr);
    } else if (target->GetComponentInChildren<MeshDestroy>() != nullptr || target->Tag() != "Player") {
      Hurt(*target);
    }
    // A handler may have removed what it hit: the push only goes to what is still there.
    if (alive.get() == nullptr) continue;
    Rigidbody* body = target->GetComponent<Rigidbody>();
    if (body == nullptr) continue;
    if (target->Tag() == "Props") body->SetIsKinematic(false);
    body->AddExplosionForce(power, centre, radius, kUpwardsModifier);
  }
  return crashed;
}

}  // namespace iron
