// Small scenes for the physics tests: ground, crates and balls, and a script that writes down
// the contact call-ins it receives.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/EngineFixture.h"
#include "platform/core/Script.h"

namespace iron::testing {

// Writes "<object>.<call-in>(<other object>)" for every contact call-in into a shared list,
// so the order across objects shows.
class ContactLog : public Script {
 public:
  // The list is a function-local static, so all ContactLog scripts in the process share it and it
  // outlives the scene. That is what lets one list show the order of call-ins across objects.
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  void OnTriggerEnter(Collider& other) override { Note("OnTriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Note("OnTriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Note("OnTriggerExit", other); }
  void OnCollisionEnter(Collision& c) override {
    Note("OnCollisionEnter", *c.collider);
    // Only an enter updates this, so a later stay or exit leaves the details of the latest enter
    // readable after the step.
    last = c;
  }
  void OnCollisionStay(Collision& c) override { Note("OnCollisionStay", *c.collider); }
  void OnCollisionExit(Collision& c) override { Note("OnCollisionExit", *c.collider); }

  Collision last;

 private:
  void Note(const char* callin, Collider& other) {
    Lines().push_back(gameObject()->name + "." + callin + "(" + other.gameObject()->name + ")");
  }
};

class PhysicsTest : public EngineTest {
 protected:
  // Google Test builds a new fixture for each test, so clearing here keeps lines of an earlier
  // test out of the shared list.
  PhysicsTest() { ContactLog::Lines().clear(); }

  // A static slab whose top face is at `top`.
  GameObject* Ground(float top = 0) {
    GameObject* go = scene().CreateGameObject("Ground");
    // The slab is 1 thick and its position is its centre, so the centre lies half a unit below the
    // wanted face: top 0 gives a centre at -0.5.
    go->transform()->SetPosition({0, top - 0.5f, 0});
    go->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    return go;
  }
  GameObject* Crate(const std::string& name, Vector3 position, bool body = true,
                    Vector3 size = Vector3::one()) {
    GameObject* go = scene().CreateGameObject(name);
    go->transform()->SetPosition(position);
    go->AddComponent<BoxCollider>()->SetSize(size);
    // Without a Rigidbody the collider is static: it can be hit and stood on but does not fall.
    if (body) go->AddComponent<Rigidbody>();
    return go;
  }
  GameObject* Ball(const std::string& name, Vector3 position, bool body = true,
                   float radius = 0.5f) {
    GameObject* go = scene().CreateGameObject(name);
    go->transform()->SetPosition(position);
    go->AddComponent<SphereCollider>()->SetRadius(radius);
    if (body) go->AddComponent<Rigidbody>();
    return go;
  }
  // A trigger box without a body.
  GameObject* Zone(const std::string& name, Vector3 position, Vector3 size) {
    GameObject* go = Crate(name, position, false, size);
    // Crate has already added the box, so the lookup finds it. Passing false there keeps the zone
    // without a Rigidbody.
    go->GetComponent<BoxCollider>()->SetIsTrigger(true);
    return go;
  }
  static Rigidbody* BodyOf(GameObject* go) { return go->GetComponent<Rigidbody>(); }
  static std::vector<std::string>& Contacts() { return ContactLog::Lines(); }
  static std::size_t CountOf(const std::string& line) {
    std::size_t n = 0;
    // The comparison adds 1 or 0. The whole line must match, such as "A.OnTriggerEnter(B)", so the
    // same contact told by B is counted separately.
    for (const auto& l : Contacts()) n += l == line;
    return n;
  }
};

}  // namespace iron::testing
