#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/CallinGuard.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scratch.h"
#include "platform/core/Scene.h"
#include "platform/core/Script.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorldParts.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Debug.h"

namespace iron {

using physics::BodyFrom;
using physics::BodyKind;
using physics::ChildPose;
using physics::Key;
using physics::Near;

namespace {

bool HasScripts(const GameObject& go) {
  for (const auto& c : go.Components()) {
    if (c->type().isScript) return true;
  }
  return false;
}

// Whether the call-ins of a collider's side reach any script: those of its object and of its
// body's object. Pairs nobody hears about are tracked but cost no events.
bool Listens(const Collider& collider, const PhysicsWorld::Body& body) {
  const GameObject* go = collider.gameObject();
  if (HasScripts(*go)) return true;
  const Rigidbody* rb = body.HasRigidbody() ? body.rigidbody.get() : nullptr;
  return rb != nullptr && rb->gameObject() != go && HasScripts(*rb->gameObject());
}

// Overlapping, or pushed apart by this step: Bullet stops a body at the surface before it
// sinks in, so the step of an impact shows a push, not yet an overlap.
bool Touching(const btManifoldPoint& point) {
  return point.getDistance() < 0 || point.getAppliedImpulse() > 0;
}

}  // namespace

// ---- contacts ----

void PhysicsWorld::GatherPairs() {
  scratch_.clear();
  contacts_.clear();
  if (listenersStale_) {
    listenersStale_ = false;
    for (auto& body : bodies_) {
      if (body) RefreshListeners(*body);
    }
  }
  btCollisionDispatcher& dispatcher = native_->dispatcher;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) AddPair(*dispatcher.getManifoldByIndexInternal(m));
  std::sort(scratch_.begin(), scratch_.end());
  MergeDuplicates();
}

// Which of a body's colliders some script hears about, kept from when the body was built and
// from each change of scripts in the scene, so gathering asks no object about its scripts.
void PhysicsWorld::RefreshListeners(Body& b) {
  b.listens.assign(b.colliders.size(), 0);
  b.anyListens = false;
  for (std::size_t i = 0; i < b.colliders.size(); ++i) {
    const Collider* c = b.colliders[i].get();
    if (c == nullptr || !Listens(*c, b)) continue;
    b.listens[i] = 1;
    b.anyListens = true;
  }
}

void PhysicsWorld::ScriptsChanged(GameObject&) { listenersStale_ = true; }

void PhysicsWorld::AddPair(const btPersistentManifold& manifold) {
  const int points = manifold.getNumContacts();
  if (points == 0) return;
  Body* b0 = BodyFrom(manifold.getBody0());
  Body* b1 = BodyFrom(manifold.getBody1());
  if (b0 == nullptr || b1 == nullptr || (!b0->anyListens && !b1->anyListens)) return;
  int first = 0;
  while (first < points && !Touching(manifold.getContactPoint(first))) ++first;
  // A resting contact hovers around zero distance; once touching, a pair keeps touching for
  // as long as Bullet keeps its points, so it does not flicker out and in again.
  const bool lingering = first == points;
  if (lingering) first = 0;
  const btManifoldPoint& at = manifold.getContactPoint(first);
  Collider* c0 = b0->ColliderAt(at.m_index0);
  Collider* c1 = b1->ColliderAt(at.m_index1);
  if (c0 == nullptr || c1 == nullptr) return;
  if (!settings_.LayersCollide(b0->LayerOf(at.m_index0), b1->LayerOf(at.m_index1))) return;
  // Pairs that no script hears about are not tracked: should one start listening, its first
  // step of touching is an Enter.
  if (!b0->Hears(at.m_index0) && !b1->Hears(at.m_index1)) return;
  const bool swap = Key(c1->Handle()) < Key(c0->Handle());
  Pair pair;
  pair.a = swap ? c1 : c0;
  pair.b = swap ? c0 : c1;
  pair.keyA = Key(pair.a.Handle());
  pair.keyB = Key(pair.b.Handle());
  pair.trigger = b0->trigger || b1->trigger;
  if (lingering && FindPair(pair) == nullptr) return;
  const Body& bodyA = swap ? *b1 : *b0;
  const Body& bodyB = swap ? *b0 : *b1;
  pair.velocityA = bodyA.Moving() ? bodyA.stepVelocity : FromBt(bodyA.object->getLinearVelocity());
  pair.velocityB = bodyB.Moving() ? bodyB.stepVelocity : FromBt(bodyB.object->getLinearVelocity());
  pair.contactBegin = static_cast<std::uint32_t>(contacts_.size());
  if (!pair.trigger) {
    for (int p = first; p < points; ++p) {
      const btManifoldPoint& point = manifold.getContactPoint(p);
      if (!lingering && !Touching(point)) continue;
      // Bullet's normal points from body 1 to body 0.
      const Vector3 normal = FromBt(point.m_normalWorldOnB);
      contacts_.push_back({FromBt((point.m_positionWorldOnA + point.m_positionWorldOnB) * 0.5f),
                           swap ? -normal : normal, point.getDistance(),
                           point.getAppliedImpulse()});
    }
  }
  pair.contactCount = static_cast<std::uint32_t>(contacts_.size()) - pair.contactBegin;
  scratch_.push_back(std::move(pair));
}

