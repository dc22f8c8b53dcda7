/*
 * Assembles models from scaled primitives and adds the sounds, particles, light and physics they
 * need. Each builder lays its parts out in the space of a root object and returns that root; the
 * robot's limbs come from a helper that gives the joints the names poses look for. The heavy robot
 * and the drivable car start from the plain ones and change or extend them. Materials come shared
 * from the palette, so altering one here would alter other models too.
 */
#include "scenes/kit/ModelKit.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/packages/CarController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/SoundKit.h"

namespace iron {

namespace {
using P = PrimitiveType;

std::shared_ptr<Material> M(std::string_view name) { return KitPalette::Get(name); }

// A sound placed in the world: heard louder near the listener and from its side.
AudioSource* PlacedSound(GameObject* go, std::shared_ptr<AudioClip> clip, bool hum) {
  auto* source = go->AddComponent<AudioSource>();
  source->clip = std::move(clip);
  source->spatialBlend = 1;
  source->minDistance = 3;
  source->maxDistance = 120;
  source->loop = hum;
  // A hum starts by itself and loops; any other source stays silent until something plays it.
  source->playOnAwake = hum;
  source->volume = hum ? 0.5f : 0.8f;
  return source;
}

// Each limb hangs from a joint group (shoulder, hip) with a second joint half-way down
// (elbow, knee), so a pose can swing and bend it.
void Limbs(ModelBuilder& b, Transform* hips) {
  // The sign of x picks the side: with the model facing +Z, left is negative.
  for (float side : {-1.0f, 1.0f}) {
    const std::string prefix = side < 0 ? "Left" : "Right";
    Transform* arm = b.Group(prefix + "Arm", {side * 0.45f, 0.65f, 0}, {}, hips)->transform();
    b.Part("Shoulder", P::Sphere, M(KitPalette::kRobotJoint), {}, {0.22f, 0.22f, 0.22f}, {}, arm);
    b.Part("UpperArm", P::Capsule, M(KitPalette::kRobotBody), {0, -0.2f, 0}, {0.16f, 0.17f, 0.16f},
           {}, arm);
    // Hung under the arm, so turning the shoulder carries the forearm, while turning the forearm
    // bends just the elbow.
    Transform* forearm = b.Group(prefix + "Forearm", {0, -0.36f, 0}, {}, arm)->transform();
    b.Part("Elbow", P::Sphere, M(KitPalette::kRobotJoint), {}, {0.15f, 0.15f, 0.15f}, {}, forearm);
    b.Part("LowerArm", P::Capsule, M(KitPalette::kRobotBody), {0, -0.12f, 0}, {0.14f, 0.12f, 0.14f},
           {}, forearm);
    b.Part("Fist", P::Cube, M(KitPalette::kRobotTrim), {0, -0.26f, 0}, {0.18f, 0.18f, 0.18f}, {},
           forearm);
    Transform* leg = b.Group(prefix + "Leg", {side * 0.17f, -0.1f, 0}, {}, hips)->transform();
    b.Part("Thigh", P::Capsule, M(KitPalette::kRobotBody), {0, -0.22f, 0}, {0.2f, 0.2f, 0.2f}, {},
           leg);
    Transform* shin = b.Group(prefix + "Shin", {0, -0.45f, 0}, {}, leg)->transform();
    b.Part("Knee", P::Sphere, M(KitPalette::kRobotJoint), {}, {0.17f, 0.17f, 0.17f}, {}, shin);
    b.Part("Calf", P::Capsule, M(KitPalette::kRobotBody), {0, -0.18f, 0}, {0.18f, 0.16f, 0.18f}, {},
           shin);
    // Keeps the soles on the ground: hips 1.0, leg -0.1, shin -0.45 and foot -0.4 put its centre
    // at 0.05, half its height of 0.1. Change one of these offsets and another has to make up for
    // it.
    b.Part("Foot", P::Cube, M(KitPalette::kRobotJoint), {0, -0.4f, 0.06f}, {0.22f, 0.1f, 0.34f}, {},
           shin);
  }
}
}  // namespace

GameObject* ModelKit::Robot(Scene& scene, const ModelPlacement& placement) {
  ModelBuilder b(scene, "Robot", placement);
  // Everything visible hangs under the hips, so a pose can lean, sink or turn the whole body while
  // the root stays put.
  Transform* hips = b.Group("Hips", {0, 1.0f, 0})->transform();
  b.Part("Pelvis", P::Cube, M(KitPalette::kRobotJoint), {}, {0.5f, 0.2f, 0.3f}, {}, hips);
  b.Part("Torso", P::Cube, M(KitPalette::kRobotBody), {0, 0.45f, 0}, {0.7f, 0.6f, 0.4f}, {}, hips);
  // Spans 0.19 to 0.23 in depth and the torso's front is at 0.2, so the plate is partly sunk in
  // and the two faces never share a plane. The visor sits in the skull the same way.
  b.Part("ChestPlate", P::Cube, M(KitPalette::kRobotTrim), {0, 0.5f, 0.21f}, {0.5f, 0.3f, 0.04f},
         {}, hips);
  Transform* head = b.Group("Head", {0, 0.85f, 0}, {}, hips)->transform();
  b.Part("Skull", P::Cube, M(KitPalette::kRobotBody), {0, 0.15f, 0}, {0.35f, 0.3f, 0.32f}, {},
         head);
  b.Part("Visor", P::Cube, M(KitPalette::kEye), {0, 0.17f, 0.165f}, {0.28f, 0.08f, 0.02f}, {},
         head);
  b.Part("Antenna", P::Cone, M(KitPalette::kRobotTrim), {0.12f, 0.38f, 0}, {0.06f, 0.16f, 0.06f},
         {}, head);
  Limbs(b, hips);
  PlacedSound(b.root(), SoundKit::Get().footstep, false);
  return b.root();
}

GameObject* ModelKit::HeavyRobot(Scene& scene, const ModelPlacement& placement) {
  GameObject* robot = Robot(scene, placement);
  // Replaces the root's scale, so a caller who wants another size has to multiply this one. The
  // feet stay on the ground because the root is at their level.
  robot->transform()->SetLocalScale({1.2f, 1.1f, 1.2f});
  const auto heavy = KitPalette::Get(KitPalette::kHeavyBody);
  for (MeshRenderer* part : robot->GetComponentsInChildren<MeshRenderer>(true)) {
    const auto material = part->sharedMaterial();
    // Swaps the material on this robot's renderers. Recolouring the shared body material would
    // repaint the plain robots as well.
    if (material && material->name == KitPalette::kRobotBody) part->SetSharedMaterial(heavy);
  }
  return robot;
}

GameObject* ModelKit::Car(Scene& scene, const ModelPlacement& placement) {
  ModelBuilder b(scene, "Car", placement);
  b.Part("Body", P::Cube, M(KitPalette::kCarPaint), {0, 0.6f, 0}, {1.8f, 0.5f, 4.0f});
  b.Part("Cabin", P::Cube, M(KitPalette::kGlass), {0, 1.1f, -0.2f}, {1.5f, 0.5f, 2.0f});
  // Its underside, at 1.345, dips just below the cabin's top at 1.35, so no gap shows.
  b.Part("Roof", P::Cube, M(KitPalette::kCarPaint), {0, 1.37f, -0.2f}, {1.52f, 0.05f, 1.9f});
  struct Wheel {
    const char* name;
    float x, z;
  };
  // The wheel centres are 0.35 up, half the 0.7 diameter, so the tyres touch the root's level.
  for (const Wheel& w : {Wheel{"Wheel_FL", -0.85f, 1.3f}, Wheel{"Wheel_FR", 0.85f, 1.3f},
                         Wheel{"Wheel_RL", -0.85f, -1.3f}, Wheel{"Wheel_RR", 0.85f, -1.3f}}) {
    // A cylinder stands on Y; turned a quarter about Z its axle runs along X.
    b.Part(w.name, P::Cylinder, M(KitPalette::kTyre), {w.x, 0.35f, w.z}, {0.7f, 0.15f, 0.7f},
           {0, 0, 90});
  }
  for (float side : {-1.0f, 1.0f}) {
    b.Part(side < 0 ? "Headlight_L" : "Headlight_R", P::Sphere, M(KitPalette::kLamp),
           {side * 0.6f, 0.65f, 2.0f}, {0.3f, 0.15f, 0.06f});
  }
  PlacedSound(b.root(), SoundKit::Get().engine, true);
  return b.root();
}

GameObject* ModelKit::DrivableCar(Scene& scene, const ModelPlacement& placement) {
  GameObject* car = Car(scene, placement);
  // From the bottom of the body to the roof; the wheels hold it above the road.
  auto* box = car->AddComponent<BoxCollider>();
  // Centre 0.85 and height 1.0 cover 0.35 to 1.35, which leaves 0.35 clear beneath the box.
  box->SetCenter({0, 0.85f, -0.05f});
  box->SetSize({1.8f, 1.0f, 4.0f});
  car->AddComponent<Rigidbody>()->SetMass(1200);
  car->AddComponent<CarController>();
  return car;
}

GameObject* ModelKit::Building(Scene& scene, const ModelPlacement& placement, int floors,
                               float width, float depth) {
  // Zero or negative floors give one storey. The upper limit also bounds the object count: four
  // bands on each of 60 storeys, plus block and roof, make 242 parts.
  floors = std::clamp(floors, 1, 60);
  width = std::max(width, 2.0f);
  depth = std::max(depth, 2.0f);
  constexpr float kStorey = 3;
  const float height = kStorey * static_cast<float>(floors);
  ModelBuilder b(scene, "Building", placement);
  b.Part("Block", P::Cube, M(KitPalette::kConcrete), {0, height / 2, 0}, {width, height, depth});
  // Half its thickness of 0.3 is added to the height, so the slab rests on the block; it overhangs
  // by 0.1 on each side.
  b.Part("Roof", P::Cube, M(KitPalette::kRoof), {0, height + 0.15f, 0},
         {width + 0.2f, 0.3f, depth + 0.2f});
  // One band of windows on each face of each storey, standing just proud of the wall.
  for (int f = 0; f < floors; ++f) {
    // Storey 2 (f = 1) has its band centred at 4.6, reaching from 4.0 to 5.2, inside the storey's
    // 3 to 6.
    const float y = kStorey * static_cast<float>(f) + 1.6f;
    const std::string storey = std::to_string(f + 1);
    const auto window = M(KitPalette::kWindow);
    // Pushed out by half its thickness: the back lies on the wall and the front stands 0.04 off
    // it, so the two do not flicker through each other.
    b.Part("Windows_N" + storey, P::Cube, window, {0, y, depth / 2 + 0.02f},
           {width * 0.85f, 1.2f, 0.04f});
    b.Part("Windows_S" + storey, P::Cube, window, {0, y, -depth / 2 - 0.02f},
           {width * 0.85f, 1.2f, 0.04f});
    b.Part("Windows_E" + storey, P::Cube, window, {width / 2 + 0.02f, y, 0},
           {0.04f, 1.2f, depth * 0.85f});
    b.Part("Windows_W" + storey, P::Cube, window, {-width / 2 - 0.02f, y, 0},
           {0.04f, 1.2f, depth * 0.85f});
  }
  return b.root();
}

GameObject* ModelKit::Ship(Scene& scene, const ModelPlacement& placement) {
  ModelBuilder b(scene, "Ship", placement);
  b.Part("Hull", P::Sphere, M(KitPalette::kShipHull), {}, {2.2f, 0.8f, 4.5f});
  b.Part("Cockpit", P::Sphere, M(KitPalette::kGlass), {0, 0.35f, 1.0f}, {1.0f, 0.6f, 1.4f});
  b.Part("Fin", P::Cone, M(KitPalette::kShipWing), {0, 0.65f, -1.5f}, {0.15f, 0.9f, 1.0f});
  for (float side : {-1.0f, 1.0f}) {
    const std::string s = side < 0 ? "_L" : "_R";
    // The roll changes sign with the side, so the wings mirror each other and both droop 8 degrees
    // towards the tips.
    b.Part("Wing" + s, P::Cube, M(KitPalette::kShipWing), {side * 2.0f, 0, -0.3f},
           {2.4f, 0.12f, 1.6f}, {0, 0, -side * 8});
    // Engines point backwards: a cylinder turned a quarter about X lies along Z.
    b.Part("Engine" + s, P::Cylinder, M(KitPalette::kShipHull), {side * 1.0f, -0.1f, -2.2f},
           {0.5f, 0.5f, 0.5f}, {90, 0, 0});
    b.Part("Glow" + s, P::Sphere, M(KitPalette::kEngineGlow), {side * 1.0f, -0.1f, -2.75f},
           {0.4f, 0.4f, 0.15f});
  }
  // The half turn about Y makes the emitter's forward axis point out behind the ship.
  GameObject* exhaust = b.Group("Exhaust", {0, -0.1f, -2.8f}, {0, 180, 0});
  auto* flame = exhaust->AddComponent<ParticleSystem>();
  flame->main.startLifetime = 0.4f;
  flame->main.startSpeed = 4;
  flame->main.startSize = 0.35f;
  // Taken from the palette's table, so repainting the glow material leaves the flame as it is.
  flame->main.startColor = KitPalette::DefaultColor(KitPalette::kEngineGlow);
  // Particles stay where they were emitted instead of moving with the ship, which is what draws
  // the trail.
  flame->main.simulationSpace = ParticleSystem::SimulationSpace::World;
  // With a life of 0.4 s, about 16 particles are alive at a time.
  flame->emission.rateOverTime = 40;
  flame->shape.radius = 0.3f;
  flame->shape.angle = 10;
  flame->colorOverLifetime.enabled = true;
  flame->sizeOverLifetime.enabled = true;
  // The car's engine clip, played at twice the pitch.
  PlacedSound(b.root(), SoundKit::Get().engine, true)->pitch = 2;
  return b.root();
}

Light* ModelKit::Sun(Scene& scene) {
  GameObject* go = scene.CreateGameObject("Sun");
  // The pitch of 50 degrees tilts the light down; the yaw brings it in from one side.
  go->transform()->SetEulerAngles({50, -30, 0});
  auto* light = go->AddComponent<Light>();
  light->type = Light::Type::Directional;
  light->color = Color::Hex(0xfff1dc);
  light->intensity = 1.1f;
  // Belongs to the scene and not to the light: it outlasts the sun object, and a second call
  // overwrites it.
  scene.GetSystem<RenderWorld>().ambientLight = Color::Hex(0x5a6478);
  return light;
}

}  // namespace iron
