// The weapon package against what it saves or stands on, in the same run: handing out and
// taking back 100 pooled bullets against making and destroying 100 copies, one fixed step
// of 100 swept projectiles over a city against the same 100 sphere sweeps in raw Bullet, a
// frame of 100 aim-and-shoot bullets (pooled trigger bodies) in flight against 100 trigger
// spheres stepped in raw Bullet, and a frame of 20 held laser beams (two rays each) against
// the same 40 ray tests in raw Bullet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "bench/support/RatioReporter.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/packages/ObjectPool.h"
#include "platform/packages/Projectile.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/packages/TouchInput.h"
#include "platform/render/LineRenderer.h"
#include "weapons/Bullet.h"
#include "weapons/LaserBeam.h"
#include "weapons/aimNshoot.h"

namespace iron {
namespace {

// Each loop below that steps a world moves it by this much, 50 steps to the second, so the engine
// and raw Bullet simulate the same time per iteration.
constexpr float kStep = 0.02f;
constexpr int kShots = 100;

// ---- pool ----

// A bullet as the game's are made: a trigger ball on a body without gravity, and a shot.
GameObject* BulletTemplate(Scene& scene) {
  // Both pool benchmarks build from this template, so the bullets they compare carry the same
  // three components.
  GameObject* bullet = scene.CreateTemplate("Bullet");
  bullet->AddComponent<SphereCollider>()->SetRadius(0.1f);
  bullet->GetComponent<SphereCollider>()->SetIsTrigger(true);
  bullet->AddComponent<Rigidbody>()->SetUseGravity(false);
  bullet->AddComponent<Projectile>();
  return bullet;
}

// Times the unpooled cost: one iteration makes 100 copies of the template, destroys them and
// flushes the destroys. The template and the pointer array are set up before timing starts.
void BM_Bullets_InstantiateDestroy(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  const GameObject* bullet = BulletTemplate(scene);
  std::vector<GameObject*> out(kShots);
  for (auto _ : state) {
    for (int i = 0; i < kShots; ++i) {
      out[i] = Instantiate(bullet, {i * 0.5f, 1, 0}, Quaternion::identity());
    }
    for (GameObject* b : out) Destroy(b);
    // No engine frame runs in this loop, so the destroys are flushed by hand and their cost falls
    // inside the timed part.
    scene.FlushDestroys(Time::TimeAsDouble());
  }
  state.SetItemsProcessed(state.iterations() * kShots);
}

// The same volley through a pool that is filled before timing. All 100 bullets are out at once and
// back before the next iteration, so the pool's size equals the peak demand.
void BM_Bullets_Pool(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  ObjectPool::AddPool("VBullet", BulletTemplate(scene), kShots);
  std::vector<GameObject*> out(kShots);
  for (auto _ : state) {
    for (int i = 0; i < kShots; ++i) {
      out[i] = ObjectPool::Spawn("VBullet", {i * 0.5f, 1, 0}, Quaternion::identity());
    }
    for (GameObject* b : out) ObjectPool::Despawn(b);
    // Made here too, so that the two loops differ only in how a bullet is obtained and given back.
    scene.FlushDestroys(Time::TimeAsDouble());
  }
  state.SetItemsProcessed(state.iterations() * kShots);
}

// Google Benchmark appends "/repeats:5" to the name of a benchmark registered with Repetitions(5),
// and the table in main uses those full names. Changing the count here means changing the names
// there.
BENCHMARK(BM_Bullets_InstantiateDestroy)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bullets_Pool)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// ---- swept projectiles ----

constexpr int kBlocks = 400;
// At 50 units a second a shot covers 1 unit in a 0.02 s step, five times the 0.2 diameter of its
// ball. Checking end positions alone would leave gaps, hence a sweep along the path.
constexpr float kSpeed = 50;
constexpr float kRadius = 0.1f;
constexpr int kStepsPerFlight = 200;  // then the shots start over, before they leave the city

struct Block {
  Vector3 centre, size;
};

// Lays 400 boxes on a 20 by 20 grid, 12 units apart and 8 wide, which leaves streets 4 units wide.
// Heights scatter repeatably between 4 and 26: block 1 gets 4 + 7919 % 23 = 11. A centre at half
// the height puts every base at y = 0. The flights, bullets and lasers below depend on these
// numbers to miss the blocks.
std::vector<Block> City() {
  std::vector<Block> out;
  for (int i = 0; i < kBlocks; ++i) {
    const float height = 4.0f + static_cast<float>((i * 7919) % 23);
    out.push_back(
        {{(i % 20) * 12.0f - 120, height * 0.5f, (i / 20) * 12.0f - 120}, {8, height, 8}});
  }
  return out;
}

// Shots criss-crossing the city above its roofs, so each step is a full sweep that meets
// nothing and the same work is done on both sides.
struct Flight {
  Vector3 start, velocity;
};

// Starts fill a 10 by 10 grid at heights from 30 to 32, clear of the tallest roof at 26. The
// velocity has no vertical part, so a path stays level. Shot 13, for example, starts at (-20,
// 31.5, -40).
std::vector<Flight> Flights() {
  std::vector<Flight> out;
  for (int i = 0; i < kShots; ++i) {
    const float angle = i * 0.7f;
    out.push_back({{(i % 10) * 10.0f - 50, 30 + (i % 5) * 0.5f, (i / 10) * 10.0f - 50},
                   Vector3{std::cos(angle), 0, std::sin(angle)} * kSpeed});
  }
  return out;
}

// A bare Bullet world with the same blocks the engine scenes get. Member order matters: the world
// is built from the four members above it, and on destruction the bodies go before the shapes they
// point to.
struct RawCity {
  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;

