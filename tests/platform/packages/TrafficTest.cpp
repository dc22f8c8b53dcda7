// Traffic: the looped route and the place on it, cars that drive their loop and keep their
// lane, stop when crashed, when their tracker is switched off or when something stands in
// the way, and a spawner that keeps the streets busy and reuses switched-off cars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "VehicleFixture.h"
#include "platform/packages/TrafficCar.h"
#include "platform/packages/TrafficSpawner.h"
#include "platform/packages/WaypointCircuit.h"
#include "platform/packages/WaypointProgressTracker.h"
#include "platform/physics/SphereCollider.h"

namespace iron::testing {
namespace {

// Tests traffic from the route up: a circuit turns its child waypoints into a closed line measured
// in metres, a progress tracker follows that line for a car, and TrafficCar drives the car along
// it. The spawner at the end makes cars from one template, gives them a circuit and keeps their
// number up. The helpers build a square loop and fit a car with its tracker and driver, so tests
// can compare the car's position with the route. Most checks run for seconds of simulated time at
// 50 steps a second, because speeds and stops need time to develop.
class TrafficTest : public VehicleTest {
 protected:
  // A loop through the corners of a square of `side` metres, anticlockwise seen from above
  // (left turns), starting at its south-west corner and heading north.
  WaypointCircuit* Square(float side = 60, const std::string& name = "Loop") {
    GameObject* go = scene().CreateGameObject(name);
    auto* circuit = go->AddComponent<WaypointCircuit>();
    const float h = side / 2;
    int i = 0;
    // The order of the children is the order of travel: south-west, north-west, north-east,
    // south-east, then back to the first. On a 60 m square the corners therefore lie at 0, 60, 120
    // and 180 m.
    for (Vector3 p : {Vector3{-h, 0, -h}, Vector3{-h, 0, h}, Vector3{h, 0, h}, Vector3{h, 0, -h}}) {
      GameObject* w = scene().CreateGameObject("Waypoint " + std::to_string(i++), go->transform());
      w->transform()->SetPosition(p);
    }
    return circuit;
  }
  // Gives a car its route follower and driver.
  static TrafficCar* MakeTraffic(GameObject* car, WaypointCircuit* circuit) {
    // The tracker has its circuit before the driver is added, so the driver finds a complete route
    // from its first step.
    car->AddComponent<WaypointProgressTracker>()->circuit = circuit;
    return car->AddComponent<TrafficCar>();
  }
  // Metres from the nearest point of the route.
  static float OffRoute(const WaypointCircuit& c, Vector3 p) {
    // Turns the position into a distance along the route and back into a point, which is the
    // nearest place on it. Height is left out of the result, since a car's origin need not lie
    // level with the waypoints.
    const Vector3 on = c.GetRoutePoint(c.NearestDistance(p)).position;
    return Vector3(p.x - on.x, 0, p.z - on.z).Magnitude();
  }
};

struct RouteCase {
  float distance;
  Vector3 position;
  Vector3 direction;
};

class RoutePointTest : public TrafficTest, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(RoutePointTest, PointsGoRoundTheLoop) {
  WaypointCircuit* c = Square(60);
  const auto p = c->GetRoutePoint(GetParam().distance);
  ExpectNear(p.position, GetParam().position, 1e-3f);
  ExpectNear(p.direction, GetParam().direction, 1e-4f);
}

// The loop is 240 m long. 75 is 15 m into the second leg, so x = -30 + 15 = -15. 250 wraps to 10
// m. -10 wraps to 230, which is 50 m into the last leg from x 30 towards -x, giving x = -20; the
// last two cases must therefore agree.
INSTANTIATE_TEST_SUITE_P(
    Square, RoutePointTest,
    ::testing::Values(RouteCase{0, {-30, 0, -30}, {0, 0, 1}}, RouteCase{30, {-30, 0, 0}, {0, 0, 1}},
                      RouteCase{75, {-15, 0, 30}, {1, 0, 0}},
                      RouteCase{250, {-30, 0, -20}, {0, 0, 1}},   // round once and on
                      RouteCase{-10, {-20, 0, -30}, {-1, 0, 0}},  // backwards from the start
                      RouteCase{230, {-20, 0, -30}, {-1, 0, 0}}));

TEST_F(TrafficTest, RouteLengthAndNearestPlace) {
  WaypointCircuit* c = Square(60);
  EXPECT_FLOAT_EQ(c->Length(), 240);
  EXPECT_EQ(c->WaypointCount(), 4);
  // The nearest point is on the first leg at z 10, which is 10 + 30 = 40 m from the start; the 3 m
  // to the side and the height do not matter.
  EXPECT_NEAR(c->NearestDistance({-33, 1, 10}), 40, 1e-3f);
  // Nearest to the last leg, which starts at 180 m: 180 + (30 - 5) = 205.
  EXPECT_NEAR(c->NearestDistance({5, 0, -28}), 205, 1e-3f);
}

TEST_F(TrafficTest, ARouteWithoutWaypointsIsLoggedOnceAndItsCarStandsStill) {
  Road();
  GameObject* go = scene().CreateGameObject("Empty loop");
  auto* empty = go->AddComponent<WaypointCircuit>();
  GameObject* car = Car();
  MakeTraffic(car, empty);
  Step(150);
  EXPECT_FALSE(empty->HasRoute());
  EXPECT_EQ(log.Count("WaypointCircuit on 'Empty loop': 0 waypoints"), 1u);
  EXPECT_LT(Controller(car)->SpeedKmh(), 0.5f);
  EXPECT_NEAR(car->transform()->Position().z, 0, 0.1f);
}

TEST_F(TrafficTest, ACarDrivesRoundItsLoopInItsLane) {
  Road();
  WaypointCircuit* loop = Square(60);
  GameObject* car = Car({-30, 0, -20});
  TrafficCar* traffic = MakeTraffic(car, loop);
  auto* tracker = car->GetComponent<WaypointProgressTracker>();
  // The car starts at z -20, 10 m up the first leg, so last starts at 10 and the first step is not
  // counted as a jump.
  float widest = 0, fastest = 0, travelled = 0, last = 10;
  for (int i = 0; i < 50 * 40; ++i) {
    Step();
    const Vector3 p = car->transform()->Position();
    // The first two seconds are left out, while the car settles and picks up its line.
    if (i > 100) widest = std::max(widest, OffRoute(*loop, p));
    fastest = std::max(fastest, Controller(car)->SpeedKmh());
    float progress = tracker->ProgressDistance();
    float step = progress - last;
    // Passing the start makes progress fall by almost a whole lap. From 239 to 1 the difference is
    // -238, and adding 240 gives the true 2 m. A small step backwards stays above -120 and is
    // dropped by the max below.
    if (step < -loop->Length() / 2) step += loop->Length();
    travelled += std::max(step, 0.0f);
    last = progress;
  }
  EXPECT_GT(travelled, loop->Length() * 1.5f);  // round more than once
  EXPECT_LT(widest, 4.5f);                       // corners cut a little, never off the road
  EXPECT_LT(fastest, traffic->cruiseKmh + 5);
  EXPECT_GT(fastest, traffic->cruiseKmh - 8);
  EXPECT_FALSE(traffic->crashed);
  EXPECT_GT(car->transform()->Up().y, 0.95f);
}

TEST_F(TrafficTest, ACrashedCarStopsAndStaysStopped) {
  Road();
  WaypointCircuit* loop = Square(60);
  GameObject* car = Car({-30, 0, -25});
  TrafficCar* traffic = MakeTraffic(car, loop);
  Step(150);
  // The car must be moving first, or its standing still later would prove nothing.
  ASSERT_GT(Controller(car)->SpeedKmh(), 20);
  traffic->crashed = true;
  Step(200);
  EXPECT_LT(Controller(car)->SpeedKmh(), 0.5f);
  const Vector3 stopped = car->transform()->Position();
  Step(200);
  EXPECT_LT(Vector3::Distance(stopped, car->transform()->Position()), 0.1f);
  // 400 steps have passed since the flag was set, about 8 s. Setting the field directly is enough
  // to start this clock.
  EXPECT_GT(traffic->CrashedFor(), 7);
}

TEST_F(TrafficTest, ACarWhoseTrackerIsSwitchedOffStops) {
  Road();
  WaypointCircuit* loop = Square(60);
  GameObject* car = Car({-30, 0, -25});
  MakeTraffic(car, loop);
  Step(150);
  ASSERT_GT(Controller(car)->SpeedKmh(), 20);
  // Only the component is switched off; car and driver stay active, so the driver itself has to
  // notice and brake. Switching it on again must let the car drive off without further help.
  car->GetComponent<WaypointProgressTracker>()->SetEnabled(false);
  Step(250);
  EXPECT_LT(Controller(car)->SpeedKmh(), 0.5f);
  car->GetComponent<WaypointProgressTracker>()->SetEnabled(true);
  Step(150);
  EXPECT_GT(Controller(car)->SpeedKmh(), 15);
}

TEST_F(TrafficTest, ACarBrakesForWhatStandsInItsLane) {
  Road();
  WaypointCircuit* loop = Square(200);
  GameObject* block = scene().CreateGameObject("Roadblock");
  // The block is 1 m deep, so its near face is at z -20.5. The car starts at z -90 in the same
  // lane and has about 70 m to get up to speed.
  block->transform()->SetPosition({-100, 1, -20});
  block->AddComponent<BoxCollider>()->SetSize({4, 2, 1});
  GameObject* car = Car({-100, 0, -90});
  TrafficCar* traffic = MakeTraffic(car, loop);
  Step(50 * 20);
  // The position is the car's middle; 2 m further on is its front.
  const float front = car->transform()->Position().z + 2;
  EXPECT_LT(Controller(car)->SpeedKmh(), 1);
  EXPECT_LT(front, -20.5f - 0.5f);  // stopped short of the block
  // The lower bound catches a car that stops far too early or never sets off.
  EXPECT_GT(front, -20.5f - traffic->safeDistance * 1.5f);
  EXPECT_FALSE(traffic->crashed);
}

TEST_F(TrafficTest, AHardKnockCrashesTheCar) {
  Road();
  WaypointCircuit* loop = Square(60);
  GameObject* car = Car({-30, 0, -25});
  TrafficCar* traffic = MakeTraffic(car, loop);
  Step(50);
  GameObject* ball = scene().CreateGameObject("Wrecking ball");
  // Placed from where the car is now, 5 m to its side and a little ahead, since the car keeps
  // moving while the ball crosses.
  ball->transform()->SetPosition({-25, 0.8f, car->transform()->Position().z + 1});
  ball->AddComponent<SphereCollider>()->SetRadius(0.6f);
  auto* rb = ball->AddComponent<Rigidbody>();
  rb->SetMass(800);
  // Keeps the ball at body height on its way to the car.
  rb->SetUseGravity(false);
  rb->SetVelocity({-25, 0, 0});
  // At 25 m/s the ball covers up to 15 m in these 0.6 s, enough to cross the gap.
  Step(30);
  EXPECT_TRUE(traffic->crashed);
}

class TrafficSpawnerTest : public TrafficTest {
 protected:
  TrafficSpawner* Spawner(WaypointCircuit* loop, int count) {
    GameObject* templ = Car({}, 0, "", "Traffic template", true);
    // The tracker is left without a circuit here, so a car's route has to come from the spawner's
    // own list.
    templ->AddComponent<WaypointProgressTracker>();
    templ->AddComponent<TrafficCar>();
    auto* spawner = scene().CreateGameObject("Traffic")->AddComponent<TrafficSpawner>();
    spawner->carTemplate = templ;
    spawner->circuits = {loop};
    spawner->count = count;
    return spawner;
  }
};

TEST_F(TrafficSpawnerTest, KeepsTheStreetsBusyWithSpacedCars) {
  Road();
  WaypointCircuit* loop = Square(80);
  TrafficSpawner* spawner = Spawner(loop, 5);
  Step(50 * 10);
  ASSERT_EQ(spawner->ActiveCount(), 5);
  const auto& cars = GameObject::FindGameObjectsWithTag("TrafficCar");
  // The tag search is a second count that does not rely on the spawner's own figure.
  ASSERT_EQ(cars.size(), 5u);
  for (std::size_t i = 0; i < cars.size(); ++i) {
    // The template has another name, so this one is given when a car is spawned.
    EXPECT_EQ(cars[i]->name, "Traffic Car");
    EXPECT_GT(cars[i]->GetComponent<CarController>()->SpeedKmh(), 10);
    EXPECT_LT(OffRoute(*loop, cars[i]->transform()->Position()), 4.5f);
    // Starting at i + 1 compares each pair once and never a car with itself.
    for (std::size_t j = i + 1; j < cars.size(); ++j) {
      EXPECT_GT(Vector3::Distance(cars[i]->transform()->Position(), cars[j]->transform()->Position()), 4);
    }
    EXPECT_FALSE(cars[i]->GetComponent<TrafficCar>()->crashed) << i;
  }
}

TEST_F(TrafficSpawnerTest, ReusesASwitchedOffCarRatherThanMakingAnother) {
  Road();
  WaypointCircuit* loop = Square(80);
  TrafficSpawner* spawner = Spawner(loop, 3);
  Step(100);
  ASSERT_EQ(spawner->ActiveCount(), 3);
  GameObject* caught = spawner->Cars()[1].get();
  // Puts the car out of use in three ways: crashed, tracker off and object inactive. The spawner
  // has to undo all three before the car can drive again.
  caught->GetComponent<TrafficCar>()->crashed = true;
  caught->GetComponent<WaypointProgressTracker>()->SetEnabled(false);
  caught->SetActive(false);
  Step(50);
  EXPECT_EQ(spawner->ActiveCount(), 3);
  // Still three entries, so the car was taken up again in its place and no fourth one was added.
  EXPECT_EQ(spawner->Cars().size(), 3u);
  EXPECT_TRUE(caught->ActiveSelf());
  EXPECT_FALSE(caught->GetComponent<TrafficCar>()->crashed);
  Step(150);
  // Getting up to speed shows that the tracker runs again, since a car with its tracker off stops.
  EXPECT_GT(caught->GetComponent<CarController>()->SpeedKmh(), 10);
}

TEST_F(TrafficSpawnerTest, ADestroyedCarIsReplaced) {
  Road();
  WaypointCircuit* loop = Square(80);
  TrafficSpawner* spawner = Spawner(loop, 3);
  Step(100);
  Destroy(spawner->Cars()[0].get());
  Step(50);
  EXPECT_EQ(spawner->ActiveCount(), 3);
  // The dead entry must be replaced and not kept beside the new car, or the list would grow with
  // every loss.
  EXPECT_EQ(spawner->Cars().size(), 3u);
}

TEST_F(TrafficSpawnerTest, WrecksAreClearedAwayAndCarsKeepClearOfThePlayer) {
  Road();
  WaypointCircuit* loop = Square(80);
  GameObject* player = scene().CreateGameObject("Player");
  // In the middle of the loop's west leg, so part of the route is too close to the player for
  // spawning.
  player->transform()->SetPosition({-40, 0, 0});
  TrafficSpawner* spawner = Spawner(loop, 4);
  spawner->player = player->transform();
  spawner->recycleCrashedAfter = 3;
  // Kept short, so the cars are still near where they were placed and the distance tells about the
  // choice of place, not about later driving.
  Step(10);
  for (const auto& ref : spawner->Cars()) {
    EXPECT_GT(Vector3::Distance(ref->transform()->Position(), player->transform()->Position()),
              spawner->minPlayerDistance);
  }
  // Far from the whole loop, so the player's distance no longer limits where the wreck can be put
  // back.
  player->transform()->SetPosition({400, 0, 400});
  GameObject* wreck = spawner->Cars()[0].get();
  wreck->GetComponent<TrafficCar>()->crashed = true;
  // 5 s leaves about 2 s after the 3 s limit for the wreck to be cleared and put back. The same
  // object is checked, so it has to be reused rather than replaced.
  Step(50 * 5);
  EXPECT_FALSE(wreck->GetComponent<TrafficCar>()->crashed);  // back on the road
  EXPECT_EQ(spawner->ActiveCount(), 4);
  EXPECT_EQ(spawner->Cars().size(), 4u);
}

TEST_F(TrafficSpawnerTest, NoTemplateIsLoggedOnce) {
  auto* spawner = scene().CreateGameObject("Traffic")->AddComponent<TrafficSpawner>();
  // A valid route is given, so the missing template is the one thing that can keep cars from
  // appearing.
  spawner->circuits = {Square()};
  Step(100);
  EXPECT_EQ(log.Count("TrafficSpawner on 'Traffic': no car template"), 1u);
  EXPECT_EQ(spawner->ActiveCount(), 0);
}

}  // namespace
}  // namespace iron::testing
