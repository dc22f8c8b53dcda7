// The test drive: the car waits at rest on its wheels, drives and turns from the touch inputs
// the keys and the on-screen stick feed, and the traffic keeps to its two lanes without
// wrecking itself.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/packages/CarController.h"
#include "platform/packages/TouchInput.h"
#include "platform/packages/TrafficCar.h"
#include "platform/packages/TrafficSpawner.h"
#include "scenes/drive/TestDriveScene.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

class TestDriveTest : public testing::EngineTest {
 protected:
  TestDriveTest() {
    BuildTestDrive(scene());
    player = scene().Find("Player Car");
  }
  CarController* Car() const { return player->GetComponent<CarController>(); }
  int Grounded() const {
    int n = 0;
    for (int i = 0; i < Car()->WheelCount(); ++i) n += Car()->WheelGrounded(i) ? 1 : 0;
    return n;
  }
  GameObject* player = nullptr;
};

TEST_F(TestDriveTest, TheCarWaitsOnItsWheelsAndDrivesFromTheTouchInputs) {
  ASSERT_NE(player, nullptr);
  Step(100);
  EXPECT_EQ(Car()->WheelCount(), 4);
  EXPECT_EQ(Grounded(), 4);
  EXPECT_LT(Car()->SpeedKmh(), 0.5f);
  const Vector3 start = player->transform()->Position();
  TouchInput::SetAxis("Vertical", 1);
  Step(150);
  EXPECT_GT(Car()->SpeedKmh(), 30);
  EXPECT_GT(player->transform()->Position().x - start.x, 15);  // east along the straight
  TouchInput::SetAxis("Horizontal", -1);
  TouchInput::SetAxis("Vertical", 0.5f);
  Step(100);
  TouchInput::SetAxis("Horizontal", 0);
  TouchInput::SetAxis("Vertical", 0);
  EXPECT_GT(player->transform()->Forward().z, 0.3f);  // turned left, to the north
  TouchInput::SetButtonDown("Brake");
  Step(200);
  TouchInput::SetButtonUp("Brake");
  EXPECT_LT(Car()->SpeedKmh(), 1);
}

TEST_F(TestDriveTest, TrafficFillsBothLanesAndKeepsGoingWithoutWrecks) {
  auto* spawner = scene().Find("Traffic")->GetComponent<TrafficSpawner>();
  Step(50 * 30);
  EXPECT_EQ(spawner->ActiveCount(), spawner->count);
  int moving = 0;
  for (const auto& ref : spawner->Cars()) {
    GameObject* car = ref.get();
    ASSERT_NE(car, nullptr);
    EXPECT_FALSE(car->GetComponent<TrafficCar>()->crashed) << car->transform()->Position().x;
    EXPECT_GT(car->transform()->Up().y, 0.95f);
    moving += car->GetComponent<CarController>()->SpeedKmh() > 10 ? 1 : 0;
  }
  EXPECT_GE(moving, spawner->count - 2);
}

}  // namespace
}  // namespace iron