  RawCity() {
    // Has Bullet sort its overlapping pairs before processing them, which keeps the order of the
    // work repeatable.
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    for (const Block& b : City()) {
      // btBoxShape takes half extents, so a block 8 by 11 by 8 is passed as (4, 5.5, 4).
      auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
      // A mass of 0 makes the body static, so it needs neither inertia nor a motion state.
      auto body = std::make_unique<btRigidBody>(
          btRigidBody::btRigidBodyConstructionInfo(0, nullptr, shape.get()));
      btTransform pose;
      pose.setIdentity();
      pose.setOrigin({b.centre.x, b.centre.y, b.centre.z});
      // Placed before it is added, because adding a body enters its current bounds into the
      // broadphase.
      body->setWorldTransform(pose);
      world.addRigidBody(body.get());
      shapes.push_back(std::move(shape));
      bodies.push_back(std::move(body));
    }
  }
  ~RawCity() {
    // The world holds plain pointers and is destroyed after the vector that owns the bodies, so
    // they are taken out first.
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
};

// The baseline for swept shots: positions live in a plain array, and one iteration does 100 sphere
// sweeps followed by one world step.
void BM_Sweeps_RawBullet(benchmark::State& state) {
  RawCity raw;
  // With a maximum of 0 substeps, Bullet takes a single step of exactly the time given, with no
  // remainder carried over. One step before the loop keeps first-step work out of the timing.
  raw.world.stepSimulation(kStep, 0, kStep);
  const std::vector<Flight> flights = Flights();
  std::vector<btVector3> at(kShots);
  btSphereShape ball(kRadius);
  int steps = 0, hits = 0;
  for (auto _ : state) {
    // Iterations 0, 200, 400 and so on put all shots back at their starts.
    if (steps++ % kStepsPerFlight == 0) {
      for (int i = 0; i < kShots; ++i)
        at[i] = {flights[i].start.x, flights[i].start.y, flights[i].start.z};
    }
    for (int i = 0; i < kShots; ++i) {
      const Vector3 v = flights[i].velocity;
      const btVector3 to = at[i] + btVector3(v.x, v.y, v.z) * kStep;
      btTransform from, end;
      from.setIdentity();
      end.setIdentity();
      from.setOrigin(at[i]);
      end.setOrigin(to);
      // A new callback for each sweep, since it remembers the closest hit so far and would cut the
      // next sweep short.
      btCollisionWorld::ClosestConvexResultCallback callback(at[i], to);
      raw.world.convexSweepTest(&ball, from, end, callback);
      hits += callback.hasHit() ? 1 : 0;
      // The shot advances whether or not it hit, so the amount of work does not depend on the
      // results.
      at[i] = to;
    }
    raw.world.stepSimulation(kStep, 0, kStep);
  }
  benchmark::DoNotOptimize(hits);
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations() * kShots);
}

// The engine's side of the same flights: 100 Projectile objects over a city of BoxColliders, with
// one whole engine frame per iteration.
void BM_Sweeps_Engine(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  for (const Block& b : City()) {
    GameObject* go = scene.CreateGameObject("Block");
    go->transform()->SetPosition(b.centre);
    go->AddComponent<BoxCollider>()->SetSize(b.size);
  }
  const std::vector<Flight> flights = Flights();
  std::vector<Projectile*> shots;
  for (int i = 0; i < kShots; ++i) {
    Projectile* shot = scene.CreateGameObject("Shot")->AddComponent<Projectile>();
    shot->radius = kRadius;
    // Far longer than a flight of 200 * 0.02 = 4 seconds, so the same 100 shots can be relaunched
    // for the whole run.
    shot->lifetime = 1e9f;
    shots.push_back(shot);
  }
  // Runs once untimed, so work done in the first frame after the scene is built stays out of the
  // result.
  engine.Frame(kStep);
  int steps = 0;
  for (auto _ : state) {
    if (steps++ % kStepsPerFlight == 0) {
      for (int i = 0; i < kShots; ++i) {
        shots[i]->transform()->SetPosition(flights[i].start);
        shots[i]->Launch(flights[i].velocity);
      }
    }
    engine.Frame(kStep);
  }
  // Counts shots whose hit flag is set when the loop ends, while the raw side adds up hits over
  // all its sweeps. The two counters compare only as zero or not zero.
  int hits = 0;
  for (Projectile* shot : shots) hits += shot->HasHit() ? 1 : 0;
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations() * kShots);
}

