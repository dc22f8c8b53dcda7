// The chase camera: behind and above a driving car, looking ahead of it, swinging round after
// a turn, straight to its place after a snap, and quiet about a missing car after one line.
#include <gtest/gtest.h>

#include "VehicleFixture.h"
#include "platform/packages/CarCameraRig.h"

namespace iron::testing {
namespace {

class CarCameraRigTest : public VehicleTest {
 protected:
  CarCameraRig* Rig(GameObject* car) {
    GameObject* go = scene().CreateGameObject("Camera");
    auto* rig = go->AddComponent<CarCameraRig>();
    rig->car = car->transform();
    return rig;
  }
  // Where the camera is, in the car's frame.
  static Vector3 Seen(const CarCameraRig& rig, GameObject* car) {
    return car->transform()->InverseTransformPoint(rig.transform()->Position());
  }
};

TEST_F(CarCameraRigTest, FollowsBehindAndLooksAheadOfTheCar) {
  Road();
  GameObject* car = Car();
  CarCameraRig* rig = Rig(car);
  Step(50);
  Drive(car, 0, 1, false, 4);
  const Vector3 seen = Seen(*rig, car);
  EXPECT_NEAR(seen.x, 0, 0.3f);
  EXPECT_LT(seen.z, -rig->distance + 1.5f);
  EXPECT_NEAR(seen.y, rig->height, 0.5f);
  // It looks past the car, not at its roof: the view dips less than the line to the roof.
  const Vector3 toRoof =
      car->transform()->Position() + Vector3::up() * rig->lookHeight - rig->transform()->Position();
  const Vector3 view = rig->transform()->Forward();
  EXPECT_GT(view.y, toRoof.Normalized().y + 0.03f);
  EXPECT_GT(Vector3::Dot(view, toRoof.Normalized()), 0.97f);
}

TEST_F(CarCameraRigTest, SwingsRoundBehindAfterATurn) {
  Road();
  GameObject* car = Car();
  CarCameraRig* rig = Rig(car);
  Step(50);
  Drive(car, 0, 0.7f, false, 2);
  Drive(car, 1, 0.4f, false, 2.5f);
  Drive(car, 0, 0.4f, false, 2.5f);
  const Vector3 seen = Seen(*rig, car);
  EXPECT_LT(seen.z, -rig->distance * 0.7f);
  EXPECT_NEAR(seen.x, 0, 1.5f);
}

TEST_F(CarCameraRigTest, SnapsToTheCarsNewPlace) {
  Road();
  GameObject* car = Car();
  CarCameraRig* rig = Rig(car);
  Step(50);
  Controller(car)->Teleport({100, 0, -100}, Quaternion::Euler(0, -90, 0));
  rig->Snap();
  Step();
  const Vector3 seen = Seen(*rig, car);
  EXPECT_NEAR(seen.z, -rig->distance, 0.2f);
  EXPECT_NEAR(seen.x, 0, 0.2f);
}

TEST_F(CarCameraRigTest, AMissingCarIsLoggedOnce) {
  GameObject* go = scene().CreateGameObject("Camera");
  go->AddComponent<CarCameraRig>();
  go->transform()->SetPosition({1, 2, 3});
  Step(10);
  EXPECT_EQ(log.Count("CarCameraRig on 'Camera': no car to follow"), 1u);
  EXPECT_EQ(go->transform()->Position(), (Vector3{1, 2, 3}));
}

}  // namespace
}  // namespace iron::testing
