// The tank and the drone on the vehicle physics: the tank drives on its road wheels, turns on
// the spot and swings its turret after a target; the drone hovers, moves by tilting, climbs,
// turns, never sinks into the ground and spins its rotors; bad input is logged once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "VehicleFixture.h"
#include "platform/packages/DroneController.h"
#include "platform/packages/TankController.h"
#include "platform/physics/SphereCollider.h"

namespace iron::testing {
namespace {

// Drives two vehicle controllers through real physics steps and checks the motion that results.
// Each fixture builds its vehicle from plain objects and switches the controller's own input off,
// so that Move is the source of control. Hold sends the same input before every step for a given
// time, after which the test reads the pose, the body's velocity or the controller's own figures.
// Most tests lay a road and let the vehicle settle for some steps before giving input, so that the
// settling is not measured as driving.
class TankTest : public VehicleTest {
 protected:
  // A 7 m hull on four road wheels a side, with a turret on top.
  GameObject* Tank(bool wheels = true) {
    GameObject* go = scene().CreateGameObject("Tank");
    go->AddComponent<Rigidbody>()->SetMass(30000);
    auto* box = go->AddComponent<BoxCollider>();
    box->SetCenter({0, 1.2f, 0});
    box->SetSize({3.2f, 1.2f, 7});
    // With wheels false the condition fails at once and the hull gets none.
    for (int i = 0; wheels && i < 4; ++i) {
      for (float side : {-1.0f, 1.0f}) {
        GameObject* w = scene().CreateGameObject(
            std::string("Wheel_") + (side < 0 ? "L" : "R") + std::to_string(i + 1), go->transform());
        // The rows stand at z -2.4, -0.8, 0.8 and 2.4, evenly about the hull's centre, so the
        // weight is shared without a lean to the front or back.
        w->transform()->SetLocalPosition({side * 1.4f, 0.4f, -2.4f + 1.6f * static_cast<float>(i)});
      }
    }
    GameObject* turret = scene().CreateGameObject("Turret", go->transform());
    turret->transform()->SetLocalPosition({0, 2.2f, 0});
    // Added after the wheels and turret, so they are already among the children when the
    // controller looks for them.
    auto* tank = go->AddComponent<TankController>();
    tank->canControl = false;
    return go;
  }
  static TankController* Tanker(GameObject* go) { return go->GetComponent<TankController>(); }
  void Hold(GameObject* go, float turn, float throttle, float seconds) {
    // The cast drops any fraction, so a quotient rounded just below a whole number runs one step
    // short. The tolerances in the tests are wide enough for that.
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      Tanker(go)->Move(turn, throttle, false);
      Step();
    }
  }
};

TEST_F(TankTest, DrivesOnItsRoadWheels) {
  Road();
  GameObject* tank = Tank();
  Step(50);
  EXPECT_EQ(Tanker(tank)->WheelCount(), 8);
  int grounded = 0;
  for (int i = 0; i < 8; ++i) grounded += Tanker(tank)->WheelGrounded(i) ? 1 : 0;
  EXPECT_EQ(grounded, 8);
  Hold(tank, 0, 1, 8);
  EXPECT_GT(Tanker(tank)->SpeedKmh(), 30);
  EXPECT_LE(Tanker(tank)->SpeedKmh(), Tanker(tank)->maxSpeedKmh + 2);
  // With no turn input the tank may drift at most 1 m sideways over the whole run.
  EXPECT_NEAR(tank->transform()->Position().x, 0, 1);
  EXPECT_GT(tank->transform()->Position().z, 40);
}

TEST_F(TankTest, TurnsOnTheSpot) {
  Road();
  GameObject* tank = Tank();
  Step(50);
  const Vector3 start = tank->transform()->Position();
  Hold(tank, 1, 0, 2);
  // Full turn for 2 s should give twice the yearly rate in degrees; the slack leaves room for the
  // turn to build up.
  EXPECT_NEAR(Heading(tank), 2 * Tanker(tank)->turnRate, 15);
  EXPECT_LT(Vector3::Distance(start, tank->transform()->Position()), 1);
  // With the input back at zero the spin has to die out rather than coast on.
  Hold(tank, 0, 0, 2);
  EXPECT_LT(Body(tank)->AngularVelocity().Magnitude(), 0.05f);
}

TEST_F(TankTest, TheTurretSwingsRoundAfterItsTarget) {
  Road();
  GameObject* tank = Tank();
  GameObject* target = scene().CreateGameObject("Target");
  // Straight to the right of a tank facing +z, so the turret has 90 degrees to go.
  target->transform()->SetPosition({30, 2, 0});
  Tanker(tank)->aimTarget = target->transform();
  Step(25);  // half a second: on its way round
  // The two bounds show a limited swing: a turret that snapped round would already read 90, and
  // one that stood still would read 0.
  EXPECT_GT(Tanker(tank)->TurretYaw(), 15);
  EXPECT_LT(Tanker(tank)->TurretYaw(), 40);
  Step(100);
  EXPECT_NEAR(Tanker(tank)->TurretYaw(), 90, 1);
  // Looks at the turret's own transform as well as the reported yaw. A forward x above 0.99 means
  // within about 8 degrees of +x.
  const Vector3 aim = tank->transform()->Find("Turret")->Forward();
  EXPECT_GT(aim.x, 0.99f);
}

TEST_F(TankTest, WithoutWheelsItIsLoggedAndStandsStill) {
  Road();
  GameObject* tank = Tank(false);
  // One second is about 50 calls of Move, which together may log one line.
  Hold(tank, 0, 1, 1);
  EXPECT_EQ(log.Count("TankController on 'Tank': no wheels"), 1u);
  EXPECT_TRUE(tank->transform()->Position().IsFinite());
}

class DroneTest : public VehicleTest {
 protected:
  GameObject* Drone(Vector3 at = {0, 5, 0}) {
    GameObject* go = scene().CreateGameObject("Drone");
    go->transform()->SetPosition(at);
    go->AddComponent<SphereCollider>()->SetRadius(0.3f);
    for (int i = 0; i < 4; ++i) {
      GameObject* rotor = scene().CreateGameObject("Rotor " + std::to_string(i), go->transform());
      // i % 2 chooses right or left and i < 2 front or back: rotor 0 is front left, 1 front right,
      // 2 rear left and 3 rear right.
      rotor->transform()->SetLocalPosition({i % 2 ? 0.4f : -0.4f, 0.1f, i < 2 ? 0.4f : -0.4f});
    }
    go->AddComponent<DroneController>()->canControl = false;
    return go;
  }
  static DroneController* Pilot(GameObject* go) { return go->GetComponent<DroneController>(); }
  void Hold(GameObject* go, float forward, float turn, float climb, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      Pilot(go)->Move(forward, turn, climb);
      Step();
    }
  }
};

