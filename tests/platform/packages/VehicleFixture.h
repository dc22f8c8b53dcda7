// Small driving scenes: a flat road slab, kerbs and a car built like the kit's (a box body, four
// wheel objects named as the car controller expects), for the vehicle and traffic tests.
#pragma once

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/packages/CarController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "support/VectorExpect.h"

namespace iron::testing {

class VehicleTest : public EngineTest {
 protected:
  // A static slab whose top is at height 0.
  GameObject* Road(float size = 400) {
    GameObject* go = scene().CreateGameObject("Road");
    go->transform()->SetPosition({0, -0.5f, 0});
    go->AddComponent<BoxCollider>()->SetSize({size, 1, size});
    return go;
  }
  // A kerb of `height` across the road (along x) at z.
  GameObject* Kerb(float z, float height, float depth = 0.3f) {
    GameObject* go = scene().CreateGameObject("Kerb");
    go->transform()->SetPosition({0, height / 2, z});
    go->AddComponent<BoxCollider>()->SetSize({30, height, depth});
    return go;
  }
  // A 1200 kg car facing +z with its wheels on the ground at `at`; `skip` leaves a wheel out.
  GameObject* Car(Vector3 at = {0, 0, 0}, float yaw = 0, const std::string& skip = "",
                  const std::string& name = "Car", bool asTemplate = false) {
    GameObject* go = asTemplate ? scene().CreateTemplate(name) : scene().CreateGameObject(name);
    go->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    auto* rb = go->AddComponent<Rigidbody>();
    rb->SetMass(1200);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetCenter({0, 0.75f, 0});
    box->SetSize({1.8f, 0.7f, 4.0f});
    struct W {
      const char* name;
      float x, z;
    };
    for (const W& w : {W{"Wheel_FL", -0.85f, 1.3f}, W{"Wheel_FR", 0.85f, 1.3f},
                       W{"Wheel_RL", -0.85f, -1.3f}, W{"Wheel_RR", 0.85f, -1.3f}}) {
      if (skip == w.name) continue;
      GameObject* wheel = scene().CreateGameObject(w.name, go->transform());
      wheel->transform()->SetLocalPosition({w.x, 0.35f, w.z});
      wheel->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    }
    auto* car = go->AddComponent<CarController>();
    car->canControl = false;
    return go;
  }
  static CarController* Controller(GameObject* go) { return go->GetComponent<CarController>(); }
  static Rigidbody* Body(GameObject* go) { return go->GetComponent<Rigidbody>(); }
  // Degrees of yaw of the car's heading, 0 along +z, positive towards +x.
  static float Heading(GameObject* go) {
    const Vector3 f = go->transform()->Forward();
    return std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  }
  static int Grounded(GameObject* go) {
    CarController* car = Controller(go);
    int n = 0;
    for (int i = 0; i < car->WheelCount(); ++i) n += car->WheelGrounded(i) ? 1 : 0;
    return n;
  }
  // Holds the input for `seconds` of 0.02 s frames.
  void Drive(GameObject* go, float steer, float accel, bool handbrake, float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kStep));
    for (int i = 0; i < frames; ++i) {
      Controller(go)->Move(steer, accel, handbrake);
      Step();
    }
  }
};

}  // namespace iron::testing
