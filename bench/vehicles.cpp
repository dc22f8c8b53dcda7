// A traffic street against raw Bullet in the same run: 30 traffic cars driving a loop and the
// player's car circling inside it, one frame at a time. The engine side is what a level runs
// (CarController, TrafficCar, WaypointProgressTracker on a WaypointCircuit, the physics world
// and its contact call-ins); the raw side is the same world written straight on Bullet: the
// same ground, chassis boxes and btRaycastVehicle tuning, each car steered at a point ahead
// on the loop, held at town speed and looking out ahead with one ray, and every wheel's
// transform updated once a frame for drawing. A third run adds the gameplay city's parked tank
// and drone (their vehicle physics, hover and the boarding check) to the engine side, for what
// they cost a frame.
#include <benchmark/benchmark.h>
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/math/Mathf.h"
#include "platform/packages/CarController.h"
#include "platform/packages/TrafficCar.h"
#include "platform/packages/WaypointCircuit.h"
#include "platform/packages/WaypointProgressTracker.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/city/CityLayout.h"
#include "scenes/gameplay/GamePlayVehicles.h"

namespace iron {
namespace {

// Seconds of simulated time per frame on both sides, so the 50 settling frames cover 1 s and the
// 200 timed ones 4 s.
constexpr float kStep = 0.02f;
constexpr int kTrafficCars = 30;
constexpr int kSettleFrames = 50;
// This count, like the 7 repetitions, is also spelled out in the benchmark names that main looks
// up. If the two differ, RunWithRatios finds no figure under the name, skips the check and still
// returns 0.
constexpr int kTimedFrames = 200;
constexpr float kHalfX = 200, kHalfZ = 60;
constexpr float kMass = 1200;
constexpr float kCruiseKmh = 40;
// The car of the test fixtures: a 1.8 x 0.7 x 4 m box whose middle is 0.75 m up, wheels of
// 0.35 m at (+-0.85, 0.35, +-1.3) on springs of 0.3 m.
constexpr float kBoxY = 0.75f;
constexpr float kWheelX = 0.85f, kWheelZ = 1.3f, kWheelY = 0.35f, kRadius = 0.35f, kRest = 0.3f;

// The corners run in driving order, and the last leg closes back to the first corner. The legs are
// 120, 400, 120 and 400 m, 1040 m in all.
std::vector<Vector3> Corners() {
  return {{-kHalfX, 0, -kHalfZ}, {-kHalfX, 0, kHalfZ}, {kHalfX, 0, kHalfZ}, {kHalfX, 0, -kHalfZ}};
}

// Where the i-th traffic car starts: evenly round the loop, facing along it.
struct Start {
  Vector3 position;
  // Degrees about the vertical axis: 0 faces +z, 90 faces +x.
  float yaw;
};

// Spaces the cars by distance along the loop, then turns each distance into a leg and an offset on
// it. Both sides of the comparison take their starting places from here.
std::vector<Start> Starts() {
  const std::vector<Vector3> c = Corners();
  float length = 0;
  std::vector<float> legs;
  for (std::size_t i = 0; i < c.size(); ++i) {
    legs.push_back(Vector3::Distance(c[i], c[(i + 1) % c.size()]));
    length += legs.back();
  }
  std::vector<Start> out;
  for (int k = 0; k < kTrafficCars; ++k) {
    // The cars stand 1040 / 30 = 34.67 m apart, moved on by 10 m so that none starts on the first
    // corner. The shift must stay below the spacing: the last car is at 1015.33 m, and a distance
    // beyond 1040 would run the loop below past the end of legs. Car 4 is at 148.67 m, which
    // leaves 28.67 m on the second leg: (-171.33, 0, 60), yaw 90.
    float d = length * static_cast<float>(k) / kTrafficCars + 10;
    std::size_t leg = 0;
    while (d > legs[leg]) d -= legs[leg++];
    const Vector3 a = c[leg], b = c[(leg + 1) % c.size()];
    const Vector3 dir = (b - a).Normalized();
    out.push_back({a + dir * d, std::atan2(dir.x, dir.z) * Mathf::Rad2Deg});
  }
  return out;
}

// Each run of a benchmark overwrites its figure, so main prints the last repetition's speed. Both
// engine benchmarks write engineMeanKmh, and a side that a filter leaves out stays at 0.
double engineMeanKmh = 0, rawMeanKmh = 0;

// ---- the engine ----

GameObject* EngineCar(Scene& scene, Vector3 at, float yaw) {
  GameObject* go = scene.CreateGameObject("Car");
  go->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
  go->AddComponent<Rigidbody>()->SetMass(kMass);
  auto* box = go->AddComponent<BoxCollider>();
  // The object's origin is at ground level between the wheels, so the box is raised to its middle
  // height here. The raw side puts the body's origin at the middle of the box instead and
  // subtracts kBoxY from its local heights.
  box->SetCenter({0, kBoxY, 0});
  box->SetSize({1.8f, 0.7f, 4.0f});
  struct Wheel {
    const char* name;
    float x, z;
  };
  for (const Wheel& w : {Wheel{"Wheel_FL", -kWheelX, kWheelZ}, Wheel{"Wheel_FR", kWheelX, kWheelZ},
                         Wheel{"Wheel_RL", -kWheelX, -kWheelZ},
                         Wheel{"Wheel_RR", kWheelX, -kWheelZ}}) {
    GameObject* wheel = scene.CreateGameObject(w.name, go->transform());
    wheel->transform()->SetLocalPosition({w.x, kWheelY, w.z});
  }
  go->AddComponent<CarController>()->canControl = false;
  return go;
}

void TrafficFrames(benchmark::State& state, bool parkedVehicles) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  GameObject* ground = scene.CreateGameObject("Ground");
  ground->transform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->SetSize({600, 1, 600});
  GameObject* loop = scene.CreateGameObject("Loop");
  auto* circuit = loop->AddComponent<WaypointCircuit>();
  for (Vector3 p : Corners()) {
    scene.CreateGameObject("Waypoint", loop->transform())->transform()->SetPosition(p);
  }
  // Only the traffic cars go in here; the player's car is left out of the mean speed.
  std::vector<CarController*> cars;
  for (const Start& s : Starts()) {
    GameObject* car = EngineCar(scene, s.position, s.yaw);
    car->AddComponent<WaypointProgressTracker>()->circuit = circuit;
    car->AddComponent<TrafficCar>()->cruiseKmh = kCruiseKmh;
    cars.push_back(car->GetComponent<CarController>());
  }
  CarController* player = EngineCar(scene, {0, 0, 0}, 0)->GetComponent<CarController>();
  // The gameplay city's tank and drone, parked off the loop, with the check for a form in reach.
  if (parkedVehicles) BuildGamePlayVehicles(scene, CityMap{});
  // Lets the cars drop onto their springs and pull away before timing starts.
  for (int i = 0; i < kSettleFrames; ++i) engine.Frame(kStep);
  for (auto _ : state) {
    player->Move(0.3f, 0.5f, false);
    engine.Frame(kStep);
  }
  double sum = 0;
  for (const CarController* c : cars) sum += c->SpeedKmh();
  engineMeanKmh = sum / static_cast<double>(cars.size());
  // Counts the player's car as well, so the items per second are car frames: 200 iterations give
  // 200 * 31 = 6200.
  state.SetItemsProcessed(state.iterations() * (kTrafficCars + 1));
}

void BM_Traffic_Engine(benchmark::State& state) { TrafficFrames(state, false); }
void BM_Traffic_EngineWithVehicles(benchmark::State& state) { TrafficFrames(state, true); }

// ---- raw Bullet ----

struct RawCar {
  std::unique_ptr<btRigidBody> body;
  // Points at the body, so it is declared after it and destroyed before it.
  std::unique_ptr<btRaycastVehicle> vehicle;
  // Metres along the route. It only grows and is not reset after a lap; RoutePoint wraps it.
  float progress = 0;
  bool traffic = true;
};

struct RawStreet {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  // The world keeps pointers to the four members above, so they must be declared before it: they
  // are then built first and destroyed last.
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  // Bullet takes half extents: this is the engine side's 600 x 1 x 600 ground, and the chassis
  // below is its 1.8 x 0.7 x 4 box.
  btBoxShape groundShape{btVector3(300, 0.5f, 300)};
  btBoxShape chassisShape{btVector3(0.9f, 0.35f, 2.0f)};
  std::unique_ptr<btRigidBody> ground;
  btDefaultVehicleRaycaster raycaster{&world};
  std::vector<RawCar> cars;
  std::vector<Vector3> route = Corners();
  std::vector<btTransform> wheelPoses;