BENCHMARK(BM_Sweeps_RawBullet)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Sweeps_Engine)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// ---- aim-and-shoot bullets ----

// Bullets fly level through the streets between the blocks' rows and come back to the pool
// when they have crossed, as shots that meet nothing do.
constexpr float kBulletSpeed = 50;
// At 1 unit a step, this takes a bullet 200 units along X before the next volley.
constexpr int kBulletSteps = 200;

// Spreads the bullets over 20 lanes. The first, z = -114, is midway between rows whose faces are
// at -116 and -112. Bullets i and i + 20 share a lane and an x but are 0.6 apart in height, so
// balls 0.2 across don't touch. Bullet 25 starts at (-126.5, 2.6, -54).
Vector3 BulletStart(int i) { return {-130.0f + (i % 10) * 0.7f, 2 + (i / 10) * 0.3f, (i % 20) * 12.0f - 114}; }

// The baseline for pooled bullets: 100 moving bodies that report contacts without reacting to
// them, reused for each volley by resetting pose and velocity.
void BM_AimBullets_RawBullet(benchmark::State& state) {
  RawCity raw;
  btSphereShape ball(0.1f);
  std::vector<std::unique_ptr<btRigidBody>> shots;
  for (int i = 0; i < kShots; ++i) {
    btVector3 inertia;
    ball.calculateLocalInertia(0.4f, inertia);
    auto body = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.4f, nullptr, &ball, inertia));
    // Contacts are still found but push nothing, which is how Bullet expresses a trigger.
    body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Keeps the bodies from falling asleep, so all of them are simulated in each step.
    body->setActivationState(DISABLE_DEACTIVATION);
    raw.world.addRigidBody(body.get());
    // Must follow addRigidBody, which gives a dynamic body the world's gravity and would overwrite
    // an earlier zero.
    body->setGravity({0, 0, 0});
    shots.push_back(std::move(body));
  }
  int steps = 0, touching = 0;
  for (auto _ : state) {
    if (steps++ % kBulletSteps == 0) {
      for (int i = 0; i < kShots; ++i) {
        btTransform pose;
        pose.setIdentity();
        const Vector3 at = BulletStart(i);
        pose.setOrigin({at.x, at.y, at.z});
        shots[i]->setWorldTransform(pose);
        shots[i]->setLinearVelocity({kBulletSpeed, 0, 0});
      }
    }
    raw.world.stepSimulation(kStep, 0, kStep);
    // What the engine does after a step to find trigger contacts.
    btDispatcher* dispatcher = raw.world.getDispatcher();
    // A manifold can exist for a pair that is merely close, so a contact counts only when its
    // distance is negative, meaning overlap. The break counts a pair once however many points it
    // has.
    for (int m = 0; m < dispatcher->getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(m);
      for (int c = 0; c < manifold->getNumContacts(); ++c) {
        if (manifold->getContactPoint(c).getDistance() < 0) {
          ++touching;
          break;
        }
      }
    }
  }
  // The city's destructor removes only its own blocks. These bodies are destroyed before the world
  // is, so they have to leave it here.
  for (auto& b : shots) raw.world.removeRigidBody(b.get());
  benchmark::DoNotOptimize(touching);
  state.SetItemsProcessed(state.iterations() * kShots);
}