TEST_F(DroneTest, HoversWhereItIsPut) {
  Road();
  GameObject* drone = Drone();
  Step(150);
  EXPECT_NEAR(drone->transform()->Position().y, 5, 0.1f);
  EXPECT_LT(Body(drone)->Velocity().Magnitude(), 0.05f);
  EXPECT_GT(drone->transform()->Up().y, 0.999f);
  EXPECT_NEAR(Pilot(drone)->Lift(), 1, 0.05f);
}

TEST_F(DroneTest, TiltsToMoveAndHoldsItsHeight) {
  Road();
  GameObject* drone = Drone();
  Step(20);
  Hold(drone, 1, 0, 0, 3);
  // With the nose down, Forward().y is negative, so it is negated to give a positive pitch. At 25
  // degrees down, for example, y is about -0.42 and the result is 25.
  const float pitch = std::asin(-drone->transform()->Forward().y) * Mathf::Rad2Deg;
  EXPECT_NEAR(pitch, Pilot(drone)->maxTilt, 3);
  EXPECT_GT(drone->transform()->Position().z, 5);
  // Tilted thrust has a smaller upward share, so holding the height here takes more lift than
  // hovering does.
  EXPECT_NEAR(drone->transform()->Position().y, 5, 0.6f);
  Hold(drone, 0, 0, 0, 4);
  EXPECT_GT(drone->transform()->Up().y, 0.995f);
  // Leaves out the vertical part, so that small height corrections do not count as drifting.
  EXPECT_LT(Vector3(Body(drone)->Velocity().x, 0, Body(drone)->Velocity().z).Magnitude(), 1);
}

TEST_F(DroneTest, ClimbsTurnsAndNeverSinksIntoTheGround) {
  Road();
  GameObject* drone = Drone();
  Step(20);
  Hold(drone, 0, 0, 1, 2);
  // Climb input moves the height aimed for, which the drone then follows: 2 s at full climb adds 2
  // * climbSpeed to the starting 5 m. The next Hold gives the drone time to catch up.
  EXPECT_NEAR(Pilot(drone)->TargetHeight(), 5 + 2 * Pilot(drone)->climbSpeed, 0.3f);
  Hold(drone, 0, 0, 0, 2);
  EXPECT_NEAR(drone->transform()->Position().y, Pilot(drone)->TargetHeight(), 0.2f);
  Hold(drone, 0, 1, 0, 1);
  EXPECT_NEAR(drone->transform()->EulerAngles().y, Pilot(drone)->turnRate, 12);
  // Long enough to reach the lowest height and keep pushing down; the 0.15 allows for a small dip
  // below it.
  Hold(drone, 0, 0, -1, 8);
  EXPECT_GT(drone->transform()->Position().y, Pilot(drone)->minHeight - 0.15f);
}

TEST_F(DroneTest, RotorsSpin) {
  Road();
  GameObject* drone = Drone();
  Transform* rotor = drone->transform()->Find("Rotor 0");
  // The local rotation, so any sway of the drone itself does not count as spin.
  const Quaternion before = rotor->LocalRotation();
  Step(3);
  EXPECT_GT(Quaternion::Angle(before, rotor->LocalRotation()), 20);
}

TEST_F(DroneTest, NotANumberInputIsRefusedOnce) {
  Road();
  GameObject* drone = Drone();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // A NaN added to the height aimed for would stay there for good, so the drone still being at 5 m
  // afterwards shows that the climb input was refused too.
  Hold(drone, nan, 0, nan, 1);
  EXPECT_EQ(log.Count("DroneController on 'Drone': input forward nan"), 1u);
  EXPECT_NEAR(drone->transform()->Position().y, 5, 0.1f);
  EXPECT_TRUE(drone->transform()->Position().IsFinite());
}

}  // namespace
}  // namespace iron::testing