// Two manifolds can join the same two colliders; their points then belong to one pair.
void PhysicsWorld::MergeDuplicates() {
  std::size_t out = 0;
  for (std::size_t i = 0; i < scratch_.size(); ++i) {
    if (out > 0 && scratch_[out - 1].SameAs(scratch_[i])) {
      Pair& into = scratch_[out - 1];
      const Pair& from = scratch_[i];
      if (into.contactBegin + into.contactCount != from.contactBegin) {
        const std::uint32_t begin = static_cast<std::uint32_t>(contacts_.size());
        for (std::uint32_t k = 0; k < into.contactCount; ++k) {
          contacts_.push_back(contacts_[into.contactBegin + k]);
        }
        for (std::uint32_t k = 0; k < from.contactCount; ++k) {
          contacts_.push_back(contacts_[from.contactBegin + k]);
        }
        into.contactBegin = begin;
        into.contactCount += from.contactCount;
      } else {
        into.contactCount += from.contactCount;
      }
      continue;
    }
    if (out != i) scratch_[out] = std::move(scratch_[i]);
    ++out;
  }
  scratch_.resize(out);
}

void PhysicsWorld::Deliver() {
  Scratch<ContactEvent> events(events_), enters(enters_), stays(stays_);
  events.items.swap(pendingExits_);
  std::size_t i = 0, j = 0;
  while (i < pairs_.size() || j < scratch_.size()) {
    if (j == scratch_.size() || (i < pairs_.size() && pairs_[i] < scratch_[j])) {
      if (pairs_[i].announced) events.items.push_back(ExitOf(pairs_[i]));
      ++i;
    } else if (i == pairs_.size() || scratch_[j] < pairs_[i]) {
      enters.items.push_back({ContactEvent::Enter, scratch_[j]});
      ++j;
    } else {
      Pair& now = scratch_[j];
      now.announced = pairs_[i].announced;
      (now.announced ? stays : enters)
          .items.push_back({now.announced ? ContactEvent::Stay : ContactEvent::Enter, now});
      ++i, ++j;
    }
  }
  std::swap(pairs_, scratch_);
  for (const Scratch<ContactEvent>* list : {&events, &enters, &stays}) {
    for (const ContactEvent& event : list->items) DeliverEvent(event);
  }
}

// An Exit carries no contact points: the last step's are gone.
PhysicsWorld::ContactEvent PhysicsWorld::ExitOf(const Pair& pair) {
  ContactEvent event{ContactEvent::Exit, pair};
  event.pair.contactCount = 0;
  return event;
}

PhysicsWorld::Pair* PhysicsWorld::FindPair(const Pair& like) {
  auto it = std::lower_bound(pairs_.begin(), pairs_.end(), like);
  return it != pairs_.end() && it->SameAs(like) ? &*it : nullptr;
}

void PhysicsWorld::QueueExitsOf(const Collider& collider) {
  if (scene_.IsTearingDown()) {
    pairs_.clear();
    return;
  }
  const std::uint64_t key = Key(collider.Handle());
  std::erase_if(pairs_, [&](const Pair& p) {
    if (p.keyA != key && p.keyB != key) return false;
    if (p.announced) pendingExits_.push_back(ExitOf(p));
    return true;
  });
}

void PhysicsWorld::DeliverPendingExitsOf(const Collider& collider) {
  const std::uint64_t key = Key(collider.Handle());
  std::vector<ContactEvent> mine;
  std::erase_if(pendingExits_, [&](const ContactEvent& e) {
    if (e.pair.keyA != key && e.pair.keyB != key) return false;
    mine.push_back(e);
    return true;
  });
  if (scene_.IsTearingDown()) return;
  // The collider's memory goes at the end of this frame: its Exit cannot wait for the step.
  for (const ContactEvent& event : mine) DeliverEvent(event);
}