// The same volleys with pooled Bullet objects, so spawning them and the scripts' work in each
// frame are part of the measured time.
void BM_AimBullets_Engine(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  for (const Block& b : City()) {
    GameObject* go = scene.CreateGameObject("Block");
    go->transform()->SetPosition(b.centre);
    go->AddComponent<BoxCollider>()->SetSize(b.size);
  }
  GameObject* bullet = scene.CreateTemplate("Rifle Bullet");
  auto* ball = bullet->AddComponent<SphereCollider>();
  ball->SetRadius(0.1f);
  ball->SetIsTrigger(true);
  auto* body = bullet->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetMass(0.4f);
  // 200 * 0.02 - 0.01 = 3.99 seconds, just under the 4 seconds between volleys, so the time runs
  // out before the next 100 spawns need the pool.
  bullet->AddComponent<Bullet>()->DestroyTime = kBulletSteps * kStep - 0.01f;
  ObjectPool::AddPool(aimNshoot::kPool, bullet, kShots);
  engine.Frame(kStep);
  int steps = 0;
  for (auto _ : state) {
    if (steps++ % kBulletSteps == 0) {
      for (int i = 0; i < kShots; ++i) {
        GameObject* shot = ObjectPool::Spawn(aimNshoot::kPool, BulletStart(i), Quaternion::Euler(0, 90, 0));
        // The template sets no velocity, so it is given at each spawn. The null test lets the loop
        // go on when the pool hands out nothing.
        if (shot != nullptr) shot->GetComponent<Rigidbody>()->SetVelocity({kBulletSpeed, 0, 0});
      }
    }
    engine.Frame(kStep);
  }
  // Depends on where in the 200-step cycle the loop stopped, since bullets still in flight are not
  // idle.
  state.counters["idle"] = ObjectPool::IdleCount(aimNshoot::kPool);
  state.SetItemsProcessed(state.iterations() * kShots);
}

BENCHMARK(BM_AimBullets_RawBullet)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AimBullets_Engine)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// ---- laser beams ----

constexpr int kLasers = 20;

// Gives each of the 20 lasers its own lane along the streets, so a ray along +X passes between the
// rows without meeting a block. Laser 2 sits at (-124, 3.4, -90).
Vector3 LaserAt(int i) { return {-125.0f + i * 0.5f, 3 + i * 0.2f, (i % 20) * 12.0f - 114}; }

