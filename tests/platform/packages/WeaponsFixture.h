// Small scenes for the pool and weapon tests: a receiver that writes down the damage and pool
// notices it is sent by name, and builders for walls, targets and shots.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/packages/ObjectPool.h"
#include "platform/packages/Projectile.h"
#include "platform/physics/PhysicsFixture.h"

namespace iron::testing {

// Writes down every "RecieveDamage", "OnSpawned" and "OnDespawned" that reaches its object.
class Receiver : public Script {
 public:
  std::vector<float> damage;
  int spawned = 0;
  int despawned = 0;

  void RecieveDamage(float amount) { damage.push_back(amount); }
  void OnSpawned() { ++spawned; }
  void OnDespawned() { ++despawned; }

  const MethodTable& Methods() const override {
    static const MethodTable table{
        {Method<&Receiver::RecieveDamage>("RecieveDamage"),
         Method<&Receiver::OnSpawned>("OnSpawned"), Method<&Receiver::OnDespawned>("OnDespawned")},
        &Script::Methods()};
    return table;
  }
};

class WeaponsTest : public PhysicsTest {
 protected:
  static constexpr int kEnemyLayer = 9;

  // A static slab across the +z axis whose near face is at `z`.
  GameObject* Wall(float z, float thickness = 0.1f) {
    GameObject* wall = Crate("Wall", {0, 0, z + thickness / 2}, false, {10, 10, thickness});
    return wall;
  }
  // A body with a collider on a child and the receiver on the root, so damage must travel up.
  GameObject* Target(Vector3 position, int layer = kEnemyLayer) {
    GameObject* root = scene().CreateGameObject("Target");
    root->transform()->SetPosition(position);
    root->SetLayer(layer);
    root->AddComponent<Receiver>();
    Rigidbody* body = root->AddComponent<Rigidbody>();
    body->SetIsKinematic(true);
    GameObject* hull = scene().CreateGameObject("Hull", root->transform());
    hull->transform()->SetLocalPosition(Vector3::zero());
    hull->SetLayer(layer);
    hull->AddComponent<BoxCollider>()->SetSize({1, 2, 0.5f});
    return root;
  }
  // A shot template: a Projectile, with a dynamic body when asked.
  GameObject* ShotTemplate(bool withBody, int damage = 25) {
    GameObject* shot = scene().CreateTemplate("Shot");
    Projectile* p = shot->AddComponent<Projectile>();
    p->damage = damage;
    p->radius = 0.05f;
    if (withBody) {
      Rigidbody* body = shot->AddComponent<Rigidbody>();
      body->SetUseGravity(false);
    }
    return shot;
  }
  static std::vector<float>& DamageOf(GameObject* target) {
    return target->GetComponent<Receiver>()->damage;
  }
};

}  // namespace iron::testing