  RawStreet() {
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    // Bullet then refreshes the bounds of active bodies only, not of the static ground at each
    // step.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(btVector3(0, -9.81f, 0));
    // A mass of 0 makes the body static.
    ground = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &groundShape));
    btTransform at;
    at.setIdentity();
    at.setOrigin(btVector3(0, -0.5f, 0));
    // The pose has to be set before the body is added, because adding it computes its bounds and a
    // static body's bounds are not refreshed afterwards. The centre at -0.5 puts the top of the
    // ground at 0.
    ground->setWorldTransform(at);
    world.addRigidBody(ground.get());
  }
  ~RawStreet() {
    // The world holds raw pointers to the vehicles and bodies, so they are taken out here, before
    // the members that own them are destroyed.
    for (auto& c : cars) {
      world.removeAction(c.vehicle.get());
      world.removeRigidBody(c.body.get());
    }
    world.removeRigidBody(ground.get());
  }
  void Add(Vector3 at, float yaw, bool traffic) {
    RawCar car;
    car.traffic = traffic;
    btVector3 inertia;
    chassisShape.calculateLocalInertia(kMass, inertia);
    car.body = std::make_unique<btRigidBody>(
        btRigidBody::btRigidBodyConstructionInfo(kMass, nullptr, &chassisShape, inertia));
    btTransform pose(btQuaternion(btVector3(0, 1, 0), yaw * Mathf::Deg2Rad),
                     btVector3(at.x, at.y + kBoxY, at.z));
    car.body->setWorldTransform(pose);
    // The body was built without a start pose, so its interpolation pose would otherwise stay at
    // the origin.
    car.body->setInterpolationWorldTransform(pose);
    car.body->setSleepingThresholds(0.1f, 0.1f);
    car.body->setDamping(0, 0.0f);
    world.addRigidBody(car.body.get());
    btRaycastVehicle::btVehicleTuning tuning;
    tuning.m_suspensionStiffness = 30;
    tuning.m_suspensionCompression = 4.4f;
    tuning.m_suspensionDamping = 2.3f;
    tuning.m_frictionSlip = 2;
    tuning.m_maxSuspensionTravelCm = 25;
    tuning.m_maxSuspensionForce = kMass * 9.81f * 3;
    car.vehicle = std::make_unique<btRaycastVehicle>(tuning, car.body.get(), &raycaster);
    // Right is x, up is y and forward is z, as in the engine's scene.
    car.vehicle->setCoordinateSystem(0, 1, 2);
    // Keeps a car that has stopped from falling asleep, so each one goes on costing a full step
    // and answers its engine force.
    car.body->setActivationState(DISABLE_DEACTIVATION);
    for (float x : {-kWheelX, kWheelX}) {
      for (float z : {kWheelZ, -kWheelZ}) {
        // The spring's upper end is at 0.35 - 0.75 + 0.3 = -0.1 from the body's middle. At rest
        // length the wheel centre is 0.3 lower, 0.35 m above the ground, which is just its radius.
        // The loops give the order 0 front left, 1 rear left, 2 front right, 3 rear right, and
        // AntiRoll relies on it.
        btWheelInfo& w = car.vehicle->addWheel(btVector3(x, kWheelY - kBoxY + kRest, z),
                                               btVector3(0, -1, 0), btVector3(-1, 0, 0), kRest,
                                               kRadius, tuning, z > 0);
        w.m_rollInfluence = 0.1f;
      }
    }
    world.addAction(car.vehicle.get());
    // Moving the car moves only its owning pointers; the body and vehicle stay at the addresses
    // the world holds.
    cars.push_back(std::move(car));
  }

  // Initialised from route, and length from legs, so the three must stay declared in this order.
  std::vector<float> legs = [this] {
    std::vector<float> out;
    for (std::size_t i = 0; i < route.size(); ++i) {
      out.push_back(Vector3::Distance(route[i], route[(i + 1) % route.size()]));
    }
    return out;
  }();
  float length = [this] {
    float sum = 0;
    for (float leg : legs) sum += leg;
    return sum;
  }();

  Vector3 RoutePoint(float d) const {
    // Lets callers pass distances beyond one lap: 1050 becomes 10, which is (-200, 0, -50).
    d = Mathf::Repeat(d, length);
    for (std::size_t i = 0; i < route.size(); ++i) {
      if (d <= legs[i]) {
        return route[i] + (route[(i + 1) % route.size()] - route[i]) * (d / legs[i]);
      }
      d -= legs[i];
    }
    // Reached only if rounding leaves a remainder after the last leg; the loop closes at the first
    // corner anyway.
    return route.front();
  }

  // The same driving as a traffic car's: a point ahead on the loop, town speed, a look-out.
  void Drive(RawCar& car) {
    btRaycastVehicle& v = *car.vehicle;
    const btTransform& t = car.body->getCenterOfMassTransform();
    const btVector3 origin = t.getOrigin();
    const Vector3 here{origin.x(), 0, origin.z()};
    // Moves progress up to the car in steps of at most 2 m, taking the route's direction afresh
    // each time so that it can follow a corner. A car 5 m ahead on a straight takes steps of 2, 2
    // and 1. The bound limits the work to 128 m a frame.
    for (int guard = 0; guard < 64; ++guard) {
      const Vector3 p = RoutePoint(car.progress);
      const Vector3 dir = (RoutePoint(car.progress + 0.5f) - p).Normalized();
      const float ahead = Vector3::Dot(here - p, dir);
      if (ahead <= 0.01f) break;
      car.progress += std::min(ahead, 2.0f);
    }
    const float kmh = std::fabs(v.getCurrentSpeedKmHour());
    // Aims 6 m ahead plus 0.4 s of travel: at 36 km/h, 10 m/s, that is 10 m.
    const Vector3 target = RoutePoint(car.progress + 6 + 0.4f * kmh / 3.6f);
    const btVector3 local = t.inverse() * btVector3(target.x, origin.y(), target.z);
    const float bend = std::atan2(local.x(), local.z()) * Mathf::Rad2Deg;
    // 34 degrees is full lock, so up to that angle the front wheels point straight at the target:
    // a bend of 17 gives 0.5, which becomes 17 degrees again below.
    const float steer = Mathf::Clamp(bend / 34, -1.0f, 1.0f);
    // Slows for bends: 20 degrees off gives 28 km/h, halfway from 40 to 16.
    float wanted = Mathf::Lerp(kCruiseKmh, 16, std::fabs(bend) / 40);
    const btVector3 forward = t.getBasis().getColumn(2);
    // Starts 2.4 m ahead of the middle, 0.4 m beyond the nose, so the ray does not hit the car's
    // own box.
    const btVector3 from = t * btVector3(0, 0.8f - kBoxY, 2.4f);
    const btVector3 to = from + forward * (7 + kmh / 3.6f);
    btCollisionWorld::ClosestRayResultCallback look(from, to);
    world.rayTest(from, to, look);
    // The nearer the obstacle, the slower: a hit halfway along the ray halves the wanted speed.
    if (look.hasHit()) wanted *= look.m_closestHitFraction;
    // Full throttle or brake from 8 km/h off the wanted speed; 4 km/h short gives 0.5, or 2250 N
    // on each rear wheel.
    const float accel = Mathf::Clamp((wanted - kmh) / 8, -1.0f, 1.0f);
    for (int i = 0; i < 4; ++i) {
      btWheelInfo& w = v.getWheelInfo(i);
      w.m_steering = w.m_bIsFrontWheel ? steer * 34 * Mathf::Deg2Rad : 0.0f;
      const float force = accel > 0 && !w.m_bIsFrontWheel ? accel * 4500.0f : 0.0f;
      w.m_engineForce = force;
      // Bullet takes the brake as an impulse per step, hence the factor kStep: 2750 N becomes 55
      // at full braking, and the rolling drag of 150 N becomes 3. The undriven front wheels get
      // the drag even while the car accelerates.
      w.m_brake = force != 0 ? 0.0f : (accel < 0 ? -accel * 2750 * kStep : 150 * kStep);
    }
  }
  void Circle(RawCar& car) {
    for (int i = 0; i < 4; ++i) {
      btWheelInfo& w = car.vehicle->getWheelInfo(i);
      w.m_steering = w.m_bIsFrontWheel ? 0.3f * 34 * Mathf::Deg2Rad : 0.0f;
      w.m_engineForce = w.m_bIsFrontWheel ? 0.0f : 2000.0f;
    }
  }
  // The anti-roll bars, as the car controller applies them.
  void AntiRoll(RawCar& car) {
    btRaycastVehicle& v = *car.vehicle;
    const btVector3 up = car.body->getCenterOfMassTransform().getBasis().getColumn(1);
    for (int axle = 0; axle < 2; ++axle) {
      const btWheelInfo& l = v.getWheelInfo(axle == 0 ? 0 : 1);
      const btWheelInfo& r = v.getWheelInfo(axle == 0 ? 2 : 3);
      // The difference in spring compression across the axle, times the bar's stiffness. With the
      // left spring at 0.25 m and the right at 0.28 m it is (0.05 - 0.02) * 18000 = 540 N, pushing
      // the body up on the left and down on the right. A wheel off the ground passes nothing on.
      const float force = ((l.getSuspensionRestLength() - l.m_raycastInfo.m_suspensionLength) -
                           (r.getSuspensionRestLength() - r.m_raycastInfo.m_suspensionLength)) *
                          18000;
      // applyForce takes the point as an offset from the centre of mass, not as a world position.
      const btVector3 centre = car.body->getCenterOfMassPosition();
      if (l.m_raycastInfo.m_isInContact) {
        car.body->applyForce(up * force, l.m_raycastInfo.m_contactPointWS - centre);
      }
      if (r.m_raycastInfo.m_isInContact) {
        car.body->applyForce(up * -force, r.m_raycastInfo.m_contactPointWS - centre);
      }
    }
  }
  void Frame() {
    for (RawCar& car : cars) {
      if (car.traffic) Drive(car);
      else Circle(car);
      AntiRoll(car);
    }
    // With 0 substeps Bullet advances by exactly one step of kStep, without saving up time.
    // Steering and forces are set before it, since the step consumes them.
    world.stepSimulation(kStep, 0, kStep);
    // Clearing keeps the capacity, so after the first frame the 124 poses need no new memory.
    wheelPoses.clear();
    for (RawCar& car : cars) {
      for (int i = 0; i < 4; ++i) {
        car.vehicle->updateWheelTransform(i, false);
        wheelPoses.push_back(car.vehicle->getWheelInfo(i).m_worldTransform);
      }
    }
  }
};

