// The car on flat ground: it settles on its springs, accelerates through its gears, steers
// both ways, brakes to a stop and stays parked, keeps its wheels down over a kerb, ignores
// triggers under its wheels, starts at rest after a teleport or a hide, poses its wheel
// objects, reads the touch inputs, and refuses bad input with a log line.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "VehicleFixture.h"
#include "platform/packages/CarSettings.h"
#include "platform/physics/MeshCollider.h"
#include "platform/packages/TouchInput.h"

namespace iron::testing {
namespace {

// Each test lays ground, makes a car, usually steps 50 frames to let the springs settle, then
// drives it and compares position, heading, speed and grounded wheels with loose bounds. Input
// goes in through Drive for a stretch of time, or through Move before each Step where a test has
// to watch every frame. Fifty frames make one second. The skid mark switch and the touch inputs
// are static and outlive a car, so the tests that change them put them back.
class CarControllerTest : public VehicleTest {};

TEST_F(CarControllerTest, SettlesOnItsSpringsWithAllWheelsDown) {
  Road();
  GameObject* car = Car({0, 0.1f, 0});
  Step(100);
  EXPECT_EQ(Grounded(car), 4);
  EXPECT_LT(Body(car)->Velocity().Magnitude(), 0.05f);
  // The body rides on the wheels, not on its box: the box bottom stays clear of the road.
  EXPECT_GT(car->transform()->Position().y + 0.4f, 0.15f);
  // At the lowest height allowed here, -0.2, the box bottom is still 0.2 above the road.
  EXPECT_LT(std::fabs(car->transform()->Position().y), 0.2f);
}

// The wheels find the ground whatever it is made of and however the piece is turned: each of
// these grounds has its top at height 0, and the car rests on it as on the plain road. Boxes
// are met exactly; other shapes by Bullet's general cast, which stops up to a centimetre short,
// on a hull that also keeps Bullet's margin of a few centimetres round it.
struct GroundCase {
  // Becomes the end of the test's name through the generator below, so it must be unique and hold
  // only letters, digits and underscores.
  const char* label;
  // A plain function pointer: the lambdas given for it can't capture anything.
  void (*build)(Scene& scene);
  // Largest height difference allowed between the car and its twin. Only the convex slab overrides
  // it, with 0.03.
  float within = 0.005f;
};

// Adds the parameter to the existing fixture through WithParamInterface; TestWithParam would bring
// in a second Test base beside the one the fixture already has.
class CarGroundTest : public CarControllerTest,
                      public ::testing::WithParamInterface<GroundCase> {};

// Compares two cars after the same two seconds instead of testing a fixed height, so a change to
// the springs moves both and leaves the test valid.
TEST_P(CarGroundTest, RestsOnItAsOnTheRoad) {
  GetParam().build(scene());
  // A twin on a plain slab far off gives the height to rest at.
  GameObject* road = scene().CreateGameObject("Far road");
  // Far beyond the grounds under test, which reach about 280 from the origin even at a turned
  // corner. The slab is 1 thick and centred at -0.5, so its top is at 0 like theirs.
  road->transform()->SetPosition({2000, -0.5f, 0});
  road->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
  GameObject* car = Car({0, 0.1f, 0});
  GameObject* twin = Car({2000, 0.1f, 0}, 0, "", "Twin");
  Step(100);
  EXPECT_EQ(Grounded(car), 4);
  EXPECT_EQ(Grounded(twin), 4);
  EXPECT_LT(Body(car)->Velocity().Magnitude(), 0.05f);
  EXPECT_NEAR(car->transform()->Position().y, twin->transform()->Position().y,
              GetParam().within);
}

// The default centre suits a slab that is 1 thick once turned: -0.5 plus half of 1 puts the top at
// 0. A case with another thickness has to pass its own centre.
void Slab(Scene& scene, Vector3 size, Quaternion turn, Vector3 at = {0, -0.5f, 0}) {
  GameObject* go = scene.CreateGameObject("Ground");
  go->transform()->SetPositionAndRotation(at, turn);
  go->AddComponent<BoxCollider>()->SetSize(size);
}

INSTANTIATE_TEST_SUITE_P(
    Grounds, CarGroundTest,
    ::testing::Values(
        GroundCase{"a_plain_slab",
                   [](Scene& s) { Slab(s, {400, 1, 400}, Quaternion::identity()); }},
        GroundCase{"a_slab_turned_about_the_vertical",
                   [](Scene& s) { Slab(s, {400, 1, 400}, Quaternion::Euler(0, 37, 0)); }},
        GroundCase{"a_slab_upside_down", [](Scene& s) {
                     // The box's own underside now faces up, so the wheels meet a face whose local
                     // normal points down.
                     Slab(s, {400, 1, 400}, Quaternion::Euler(180, 0, 0));
                   }},
        GroundCase{"a_slab_stood_on_its_side", [](Scene& s) {
                     // The thin side is x here, and the quarter turn about z stands it upright, so
                     // the slab is again 1 thick with its top at 0.
                     Slab(s, {1, 400, 400}, Quaternion::Euler(0, 0, 90));
                   }},
        GroundCase{"a_slab_of_a_compound_body", [](Scene& s) {
                     // The collider under the car belongs to a child while the body is on the
                     // parent. The second box, from x 45 to 55, only gives the body more than one
                     // shape; the car stands clear of it.
                     GameObject* go = s.CreateGameObject("Ground");
                     GameObject* part = s.CreateGameObject("Part", go->transform());
                     part->transform()->SetLocalPosition({0, -0.5f, 0});
                     part->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
                     GameObject* other = s.CreateGameObject("Other", go->transform());
                     other->transform()->SetLocalPosition({50, -0.5f, 0});
                     other->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
                     // Kinematic, so the ground doesn't fall under gravity.
                     go->AddComponent<Rigidbody>()->SetIsKinematic(true);
                   }},
        GroundCase{"a_convex_slab",
                   [](Scene& s) {
                     GameObject* go = s.CreateGameObject("Ground");
                     std::vector<Vector3> corners;
                     // Two values on each axis give the eight corners of a slab from -1 to 0 in
                     // height.
                     for (float x : {-200.0f, 200.0f}) {
                       for (float y : {-1.0f, 0.0f}) {
                         for (float z : {-200.0f, 200.0f}) corners.push_back({x, y, z});
                       }
                     }
                     go->AddComponent<MeshCollider>()->SetVertices(corners);
                   },
                   0.03f}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(CarControllerTest, AcceleratesStraightThroughTheGears) {
  Road();
  GameObject* car = Car();
  Step(50);
  Drive(car, 0, 1, false, 6);
  CarController* c = Controller(car);
  EXPECT_GT(c->SpeedKmh(), 70);
  EXPECT_GT(c->ForwardSpeed(), 0);
  EXPECT_GE(c->Gear(), 3);
  // Equal drive on both sides must not pull the car off its line.
  EXPECT_NEAR(car->transform()->Position().x, 0, 0.5f);
  EXPECT_NEAR(Heading(car), 0, 2);
  EXPECT_EQ(Grounded(car), 4);
}

TEST_F(CarControllerTest, TopSpeedIsHeld) {
  Road(2000);
  GameObject* car = Car();
  CarController* c = Controller(car);
  // Well below the 70 km/h that the gears test passes in half the time, so the limit and not the
  // engine decides the final speed. The bound is two-sided: 56 would fail as much as 64.
  c->maxSpeedKmh = 60;
  Drive(car, 0, 1, false, 12);
  EXPECT_NEAR(c->SpeedKmh(), 60, 4);
}

// One set of bounds serves both turns: a heading of -50 to the left times -1 is 50, which passes
// the limit of 40.
struct SteerCase {
  const char* name;
  float steer;
  float headingSign;
};

class CarSteerTest : public CarControllerTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(CarSteerTest, TurnsTheWayTheStickPoints) {
  Road();
  GameObject* car = Car();
  Step(50);
  // Gets the car rolling straight first, since a standing car can't turn however its wheels point.
  Drive(car, 0, 0.6f, false, 1.5f);
  Drive(car, GetParam().steer, 0.4f, false, 2.5f);
  EXPECT_GT(Heading(car) * GetParam().headingSign, 40) << GetParam().name;
  EXPECT_GT(car->transform()->Position().x * GetParam().headingSign, 2) << GetParam().name;
  // Still upright.
  EXPECT_GT(car->transform()->Up().y, 0.95f) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Both, CarSteerTest,
                         ::testing::Values(SteerCase{"right", 1, 1}, SteerCase{"left", -1, -1}));

// Degrees the wheel object is turned from straight ahead, read from its axle (the cylinder's
// own axis, which the car's wheels lay across the car).
float SteerOf(GameObject* car, const Transform& wheel) {
  // Straight ahead the axle is (-1, 0, 0), giving atan2(0, 1) = 0. Turned 30 degrees right it is
  // about (-0.87, 0, 0.5), giving 30. Rolling doesn't change the result, because the wheel spins
  // about this same axle.
  const Vector3 axle = car->transform()->InverseTransformDirection(wheel.Up());
  return std::atan2(axle.z, -axle.x) * Mathf::Rad2Deg;
}

TEST_F(CarControllerTest, SteeringNarrowsWithSpeed) {
  Road();
  GameObject* car = Car();
  CarController* c = Controller(car);
  Step(50);
  // Full steering with no pedal, so the angle is read at a standstill.
  Drive(car, 1, 0, false, 0.5f);
  const float parked = SteerOf(car, *c->WheelObject(0));
  Drive(car, 0, 1, false, 5);
  // Kept short so that the angle is read while the car is still fast.
  Drive(car, 1, 1, false, 0.4f);
  const float fast = SteerOf(car, *c->WheelObject(0));
  EXPECT_NEAR(parked, c->maxSteerAngle, 1);
  // For a parked angle of 32 degrees, the fast one must be under 24 but still to the right.
  EXPECT_LT(fast, parked * 0.75f);
  EXPECT_GT(fast, 0);
}

TEST_F(CarControllerTest, BrakesToAStopAndStaysParked) {
  Road();
  GameObject* car = Car();
  Step(50);
  Drive(car, 0, 1, false, 3);
  CarController* c = Controller(car);
  const float before = c->SpeedKmh();
  ASSERT_GT(before, 40);
  const float z0 = car->transform()->Position().z;
  // Holding the pedal back brakes until the car stands, then it would reverse: let go there.
  int frames = 0;
  // The frame limit ends the loop if the car never slows; the check on frames below then fails.
  while (c->ForwardSpeed() > 0.3f && frames < 500) {
    c->Move(0, -1, false);
    Step();
    ++frames;
  }
  // Measured from where braking began. The last check subtracts it again to get the roll since the
  // stop: begun at 50, stopped at 75 and now at 75.4 leaves 0.4.
  const float stoppingDistance = car->transform()->Position().z - z0;
  EXPECT_LT(frames, 250);  // under five seconds from about 50 km/h
  EXPECT_LT(stoppingDistance, 40);
  Drive(car, 0, 0, false, 3);
  EXPECT_LT(c->SpeedKmh(), 1);
  EXPECT_LT(car->transform()->Position().z - z0 - stoppingDistance, 1);
}

TEST_F(CarControllerTest, PedalBackFromAStandstillReverses) {
  Road();
  GameObject* car = Car();
  Step(50);
  Drive(car, 0, -1, false, 3);
  CarController* c = Controller(car);
  // Forward speed is signed, so reversing reads below zero.
  EXPECT_LT(c->ForwardSpeed(), -3);
  EXPECT_EQ(c->Gear(), -1);
  EXPECT_LE(c->SpeedKmh(), c->maxReverseKmh + 2);
  EXPECT_LT(car->transform()->Position().z, -3);
}

TEST_F(CarControllerTest, HandbrakeStopsTheCarAndLaysSkidMarks) {
  Road();
  GameObject* car = Car();
  Step(50);
  Drive(car, 0, 1, false, 3);
  CarController* c = Controller(car);
  bool marked = false;
  for (int i = 0; i < 300 && c->SpeedKmh() > 1; ++i) {
    c->Move(0, 0, true);
    Step();
    // Gathered over every frame, because by the end the car stands and no wheel is skidding.
    marked |= c->WheelSkidding(2) || c->WheelSkidding(3);
  }
  EXPECT_LT(c->SpeedKmh(), 1);
  EXPECT_TRUE(marked);
  EXPECT_NE(car->transform()->Find("Skid mark"), nullptr);
}

TEST_F(CarControllerTest, SkidMarksSwitchOffForEveryCar) {
  Road();
  GameObject* car = Car();
  Step(50);
  Drive(car, 0, 1, false, 3);
  CarSettings::useSkidMarks = false;
  Drive(car, 0, 0, true, 2);
  // Static and shared by every car, so it is put back before the check, for the tests that follow.
  CarSettings::useSkidMarks = true;
  EXPECT_EQ(car->transform()->Find("Skid mark"), nullptr);
}

TEST_F(CarControllerTest, KeepsItsWheelsOnTheGroundOverAKerb) {
  Road();
  Kerb(20, 0.15f);
  GameObject* car = Car();
  Step(50);
  CarController* c = Controller(car);
  // Fewest wheels down in any frame past z = 15, so the start is left out and the kerb at 20 is
  // covered.
  int fewest = 4;
  // The up vector's height is the cosine of the tilt: 1 is level, and the limit of 0.97 is about
  // 14 degrees.
  float steepest = 1;
  while (car->transform()->Position().z < 30) {
    // Full pedal below 30 km/h and none above it holds the car near that speed as it meets the
    // kerb.
    c->Move(0, c->SpeedKmh() < 30 ? 1.0f : 0.0f, false);
    Step();
    if (car->transform()->Position().z > 15) fewest = std::min(fewest, Grounded(car));
    steepest = std::min(steepest, car->transform()->Up().y);
    // Ends the loop, which otherwise waits on the car's position alone.
    ASSERT_LT(Time::time(), 30.0f) << "the car never got over the kerb";
  }
  EXPECT_GE(fewest, 2);
  EXPECT_GT(steepest, 0.97f);
  EXPECT_NEAR(car->transform()->Position().x, 0, 0.5f);
  Drive(car, 0, 0, false, 1);
  EXPECT_EQ(Grounded(car), 4);
}

TEST_F(CarControllerTest, TriggersUnderTheWheelsAreDrivenThrough) {
  Road();
  GameObject* pickup = scene().CreateGameObject("Pickup zone");
  pickup->transform()->SetPosition({0, 0.5f, 15});
  auto* zone = pickup->AddComponent<BoxCollider>();
  // Fills heights 0 to 1 from z = 10 to 20, right across the car's path. Wheels that took it for
  // ground would lift the car far beyond the 0.05 allowed.
  zone->SetSize({10, 1, 10});
  zone->SetIsTrigger(true);
  GameObject* car = Car();
  Step(50);
  const float restHeight = car->transform()->Position().y;
  float highest = restHeight;
  CarController* c = Controller(car);
  while (car->transform()->Position().z < 25 && Time::time() < 20) {
    c->Move(0, c->SpeedKmh() < 25 ? 1.0f : 0.0f, false);
    Step();
    highest = std::max(highest, car->transform()->Position().y);
  }
  EXPECT_LT(highest - restHeight, 0.05f);
}

TEST_F(CarControllerTest, TeleportedCarStartsAtRest) {
  Road();
  GameObject* car = Car();
  Step(50);
  // Some steering as well, so there is turning to be cleared along with the forward speed.
  Drive(car, 0.3f, 1, false, 3);
  CarController* c = Controller(car);
  ASSERT_GT(c->SpeedKmh(), 30);
  c->Teleport({50, 0, 50}, Quaternion::Euler(0, 90, 0));
  // Read before any step: the teleport itself must clear the velocity.
  EXPECT_LT(Body(car)->Velocity().Magnitude(), 1e-3f);
  // The heights start outside any expected value, so the first frame sets both.
  float fastest = 0, lowest = 10, highest = -10;
  for (int i = 0; i < 50; ++i) {
    Step();
    fastest = std::max(fastest, Body(car)->Velocity().Magnitude());
    lowest = std::min(lowest, car->transform()->Position().y);
    highest = std::max(highest, car->transform()->Position().y);
  }
  EXPECT_LT(fastest, 0.5f);
  EXPECT_NEAR(car->transform()->Position().x, 50, 0.05f);
  EXPECT_NEAR(car->transform()->Position().z, 50, 0.05f);
  EXPECT_NEAR(Heading(car), 90, 0.5f);
  // The springs start at rest: no bounce from what they held before.
  EXPECT_LT(highest - lowest, 0.15f);
  EXPECT_EQ(Grounded(car), 4);
}

TEST_F(CarControllerTest, ShownAgainAfterAHideStartsAtRest) {
  Road();
  GameObject* car = Car();
  Step(50);
  Drive(car, 0, 1, false, 3);
  ASSERT_GT(Controller(car)->SpeedKmh(), 30);
  car->SetActive(false);
  Step();
  // Moved while hidden and placed 1 above the road, so it drops when shown again.
  car->transform()->SetPositionAndRotation({-40, 1, -40}, Quaternion::Euler(0, 180, 0));
  car->SetActive(true);
  Step();
  float fastest = 0;
  for (int i = 0; i < 50; ++i) {
    Step();
    Vector3 v = Body(car)->Velocity();
    // Leaves out the vertical speed, which the drop causes; only leftover driving speed would show
    // here.
    fastest = std::max(fastest, Vector3(v.x, 0, v.z).Magnitude());
  }
  EXPECT_LT(fastest, 0.3f);
  EXPECT_NEAR(car->transform()->Position().x, -40, 0.1f);
  EXPECT_NEAR(car->transform()->Position().z, -40, 0.1f);
  EXPECT_EQ(Grounded(car), 4);
  // And it drives again.
  Drive(car, 0, 1, false, 2);
  EXPECT_GT(Controller(car)->SpeedKmh(), 20);
}

TEST_F(CarControllerTest, WheelObjectsFollowAndSpinWithTheirWheels) {
  Road();
  GameObject* car = Car();
  Step(50);
  Transform* wheel = car->transform()->Find("Wheel_RL");
  ASSERT_NE(wheel, nullptr);
  const Quaternion before = wheel->LocalRotation();
  Drive(car, 0, 0.5f, false, 2);
  const Vector3 local = car->transform()->InverseTransformPoint(wheel->Position());
  // Across and along the car the wheel must keep its mounting place closely; the height gets 0.2
  // because the spring moves it.
  EXPECT_NEAR(local.x, -0.85f, 0.02f);
  EXPECT_NEAR(local.z, -1.3f, 0.02f);
  EXPECT_NEAR(local.y, 0.35f, 0.2f);
  EXPECT_GT(Quaternion::Angle(before, wheel->LocalRotation()), 1);
  // The axle stays across the car (the cylinder's own axis, turned onto x, stays on x).
  const Vector3 axle = car->transform()->InverseTransformDirection(wheel->Up());
  EXPECT_GT(std::fabs(axle.x), 0.99f);
}

TEST_F(CarControllerTest, ReadsTheTouchInputsWhenControlled) {
  Road();
  GameObject* car = Car();
  CarController* c = Controller(car);
  // Lets the car take its input from TouchInput, so this test never calls Move.
  c->canControl = true;
  Step(50);
  // An axis keeps its value until it is set again, so one call holds the pedal for all 100 frames.
  TouchInput::SetAxis("Vertical", 1);
  TouchInput::SetAxis("Horizontal", 1);
  Step(100);
  // Released before the brake is tried, and so that no later test starts with the pedal down.
  TouchInput::SetAxis("Vertical", 0);
  TouchInput::SetAxis("Horizontal", 0);
  EXPECT_GT(c->SpeedKmh(), 15);
  EXPECT_GT(Heading(car), 20);
  TouchInput::SetButtonDown("Brake");
  Step(200);
  TouchInput::SetButtonUp("Brake");
  EXPECT_LT(c->SpeedKmh(), 1);
  // Letting the button go doesn't unregister it.
  EXPECT_TRUE(TouchInput::HasButton("Brake"));
}

TEST_F(CarControllerTest, NotANumberInputIsRefusedOnceAndTheLastGoodInputStays) {
  Road();
  GameObject* car = Car();
  CarController* c = Controller(car);
  Step(50);
  Drive(car, 0, 1, false, 1);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float speed = c->SpeedKmh();
  // Sent frame after frame but logged once. The earlier input, full pedal and no steering, stays
  // in force, so the speed keeps rising. A NaN that reached the body would spread to its position,
  // which the last line rules out.
  Drive(car, nan, nan, false, 1);
  EXPECT_EQ(log.Count("CarController on 'Car': input steering nan"), 1u);
  EXPECT_GT(c->SpeedKmh(), speed + 5);  // still accelerating straight
  EXPECT_NEAR(Heading(car), 0, 2);
  EXPECT_TRUE(car->transform()->Position().IsFinite());
}

TEST_F(CarControllerTest, BadTeleportAndZeroMassAreRefusedAndLogged) {
  Road();
  GameObject* car = Car();
  CarController* c = Controller(car);
  Step(20);
  const Vector3 at = car->transform()->Position();
  c->Teleport({std::numeric_limits<float>::infinity(), 0, 0}, Quaternion::identity());
  Body(car)->SetMass(0);
  Step(20);
  EXPECT_EQ(log.Count("CarController on 'Car': teleport to (inf, 0, 0) refused"), 1u);
  EXPECT_EQ(log.Count("Rigidbody on 'Car': mass 0 refused, keeping 1200"), 1u);
  // Neither refused call may disturb the car: it has to be where it was before them, 20 frames
  // later.
  EXPECT_NEAR((car->transform()->Position() - at).Magnitude(), 0, 0.05f);
  EXPECT_EQ(Body(car)->Mass(), 1200);
}

TEST_F(CarControllerTest, AMissingWheelIsLoggedAndTheCarStillRuns) {
  Road();
  GameObject* car = Car({0, 0, 0}, 0, "Wheel_RR");
  Step(50);
  EXPECT_EQ(log.Count("CarController on 'Car': wheel 'Wheel_RR' missing"), 1u);
  // The missing wheel is left out of the count, and the car must drive on the other three.
  EXPECT_EQ(Controller(car)->WheelCount(), 3);
  Drive(car, 0, 1, false, 1);
  EXPECT_TRUE(car->transform()->Position().IsFinite());
  EXPECT_GT(Controller(car)->SpeedKmh(), 5);
}

TEST_F(CarControllerTest, AWheelObjectDestroyedLaterLeavesThePhysicsWheel) {
  Road();
  GameObject* car = Car();
  Step(50);
  // Destroyed at once, not at the end of a frame, so the very next step runs without the object.
  scene().DestroyImmediate(*car->transform()->Find("Wheel_FL")->gameObject());
  Drive(car, 0, 1, false, 2);
  // Still four, unlike a wheel missing from the start: the physics wheel was already made and
  // doesn't need its object.
  EXPECT_EQ(Grounded(car), 4);
  EXPECT_GT(Controller(car)->SpeedKmh(), 20);
  EXPECT_NEAR(Heading(car), 0, 2);
}

}  // namespace
}  // namespace iron::testing
