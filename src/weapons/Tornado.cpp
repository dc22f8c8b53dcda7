#include "weapons/Tornado.h"

#include <algorithm>

#include "enemies/BaseBehaviour.h"
#include "enemies/ShootingBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/WaypointProgressTracker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"
#include "player/Handler.h"
#include "weapons/TornadoFlyActivator.h"

namespace iron {

namespace {

// What a collider belongs to: the body it is part of, so a wheel or a fist is never torn off.
GameObject* Owner(const Collider& collider) {
  Rigidbody* body = collider.attachedRigidbody();
  return body != nullptr ? body->gameObject() : collider.gameObject();
}

template <class C>
void SwitchOff(GameObject& obj) {
  if (C* component = obj.GetComponent<C>()) component->SetEnabled(false);
}

// Nothing of its own moves a caught thing any more; an enemy's brain (melee or shooter) stops
// thinking, or its next patrol step would hand it back to its navigation agent.
void Disarm(GameObject& obj) {
  SwitchOff<Animator>(obj);
  SwitchOff<WaypointProgressTracker>(obj);
  SwitchOff<NavMeshAgent>(obj);
  if (BaseBehaviour* brain = obj.GetComponent<BaseBehaviour>()) {
    brain->StopStateLoop();
    brain->StopAllCoroutines();
    brain->SetEnabled(false);
  }
}

}  // namespace

void Tornado::Start() {
  instance = this;
  thisCollider = GetComponent<Collider>();
  // Room for what a tornado holds at once, so catching in play does not grow the lists.
  constexpr std::size_t kUsualCatch = 64;
  objectsToPullIn.reserve(kUsualCatch);
  objectsPulled.reserve(kUsualCatch);
}

void Tornado::Update() {
  RemoveObjectsFarAway();
  GetObjectsToPullIn();
  PullObjectsIn();
  RotateObjects();
  if (Handler* handler = Handler::Instance.get()) handler->pullingObjects = !objectsToPullIn.empty();
}

Vector3 Tornado::Centre() const {
  const Collider* own = thisCollider.get();
  return own != nullptr ? own->bounds().center : transform()->Position();
}

void Tornado::RemoveObjectsFarAway() {
  const Vector3 centre = Centre();
  const float reach = radius * radius;
  std::erase_if(objectsToPullIn, [&](const Ref<GameObject>& ref) {
    const GameObject* obj = ref.get();
    return obj == nullptr || (obj->transform()->Position() - centre).SqrMagnitude() > reach;
  });
}

void Tornado::GetObjectsToPullIn() {
  Physics::OverlapSphereInto(transform()->Position(), radius, overlaps_, LayersToPull,
                             QueryTriggerInteraction::Ignore);
  for (Collider* collider : overlaps_) Catch(*collider);
  overlaps_.clear();
}

void Tornado::Catch(Collider& collider) {
  GameObject* obj = Owner(collider);
  if (obj == gameObject()) return;
  if (obj->GetComponent<Rigidbody>() == nullptr) obj->AddComponent<Rigidbody>()->SetUseGravity(false);
  if (IsListed(*obj)) return;
  objectsToPullIn.emplace_back(obj);
  if (Find(*obj) == nullptr) objectsPulled.push_back({obj, false, {}});
  Disarm(*obj);
}

void Tornado::PullObjectsIn() {
  const Vector3 centre = transform()->Position();
  const float dt = Time::DeltaTime();
  for (const Ref<GameObject>& ref : objectsToPullIn) {
    GameObject* obj = ref.get();
    if (obj == nullptr) continue;
    const Pulled* record = Find(*obj);
    if (record != nullptr && record->touched) continue;
    const Rigidbody* body = obj->GetComponent<Rigidbody>();
    const float mass = body != nullptr ? body->Mass() : 1.0f;
    Transform* t = obj->transform();
    t->SetPosition(Vector3::MoveTowards(t->Position(), centre, mass * dt * pullInSpeed));
  }
}

void Tornado::RotateObjects() {
  const Vector3 point = transform()->Position() + Vector3{0, kSpinAbove, 0};
  // Things destroyed since the last frame leave the bookkeeping here.
  std::erase_if(objectsPulled, [](const Pulled& record) { return record.object.get() == nullptr; });
  std::erase_if(objectsToPullIn, [](const Ref<GameObject>& ref) { return ref.get() == nullptr; });
  // A flight may switch its car off and leave the bookkeeping: walk a snapshot.
  const std::size_t count = objectsPulled.size();
  for (std::size_t i = 0; i < count && i < objectsPulled.size(); ++i) {
    if (!objectsPulled[i].touched) continue;
    GameObject* obj = objectsPulled[i].object.get();
    if (obj == nullptr) continue;
    if (auto* flight = obj->GetComponent<TornadoFlyActivator>()) flight->RotateObject(point);
  }
}

void Tornado::OnTriggerEnter(Collider& other) { Touched(other); }

void Tornado::OnTriggerStay(Collider& other) { Touched(other); }

void Tornado::Touched(Collider& other) {
  GameObject* obj = Owner(other);
  if (!IsListed(*obj)) return;
  Pulled* record = Find(*obj);
  if (record == nullptr) {
    objectsPulled.push_back({obj, false, {}});
    record = &objectsPulled.back();
  }
  // Something already inside the funnel when it was caught never enters it: its first stay
  // starts the removal, or it would fly off unpaid.
  if (!record->touched) {
    const CoroutineHandle removal = DestroyObj(obj, kRemoveAfter);
    // The sequence may have ended at once and taken the record with it.
    if (Pulled* still = Find(*obj); still != nullptr && !still->removal) {
      still->removal = removal;
    }
  }
  if (Pulled* still = Find(*obj)) still->touched = true;
  RotateObjects();
}

CoroutineHandle Tornado::DestroyObj(GameObject* obj, float /*after*/) {
  return StartCoroutine(RemoveLater(obj));
}

Coroutine Tornado::RemoveLater(Ref<GameObject> obj) {
  co_await WaitForSeconds{kRemoveAfter};
  GameObject* target = obj.get();
  if (target != nullptr && target->ActiveInHierarchy()) {
    if (auto* marker = target->GetComponent<MiniMapItem>()) marker->Hide();
    tempBehavior = target->GetComponent<ShootingBehaviour>();
    if (Handler* handler = Handler::Instance.get()) {
      handler->EnemyReward();
    } else {
      Debug::LogWarning("Tornado '" + gameObject()->name + "': no gameplay controller to pay the kill");
    }
  }
  target = obj.get();
  if (target == nullptr) {
    std::erase_if(objectsPulled, [](const Pulled& record) { return record.object.get() == nullptr; });
    co_return;
  }
  Forget(*target);
  if (target->name == kTrafficCarName) {
    target->SetActive(false);
  } else {
    Destroy(target);
  }
}

void Tornado::Forget(const GameObject& obj) {
  const ObjectHandle handle = obj.Handle();
  std::erase_if(objectsPulled, [&](const Pulled& record) { return record.object.Handle() == handle; });
  std::erase_if(objectsToPullIn, [&](const Ref<GameObject>& ref) { return ref.Handle() == handle; });
}

bool Tornado::IsListed(const GameObject& obj) const {
  const ObjectHandle handle = obj.Handle();
  return std::any_of(objectsToPullIn.begin(), objectsToPullIn.end(),
                     [&](const Ref<GameObject>& ref) { return ref.Handle() == handle; });
}

Tornado::Pulled* Tornado::Find(const GameObject& obj) {
  const ObjectHandle handle = obj.Handle();
  for (Pulled& record : objectsPulled) {
    if (record.object.Handle() == handle) return &record;
  }
  return nullptr;
}

}  // namespace iron