namespace {

const char* CallinName(bool trigger, int kind) {
  static const char* const names[2][3] = {
      {"OnCollisionEnter", "OnCollisionStay", "OnCollisionExit"},
      {"OnTriggerEnter", "OnTriggerStay", "OnTriggerExit"}};
  return names[trigger ? 1 : 0][kind];
}

}  // namespace

// The body a collider moves with, from its world record while it has one.
Rigidbody* PhysicsWorld::RigidbodyOf(const Collider& collider) const {
  const Body* b = Slot(collider.link_.body, collider.link_.generation);
  return b != nullptr ? b->rigidbody.get() : collider.attachedRigidbody();
}

void PhysicsWorld::DeliverEvent(const ContactEvent& event) {
  Collider* a = event.pair.a.get();
  Collider* b = event.pair.b.get();
  if (a == nullptr || b == nullptr) return;
  if (event.kind != ContactEvent::Exit) {
    // A handler earlier in this delivery took one of them out of the world.
    Pair* live = FindPair(event.pair);
    if (live == nullptr) return;
    live->announced = true;
  }
  DeliverSide(event, event.pair.a, event.pair.b, true);
  DeliverSide(event, event.pair.b, event.pair.a, false);
}

void PhysicsWorld::DeliverSide(const ContactEvent& event, const Ref<Collider>& self,
                               const Ref<Collider>& other, bool selfIsA) {
  Collider* me = self.get();
  if (me == nullptr || !me->gameObject()->ActiveInHierarchy()) return;
  GameObject* receivers[2] = {me->gameObject(), nullptr};
  if (Rigidbody* rb = RigidbodyOf(*me); rb != nullptr && rb->gameObject() != receivers[0]) {
    receivers[1] = rb->gameObject();
  }
  struct Deeper {
    int& depth;
    explicit Deeper(int& d) : depth(++d) {}
    ~Deeper() { --depth; }
  } deeper(deliveryDepth_);
  Collision* record = nullptr;
  const int kind = static_cast<int>(event.kind);
  const char* callin = CallinName(event.pair.trigger, kind);
  for (GameObject* go : receivers) {
    if (go == nullptr || !HasScripts(*go)) continue;
    const Ref<GameObject> receiver(go);
    const auto& components = go->Components();
    for (std::size_t i = 0; i < components.size(); ++i) {
      GameObject* still = receiver.get();
      Collider* arg = other.get();
      if (still == nullptr || !still->ActiveInHierarchy() || arg == nullptr) return;
      Component* c = components[i].get();
      if (!c->type().isScript || c->IsBeingDestroyed()) continue;
      auto& script = static_cast<Script&>(*c);
      if (event.pair.trigger) {
        GuardCallin(script, callin, [&] {
          if (kind == ContactEvent::Enter)
            script.OnTriggerEnter(*arg);
          else if (kind == ContactEvent::Stay)
            script.OnTriggerStay(*arg);
          else
            script.OnTriggerExit(*arg);
        });
        continue;
      }
      if (record == nullptr) {
        record = &CollisionRecord();
        FillCollision(*record, event.pair, *arg, selfIsA);
      }
      GuardCallin(script, callin, [&] {
        if (kind == ContactEvent::Enter)
          script.OnCollisionEnter(*record);
        else if (kind == ContactEvent::Stay)
          script.OnCollisionStay(*record);
        else
          script.OnCollisionExit(*record);
      });
    }
  }
}

Collision& PhysicsWorld::CollisionRecord() {
  const auto depth = static_cast<std::size_t>(deliveryDepth_ - 1);
  if (records_.size() <= depth) records_.push_back(std::make_unique<Collision>());
  return *records_[depth];
}

void PhysicsWorld::FillCollision(Collision& out, const Pair& pair, Collider& other,
                                 bool selfIsA) const {
  out.collider = &other;
  out.rigidbody = RigidbodyOf(other);
  out.gameObject = other.gameObject();
  out.transform = other.transform();
  out.relativeVelocity =
      selfIsA ? pair.velocityB - pair.velocityA : pair.velocityA - pair.velocityB;
  out.impulse = Vector3::zero();
  out.contacts.clear();
  const Ref<Collider> self = selfIsA ? pair.a : pair.b;
  for (std::uint32_t k = 0; k < pair.contactCount; ++k) {
    const ContactRecord& c = contacts_[pair.contactBegin + k];
    const Vector3 normal = selfIsA ? c.normal : -c.normal;
    out.contacts.push_back({c.point, normal, c.separation, self, Ref<Collider>(&other)});
    out.impulse += normal * c.impulse;
  }
}

}  // namespace iron
