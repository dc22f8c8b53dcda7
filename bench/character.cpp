// The character and the overlays at crowd scale. 100 third-person characters running circles
// on a floor, frame by frame, beside the same 100 animated capsules with their velocity set
// directly and a ground sweep straight through Bullet (the character adds its turning,
// steering, animator floats and the engine's query layer); the mini-map placing 200 items;
// 100 world-space bars placed for the camera.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <vector>

#include "bench/support/RatioReporter.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/packages/MiniMap.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/OverlayRegistry.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/packages/WorldSpaceBar.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace iron {
namespace {

// Times three per-frame jobs on scenes built before the clock starts. For the characters, Field
// lays out a floor and a grid of capsules, and the Runner on each one steers it every fixed step,
// either through ThirdPersonCharacter or by setting the body's velocity and sweeping for ground
// with SkipSelf. Both variants share the same bodies and animators, so the ratio taken in main
// reflects the character's own cost. The mini-map and bar benchmarks run one full frame first and
// then call their single step directly, leaving the rest of the engine out of the figure.
constexpr int kCharacters = 100;

// Bullet's own closest-hit sweep, passing by the caster's body as the character's does.
struct SkipSelf : btCollisionWorld::ClosestConvexResultCallback {
  const btCollisionObject* self;
  SkipSelf(const btVector3& from, const btVector3& to, const btCollisionObject* body)
      : ClosestConvexResultCallback(from, to), self(body) {}
  // Bullet stores the collision object in its proxy's client pointer, so comparing pointers is
  // enough to drop the caster before the usual filter runs.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return proxy->m_clientObject != self && ClosestConvexResultCallback::needsCollision(proxy);
  }
};

// Steers round a circle: through the character, or straight into the body's velocity with a
// plain Bullet ground sweep beside it.
class Runner : public Script {
 public:
  bool plain = false;
  float phase = 0;
  // The heading turns at 0.5 rad/s, so at the plain path's 6 m/s a runner traces a circle of 12 m
  // radius (6 / 0.5) in about 12.6 s.
  void FixedUpdate() override {
    phase += Time::DeltaTime() * 0.5f;
    const Vector3 move{std::cos(phase), 0, std::sin(phase)};
    if (!plain) {
      // The result is not checked for null, so a Runner with plain false needs a
      // ThirdPersonCharacter on its object.
      gameObject()->GetComponent<ThirdPersonCharacter>()->Move(move, false, false);
      return;
    }
    auto* body = gameObject()->GetComponent<Rigidbody>();
    const Vector3 v = body->Velocity();
    // The vertical speed is carried over so that gravity and floor contact still act on the body.
    body->SetVelocity({move.x * 6, v.y, move.z * 6});
    auto& world = gameObject()->scene()->GetSystem<PhysicsWorld>();
    const Vector3 p = transform()->Position();
    // The ball's lowest point travels from 0.04 m above the feet (0.4 - 0.36) to 0.25 m below them
    // (0.11 - 0.36), so it starts clear of a floor at foot height and still finds one slightly
    // lower.
    const btVector3 from(p.x, p.y + 0.4f, p.z), to(p.x, p.y + 0.11f, p.z);
    // The ball starts inside the runner's own capsule, which would otherwise be reported as the
    // hit.
    SkipSelf ground(from, to, world.NativeBody(*body));
    btSphereShape ball(0.36f);
    world.DynamicsWorld().convexSweepTest(&ball, btTransform(btQuaternion::getIdentity(), from),
                                          btTransform(btQuaternion::getIdentity(), to), ground);
    grounded = ground.hasHit();
  }
  bool grounded = false;
};

std::shared_ptr<const AnimatorController> Locomotion() {
  using P = AnimatorController::Parameter;
  return AnimatorController::Create(
      {.name = "Runner",
       .parameters = {P::Float("Forward"), P::Float("Turn"), P::Bool("OnGround"), P::Float("Jump")},
       .states = {{.name = "Grounded"}, {.name = "Airborne"}}});
}

struct Field {
  Engine engine;