// The baseline for held beams: 40 ray tests and one world step per iteration, reported per laser
// and not per ray.
void BM_LaserRays_RawBullet(benchmark::State& state) {
  RawCity raw;
  raw.world.stepSimulation(kStep, 0, kStep);
  int hits = 0;
  for (auto _ : state) {
    for (int i = 0; i < kLasers; ++i) {
      const Vector3 at = LaserAt(i);
      const btVector3 from(at.x, at.y, at.z);
      const btVector3 to = from + btVector3(LaserBeam::kReach, 0, 0);
      // The beam's two casts: where it points, then the beam itself.
      for (int cast = 0; cast < 2; ++cast) {
        // Built anew for each cast because it keeps the closest hit fraction, which would shorten
        // a second ray.
        btCollisionWorld::ClosestRayResultCallback callback(from, to);
        raw.world.rayTest(from, to, callback);
        hits += callback.hasHit() ? 1 : 0;
      }
    }
    raw.world.stepSimulation(kStep, 0, kStep);
  }
  benchmark::DoNotOptimize(hits);
  state.SetItemsProcessed(state.iterations() * kLasers);
}

// Twenty emitters share one line template and one flare template. The raw side gives its rays a
// direction along X; here it comes from the emitter's quarter turn about Y.
void BM_LaserRays_Engine(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  for (const Block& b : City()) {
    GameObject* go = scene.CreateGameObject("Block");
    go->transform()->SetPosition(b.centre);
    go->AddComponent<BoxCollider>()->SetSize(b.size);
  }
  GameObject* line = scene.CreateTemplate("Beam");
  line->AddComponent<LineRenderer>();
  GameObject* flare = scene.CreateTemplate("Flare");
  for (int i = 0; i < kLasers; ++i) {
    GameObject* emitter = scene.CreateGameObject("Laser");
    emitter->transform()->SetPosition(LaserAt(i));
    emitter->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* laser = emitter->AddComponent<LaserBeam>();
    laser->beamLineRendererPrefab = {line};
    laser->beamStartPrefab = {flare};
    laser->beamEndPrefab = {flare};
  }
  // Pressed once and held through the loop. The frame after it runs untimed, so the timed frames
  // measure beams already held and not the press.
  TouchInput::SetButtonDown("Laser");
  engine.Frame(kStep);
  for (auto _ : state) engine.Frame(kStep);
  // The button state is reached through static calls and not through this engine, so it is
  // released before another benchmark runs.
  TouchInput::SetButtonUp("Laser");
  state.SetItemsProcessed(state.iterations() * kLasers);
}

BENCHMARK(BM_LaserRays_RawBullet)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LaserRays_Engine)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iron

// Each row names two results, and the first is divided by the second, as the labels say. The names
// must match the registered ones exactly, repeat suffix included.
int main(int argc, char** argv) {
  return iron::bench::RunWithRatios(
      argc, argv,
      {{"BM_Bullets_Pool/repeats:5", "BM_Bullets_InstantiateDestroy/repeats:5", 0.5,
        "100 bullets out and back, pool / Instantiate+Destroy"},
       {"BM_Sweeps_Engine/repeats:5", "BM_Sweeps_RawBullet/repeats:5", 1.25,
        "fixed step of 100 swept shots, engine / raw convexSweepTest"},
       {"BM_AimBullets_Engine/repeats:5", "BM_AimBullets_RawBullet/repeats:5", 2.0,
        "frame of 100 pooled aim-and-shoot bullets in flight, engine / raw trigger bodies"},
       // The engine side is a whole frame (scripts, the step, each beam's line and flares).
       {"BM_LaserRays_Engine/repeats:5", "BM_LaserRays_RawBullet/repeats:5", 3.0,
        "frame of 20 held laser beams, engine / raw rayTest x2"}},
      iron::bench::Repetitions::Interleaved);
}
