// The vehicles' glue: a bike's skid-mark switch (shared by every car) and its wheels following
// the physics wheels; the tank keeping the on-foot controls hidden while it is out; the car's
// controls standing in for the robot's.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/packages/CarSettings.h"
#include "support/EngineFixture.h"
#include "world/Bike.h"
#include "world/CarCanvas.h"
#include "world/Tank.h"

namespace iron::testing {
namespace {

// The tests use bare objects with just the glue component on them, and drive it by setting
// rotations or switching objects on and off. Where a check follows SetActive with no Step between,
// the effect has to happen in the switch itself; the others wait for a frame. The skid-mark
// setting is static, so it is put back to true after each test.
class VehicleGlueTest : public EngineTest {
 protected:
  ~VehicleGlueTest() override { CarSettings::useSkidMarks = true; }
  GameObject* Thing(const char* name, Transform* parent = nullptr) {
    return scene().CreateGameObject(name, parent);
  }
  // The wheels stand in for the physics wheels and are turned by hand in the test; the rims are
  // what the bike turns to match.
  Bike* MakeBike(const char* name) {
    GameObject* bike = Thing(name);
    auto* glue = bike->AddComponent<Bike>();
    glue->front = Thing("Front Wheel", bike->transform());
    glue->back = Thing("Back Wheel", bike->transform());
    glue->frontRotatAble = Thing("Front Rim", bike->transform());
    glue->backRotateAble = Thing("Back Rim", bike->transform());
    return glue;
  }
};

TEST_F(VehicleGlueTest, ABikeSwitchesSkidMarksOffAndAnyBikeGoingSwitchesThemOnForAll) {
  // Set first, so the later false can only come from the bikes.
  CarSettings::useSkidMarks = true;
  Bike* first = MakeBike("Bike 1");
  MakeBike("Bike 2");
  Step();
  EXPECT_FALSE(CarSettings::useSkidMarks);
  first->gameObject()->SetActive(false);
  EXPECT_TRUE(CarSettings::useSkidMarks) << "even with the second bike still out";
}

TEST_F(VehicleGlueTest, ABikesWheelsTurnWithItsPhysicsWheels) {
  Bike* bike = MakeBike("Bike");
  Step();
  bike->front->transform()->SetRotation(Quaternion::Euler(70, 15, 0));
  bike->back->transform()->SetRotation(Quaternion::Euler(-30, 0, 0));
  Step();
  // A quaternion and its negative are the same rotation, hence the absolute value. A dot product
  // of 0.9999 allows about 1.6 degrees of difference.
  EXPECT_GT(std::abs(Quaternion::Dot(bike->frontRotatAble->transform()->Rotation(),
                                     Quaternion::Euler(70, 15, 0))), 0.9999f);
  EXPECT_GT(std::abs(Quaternion::Dot(bike->backRotateAble->transform()->Rotation(),
                                     Quaternion::Euler(-30, 0, 0))), 0.9999f);
}

TEST_F(VehicleGlueTest, TheTankKeepsTheOnFootControlsHiddenWhileItIsOut) {
  GameObject* controls = Thing("Player Canvas");
  GameObject* tankObject = Thing("Tank");
  tankObject->AddComponent<Tank>()->playerCanvas = controls;
  Step();
  EXPECT_FALSE(controls->ActiveSelf());
  controls->SetActive(true);  // a form switch shows them
  Step();
  EXPECT_FALSE(controls->ActiveSelf());
  tankObject->SetActive(false);
  // Switching the tank off gives the controls back at once, while hiding them again further down
  // takes a frame.
  EXPECT_TRUE(controls->ActiveSelf());
  tankObject->SetActive(true);
  Step();
  EXPECT_FALSE(controls->ActiveSelf()) << "hidden again on its next frame";
}

TEST_F(VehicleGlueTest, TheCarControlsStandInForTheRobots) {
  GameObject* robot = Thing("Robot Canvas");
  GameObject* car = Thing("Car Canvas");
  // Switched off before the component is added, so that RobotCanvas is already set when the car
  // canvas is first enabled.
  car->SetActive(false);
  car->AddComponent<CarCanvas>()->RobotCanvas = robot;
  car->SetActive(true);
  EXPECT_FALSE(robot->ActiveSelf());
  car->SetActive(false);
  EXPECT_TRUE(robot->ActiveSelf());
}

TEST_F(VehicleGlueTest, CarControlsWithoutARobotPanelDoNothing) {
  GameObject* car = Thing("Car Canvas");
  // The canvas is active already, so the component is enabled as well as disabled with no panel
  // set. The tank likewise has no playerCanvas through its frame and its switching off.
  car->AddComponent<CarCanvas>();
  Tank* tank = Thing("Tank")->AddComponent<Tank>();
  Step();
  car->SetActive(false);
  tank->gameObject()->SetActive(false);
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

}  // namespace
}  // namespace iron::testing
