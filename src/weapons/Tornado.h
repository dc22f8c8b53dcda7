// Tornado: a wandering storm the player's side profits from. Every frame it catches rigid
// things on its pull layers within its radius, switches off what moves them (animator, route
// follower, navigation agent, enemy brain), drags them to its foot, and once they touch its
// funnel sends them spinning up around a point above it. Two seconds after that first touch a
// caught thing still about counts as a kill for the player and is taken away: traffic cars are
// switched off for the traffic to reuse, anything else is destroyed.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/math/Vector3.h"

namespace iron {

class Collider;
class GameObject;
class ShootingBehaviour;

class Tornado : public Script {
 public:
  static constexpr float kRemoveAfter = 2;      // seconds of game time after the first touch
  static constexpr float kSpinAbove = 10;       // height of the point caught things circle
  static constexpr const char* kTrafficCarName = "Traffic Car";

  // One thing the tornado has ever caught, with whether it has touched the funnel yet.
  struct Pulled {
    Ref<GameObject> object;
    bool touched = false;
    CoroutineHandle removal;  // the first removal sequence started for it
  };

  // The tornado that started last; the flying things reach the bookkeeping through it.
  static inline Ref<Tornado> instance;

  float pullInSpeed = 0.1f;
  float radius = 20;
  int LayersToPull = 0;
  // Things within reach, in order of catching; each is also in objectsPulled.
  std::vector<Ref<GameObject>> objectsToPullIn;
  std::vector<Pulled> objectsPulled;
  Ref<Collider> thisCollider;
  Ref<ShootingBehaviour> tempBehavior;  // the shooter of the thing last taken away

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerStay(Collider& other) override;

  // The per-frame steps, in the order Update runs them.
  void RemoveObjectsFarAway();
  void GetObjectsToPullIn();
  void PullObjectsIn();
  void RotateObjects();

  // Starts the removal sequence of `obj`; the wait is always kRemoveAfter, whatever `after`.
  CoroutineHandle DestroyObj(GameObject* obj, float after);
  // Drops `obj` from the bookkeeping (it has left by itself).
  void Forget(const GameObject& obj);

  bool IsListed(const GameObject& obj) const;
  // The record of `obj`, or null when it was never caught (or has been taken away).
  Pulled* Find(const GameObject& obj);

 private:
  void Catch(Collider& collider);
  void Touched(Collider& other);
  Coroutine RemoveLater(Ref<GameObject> obj);
  Vector3 Centre() const;

  // What the reach overlapped this frame; kept only for its room, emptied after each use.
  std::vector<Collider*> overlaps_;
};

}  // namespace iron