void BM_Traffic_RawBullet(benchmark::State& state) {
  RawStreet street;
  for (const Start& s : Starts()) street.Add(s.position, s.yaw, true);
  street.Add({0, 0, 0}, 0, false);
  for (int i = 0; i < kSettleFrames; ++i) street.Frame();
  for (auto _ : state) {
    street.Frame();
    benchmark::DoNotOptimize(street.wheelPoses.data());
  }
  double sum = 0;
  for (const RawCar& c : street.cars) {
    if (c.traffic) sum += std::fabs(c.vehicle->getCurrentSpeedKmHour());
  }
  rawMeanKmh = sum / kTrafficCars;
  state.SetItemsProcessed(state.iterations() * (kTrafficCars + 1));
}

// All three benchmarks report in the same unit, which the ratios need because they divide the
// reported times directly. With aggregates only, the reporter gets the median of the 7
// repetitions.
BENCHMARK(BM_Traffic_RawBullet)
    ->Iterations(kTimedFrames)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Traffic_Engine)
    ->Iterations(kTimedFrames)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Traffic_EngineWithVehicles)
    ->Iterations(kTimedFrames)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  // The first check holds the engine to 1.1 times raw Bullet, the second holds the extra vehicles
  // to 1.3 times the engine's own frame: if that takes 500 us, up to 650 us passes.
  const int status = iron::bench::RunWithRatios(
      argc, argv,
      {{"BM_Traffic_Engine/iterations:200/repeats:7", "BM_Traffic_RawBullet/iterations:200/repeats:7",
        1.1, "30 traffic cars + the player's, a frame: engine / raw btRaycastVehicle"},
       {"BM_Traffic_EngineWithVehicles/iterations:200/repeats:7", "BM_Traffic_Engine/iterations:200/repeats:7",
        1.3, "the same with the parked tank and drone: with / without"}},
      iron::bench::Repetitions::Interleaved);
  // Both sides did drive: the traffic's mean speed after the timed frames.
  std::printf("traffic mean speed: engine %.1f km/h, raw %.1f km/h\n", iron::engineMeanKmh,
              iron::rawMeanKmh);
  // The speeds printed above are for the reader and do not affect the exit status.
  return status;
}