  explicit Field(bool plain) {
    Scene& scene = engine.ActiveScene();
    GameObject* floor = scene.CreateGameObject("Floor");
    // Half the 1 m thickness below zero puts the top face at y = 0, where the runners' feet start.
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({400, 1, 400});
    const auto controller = Locomotion();
    for (int i = 0; i < kCharacters; ++i) {
      GameObject* go = scene.CreateGameObject("Runner");
      // Ten to a row, 6 m apart: runner 37 starts at x = 42, z = 18.
      go->transform()->SetPosition(
          {static_cast<float>(i % 10) * 6, 0, static_cast<float>(i / 10) * 6});
      auto* capsule = go->AddComponent<CapsuleCollider>();
      capsule->SetHeight(2);
      capsule->SetRadius(0.4f);
      capsule->SetCenter({0, 1, 0});
      auto* body = go->AddComponent<Rigidbody>();
      body->SetMass(80);
      body->SetConstraints(RigidbodyConstraints::FreezeRotation);
      go->AddComponent<Animator>()->SetController(controller);
      if (!plain) go->AddComponent<ThirdPersonCharacter>();
      auto* runner = go->AddComponent<Runner>();
      runner->plain = plain;
      // One radian between neighbours spreads the headings round the circle.
      runner->phase = static_cast<float>(i);
    }
    // Half a second of game time passes untimed, so start-up and settling on the floor stay out of
    // the figures.
    for (int i = 0; i < 25; ++i) engine.Frame(0.02f);
  }
};

void BM_CharacterFrames100(benchmark::State& state) {
  Field field(false);
  for (auto _ : state) field.engine.Frame(0.02f);
}
BENCHMARK(BM_CharacterFrames100)->Unit(benchmark::kMicrosecond);

void BM_PlainCapsuleFrames100(benchmark::State& state) {
  Field field(true);
  for (auto _ : state) field.engine.Frame(0.02f);
}
BENCHMARK(BM_PlainCapsuleFrames100)->Unit(benchmark::kMicrosecond);

void BM_Radar200Items(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  GameObject* player = scene.CreateGameObject("Player");
  auto* map = scene.CreateGameObject("MiniMap")->AddComponent<MiniMap>();
  map->target = player->transform();
  for (int i = 0; i < 200; ++i) {
    GameObject* go = scene.CreateGameObject("Item");
    const float a = static_cast<float>(i) * 0.7f, r = static_cast<float>(i % 50) * 3;
    go->transform()->SetPosition({r * std::cos(a), 0, r * std::sin(a)});
    auto* item = go->AddComponent<MiniMapItem>();
    item->kind = static_cast<MiniMapItem::Kind>(i % 5);
    // Indices 0, 7, up to 196 are hidden, which leaves 171 of the 200 items showing.
    if (i % 7 == 0) item->Hide();
  }
  engine.Frame(0.02f);
  for (auto _ : state) {
    // Turning the player gives each pass a new heading to place the items against.
    player->transform()->Rotate({0, 1, 0});
    map->LateUpdate();
  }
  state.counters["blips"] = static_cast<double>(map->Blips().size());
}
BENCHMARK(BM_Radar200Items)->Unit(benchmark::kMicrosecond);

void BM_Bars100(benchmark::State& state) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  GameObject* eye = scene.CreateGameObject("Main Camera");
  eye->SetTag(Camera::kMainCameraTag);
  eye->AddComponent<Camera>();
  for (int i = 0; i < 100; ++i) {
    GameObject* go = scene.CreateGameObject("Enemy");
    // The grid spans x from -20 to 16 and z from -10 to 26, surrounding the camera at the origin,
    // so bars lie both ahead of it and behind as it turns.
    go->transform()->SetPosition(
        {static_cast<float>(i % 10) * 4 - 20, 0, static_cast<float>(i / 10) * 4 - 10});
    go->AddComponent<WorldSpaceBar>();
  }
  engine.Frame(0.02f);
  auto& overlays = OverlayRegistry::Of(scene);
  for (auto _ : state) {
    eye->transform()->Rotate({0, 1, 0});
    overlays.VisibilityStep();
  }
}
BENCHMARK(BM_Bars100)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace iron

int main(int argc, char** argv) {
  // The names must match the registered benchmarks, and the two limits of 50 are in microseconds,
  // the unit those benchmarks report in.
  return iron::bench::RunWithRatios(
      argc, argv,
      {{"BM_CharacterFrames100", "BM_PlainCapsuleFrames100", 1.5,
        "frame of 100 characters / 100 capsules + raw Bullet ground sweeps"},
       {"BM_Radar200Items", "", 50.0, "mini-map placing 200 items (us)"},
       {"BM_Bars100", "", 50.0, "placing 100 world-space bars (us)"}},
      iron::bench::Repetitions::Interleaved);
}
