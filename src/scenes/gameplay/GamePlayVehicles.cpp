/*
 * Sets up the two vehicles the player can board, a tank and a drone, each with a model, physics,
 * an engine sound, a camera and a panel of controls. BuildGamePlayVehicles asks
 * GamePlayVehicleSpots for the places, fills one VehicleBoarding::Vehicle for each and passes both
 * to a single VehicleBoarding, together with the prompt. Everything starts idle: the drive
 * components have canControl off, and the cameras, control panels and prompt are inactive. Part
 * names and measurements tie the models to the code that uses them, such as the Turret group and
 * the height of the gun.
 */
#include "scenes/gameplay/GamePlayVehicles.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/KeyCode.h"
#include "platform/packages/DroneController.h"
#include "platform/packages/FollowCamera.h"
#include "platform/packages/Launcher.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/TankController.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuilder.h"
#include "scenes/GameLayers.h"
#include "scenes/city/CityLayout.h"
#include "scenes/gameplay/GamePlayHud.h"
#include "scenes/gameplay/GamePlayPlayer.h"
#include "scenes/gameplay/KeyButton.h"
#include "scenes/kit/EffectKit.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/ModelBuilder.h"
#include "scenes/kit/SoundKit.h"
#include "world/CarCanvas.h"
#include "world/Tank.h"
#include "world/TankShell.h"
#include "world/VehicleBoarding.h"

namespace iron {

namespace {

using P = PrimitiveType;
using L = UiLayout;

constexpr float kTankMass = 30000;
constexpr float kDroneMass = 20;
constexpr float kHalfTankWidth = 1.8f;
constexpr float kHalfDroneWidth = 1.3f;
constexpr float kPlazaFloor = 0.15f;
// What a shell hurts: enemies, props, traffic and ships.
constexpr int kShellTargets = GameLayers::Mask(GameLayers::kEnemy) | GameLayers::Mask(GameLayers::kProps) |
                              GameLayers::Mask(GameLayers::kTraffic) | GameLayers::Mask(GameLayers::kShips);
// The surfaces given to the boarding component as ground. The bare 1 is the bit of layer 0;
// enemies, traffic and ships are left out.
constexpr int kWalkable = 1 | GameLayers::Mask(GameLayers::kGround) | GameLayers::Mask(GameLayers::kProps) |
                          GameLayers::Mask(GameLayers::kBuildings);
constexpr Color kPromptColor{0.1f, 0.55f, 0.35f, 0.92f};

// ---- The tank ------------------------------------------------------------------------------

GameObject* ShellImpact(Scene& scene) {
  GameObject* impact = EffectKit::BurstTemplate(
      scene, "Tank Shell Blast",
      {.color = Color(1.0f, 0.55f, 0.15f, 1), .count = 70, .speed = 11, .size = 1.1f, .lifetime = 0.9f,
       .radius = 0.8f, .gravity = 0.4f},
      3);
  // This source keeps the default playOnAwake, while the gun, engine and boarding sources turn it
  // off.
  auto* boom = impact->AddComponent<AudioSource>();
  boom->clip = SoundKit::Get().explosion;
  boom->spatialBlend = 1;
  return impact;
}

// Builds the shell that the gun fires: a template holding the visible slug, a glowing trail and
// the TankShell that carries what it may hit and the blast it leaves.
GameObject* ShellTemplate(Scene& scene) {
  GameObject* shell = scene.CreateTemplate("Tank Shell");
  shell->SetLayer(GameLayers::kProjectiles);
  ModelBuilder look(scene, "Shell", {.parent = shell->transform()});
  look.Part("Slug", P::Capsule, KitPalette::Solid("Tank Shell", Color(1.0f, 0.8f, 0.35f, 1)), {},
            {0.25f, 0.5f, 0.25f}, {90, 0, 0});
  GameObject* trail = scene.CreateGameObject("Trail", shell->transform());
  EffectKit::Glow(*trail, {.color = Color(0.85f, 0.85f, 0.8f, 0.6f), .count = 90, .speed = 0.3f, .size = 0.5f,
                           .lifetime = 0.5f, .radius = 0.1f});
  auto* round = shell->AddComponent<TankShell>();
  round->targetMask = kShellTargets;
  round->impact = ShellImpact(scene);
  round->radius = 0.25f;
  // With the gun's speed of 90, a lifetime of 3 gives the shell a reach of about 270 units.
  round->lifetime = 3;
  return shell;
}

// The launcher sits on the turret and the muzzle is the turret's child, so aim, flash and sound
// all turn with it.
Launcher* TankGun(Scene& scene, Transform& turret) {
  GameObject* muzzle = scene.CreateGameObject("Muzzle", &turret);
  // Matches the barrel in TankModel: the same x of 0 and height of 0.45, just ahead of the muzzle
  // brake's centre at 4.25. If the barrel moves or changes length, move this too, or shells will
  // appear beside or inside it.
  muzzle->transform()->SetLocalPosition({0, 0.45f, 4.4f});
  auto* gun = turret.gameObject()->AddComponent<Launcher>();
  gun->projectile = ShellTemplate(scene);
  gun->muzzles = {muzzle->transform()};
  gun->speed = 90;
  gun->rate = 1;
  gun->damage = 100;
  // The gun and its shell carry the same mask; change both together so that they agree on what
  // counts as a target.
  gun->targetMask = kShellTargets;
  gun->muzzleFlash = EffectKit::Burst(*muzzle, {.color = Color(1.0f, 0.85f, 0.45f, 1), .count = 40, .speed = 7,
                                                .size = 0.8f, .lifetime = 0.35f, .radius = 0.3f});
  auto* bang = muzzle->AddComponent<AudioSource>();
  bang->playOnAwake = false;
  bang->spatialBlend = 1;
  // The shared shot sound is played at little more than half its pitch, which makes it deeper for
  // a cannon.
  bang->pitch = 0.55f;
  gun->audioSource = bang;
  gun->fireSound = SoundKit::Get().shot;
  return gun;
}

GameObject* TankModel(Scene& scene, Vector3 at, float yaw) {
  ModelBuilder b(scene, "Tank", {.position = at, .rotation = Quaternion::Euler(0, yaw, 0)});
  const auto olive = KitPalette::Solid("Tank Olive", Color(0.34f, 0.4f, 0.22f, 1));
  const auto dark = KitPalette::Solid("Tank Track", Color(0.12f, 0.12f, 0.11f, 1));
  const auto tyre = KitPalette::Get(KitPalette::kTyre);
  b.Part("Hull", P::Cube, olive, {0, 1.15f, 0}, {2.8f, 0.9f, 6.2f});
  b.Part("Glacis", P::Cube, olive, {0, 1.05f, 3.05f}, {2.8f, 0.6f, 0.9f}, {35, 0, 0});
  for (float side : {-1.0f, 1.0f}) {
    const std::string s = side < 0 ? "L" : "R";
    b.Part("Track " + s, P::Cube, dark, {side * 1.5f, 0.6f, 0}, {0.65f, 0.8f, 6.6f});
    b.Part("Fender " + s, P::Cube, olive, {side * 1.5f, 1.05f, 0}, {0.75f, 0.08f, 6.8f});
    for (int i = 0; i < 5; ++i) {
      // The five wheels on each side stand at z -2.4, -1.2, 0, 1.2 and 2.4. The quarter turn about
      // z lays each cylinder's axis across the tank.
      b.Part("Wheel_" + s + std::to_string(i + 1), P::Cylinder, tyre,
             {side * 1.5f, 0.45f, -2.4f + 1.2f * static_cast<float>(i)}, {0.9f, 0.36f, 0.9f}, {0, 0, 90});
    }
  }
  // BuildTank looks this group up by the name Turret and uses the result without a check, so the
  // name must stay. The parts below take it as their parent, which gives them positions relative
  // to it and makes them turn with it.
  GameObject* turret = b.Group("Turret", {0, 1.6f, -0.3f});
  Transform* t = turret->transform();
  b.Part("Turret Body", P::Cube, olive, {0, 0.45f, 0}, {2.2f, 0.8f, 2.8f}, {}, t);
  b.Part("Hatch", P::Cylinder, dark, {0.4f, 0.9f, -0.4f}, {0.7f, 0.08f, 0.7f}, {}, t);
  b.Part("Barrel", P::Cylinder, dark, {0, 0.45f, 2.8f}, {0.26f, 1.5f, 0.26f}, {90, 0, 0}, t);
  b.Part("Muzzle Brake", P::Cylinder, dark, {0, 0.45f, 4.25f}, {0.4f, 0.15f, 0.4f}, {90, 0, 0}, t);
  return b.root();
}

// Both vehicles share one engine clip and differ in pitch, 0.55 for the tank and 1.9 for the
// drone. The source loops but does not start by itself, so a parked vehicle is silent until
// something plays it.
GameObject* EngineHum(GameObject& vehicle, float pitch, float volume) {
  auto* hum = vehicle.AddComponent<AudioSource>();
  hum->clip = SoundKit::Get().engine;
  hum->loop = true;
  hum->playOnAwake = false;
  hum->pitch = pitch;
  hum->volume = volume;
  hum->spatialBlend = 1;
  return &vehicle;
}

VehicleBoarding::Vehicle BuildTank(Scene& scene, Vector3 at, float yaw) {
  GameObject* tank = TankModel(scene, at, yaw);
  tank->AddComponent<Rigidbody>()->SetMass(kTankMass);
  auto* box = tank->AddComponent<BoxCollider>();
  // The box covers heights from 0.65 to 1.85 (1.25 plus or minus 0.6), so it begins above the
  // bottom of the tracks and wheels.
  box->SetCenter({0, 1.25f, 0});
  box->SetSize({3.4f, 1.2f, 6.8f});
  auto* drive = tank->AddComponent<TankController>();
  drive->canControl = false;
  // Degrees of turret per unit of "Mouse X" (a tenth of a pixel): a swipe across the screen
  // swings it about a half turn.
  drive->turretSensitivity = 1.5f;
  drive->turretSpeed = 70;
  auto* glue = tank->AddComponent<Tank>();
  glue->SetEnabled(false);  // on while the player is aboard
  EngineHum(*tank, 0.55f, 0.7f);
  tank->AddComponent<MiniMapItem>()->kind = MiniMapItem::Kind::Vehicle;

  Transform* turret = tank->transform()->Find("Turret");
  VehicleBoarding::Vehicle vehicle;
  vehicle.label = "TANK";
  vehicle.body = tank;
  vehicle.gun = TankGun(scene, *turret);
  // Finds the source that EngineHum added to the body. The gun's own source is on the muzzle, a
  // child object, so it is not picked up here.
  vehicle.engine = tank->GetComponent<AudioSource>();
  vehicle.halfWidth = kHalfTankWidth;
  // The camera rides behind the turret, so it looks where the gun points.
  GameObject* rig = GamePlayCamera(scene, "TankCamera", nullptr);
  auto* follow = rig->AddComponent<FollowCamera>();
  follow->target = turret;
  follow->distance = 11;
  follow->height = 5;
  follow->offset = {0, 1.5f, 0};
  follow->lookPitchSensitivity = kGamePlayLookSensitivity;  // the turret takes "Mouse X"
  // The rig stays off so that this camera does not compete with the player's until the vehicle is
  // in use.
  rig->SetActive(false);
  vehicle.camera = rig;
  return vehicle;
}

// ---- The drone -----------------------------------------------------------------------------

GameObject* DroneModel(Scene& scene, Vector3 at) {
  ModelBuilder b(scene, "Drone", {.position = at});
  const auto shell = KitPalette::Solid("Drone Shell", Color(0.85f, 0.87f, 0.9f, 1));
  const auto frame = KitPalette::Solid("Drone Frame", Color(0.15f, 0.16f, 0.2f, 1));
  const auto blade = KitPalette::Solid("Drone Blade", Color(0.3f, 0.3f, 0.34f, 1));
  b.Part("Body", P::Cube, shell, {0, 0.35f, 0}, {1.1f, 0.35f, 1.3f});
  b.Part("Camera Pod", P::Sphere, frame, {0, 0.15f, 0.55f}, {0.35f, 0.35f, 0.35f});
  b.Part("Lamp", P::Sphere, KitPalette::Get(KitPalette::kEngineGlow), {0, 0.55f, -0.55f}, {0.15f, 0.15f, 0.15f});
  int n = 0;
  for (float x : {-1.0f, 1.0f}) {
    for (float z : {-1.0f, 1.0f}) {
      const Vector3 tip{x * 1.0f, 0.45f, z * 1.0f};
      // An arm is centred halfway between the middle and its motor and turned along the diagonal.
      // For the tip at (1, 0.45, 1) the centre is (0.5, 0.425, 0.5) and the yaw 45; the length of
      // 1.45 just covers the diagonal of about 1.41. Where x and z differ in sign the yaw is -45.
      b.Part("Arm", P::Cube, frame, tip * 0.5f + Vector3(0, 0.2f, 0), {0.12f, 0.08f, 1.45f},
             {0, x * z > 0 ? 45.0f : -45.0f, 0});
      b.Part("Motor", P::Cylinder, frame, tip, {0.22f, 0.1f, 0.22f});
      // Each rotor is a group with its pivot at the hub and two crossed blades centred on it, so
      // turning the group spins both blades in place.
      GameObject* rotor = b.Group("Rotor " + std::to_string(++n), tip + Vector3(0, 0.12f, 0));
      b.Part("Blade", P::Cube, blade, {}, {1.2f, 0.02f, 0.12f}, {}, rotor->transform());
      b.Part("Blade Cross", P::Cube, blade, {}, {0.12f, 0.02f, 1.2f}, {}, rotor->transform());
    }
  }
  for (float x : {-0.4f, 0.4f}) b.Part("Skid", P::Cube, frame, {x, 0.05f, 0}, {0.06f, 0.06f, 1.2f});
  GameObject* sparks = b.Group("Sparks", {0, 0.3f, 0});
  EffectKit::Burst(*sparks, {.color = Color(1.0f, 0.8f, 0.3f, 1), .count = 24, .speed = 5, .size = 0.18f,
                             .lifetime = 0.4f, .radius = 0.5f, .gravity = 1});
  return b.root();
}

// Follows the same steps as BuildTank, but leaves the vehicle's gun unset, since the drone carries
// no weapon.
VehicleBoarding::Vehicle BuildDrone(Scene& scene, Vector3 at) {
  GameObject* drone = DroneModel(scene, at);
  drone->AddComponent<Rigidbody>()->SetMass(kDroneMass);
  auto* box = drone->AddComponent<BoxCollider>();
  box->SetCenter({0, 0.35f, 0});
  box->SetSize({2.4f, 0.6f, 2.4f});
  drone->AddComponent<DroneController>()->canControl = false;
  EngineHum(*drone, 1.9f, 0.45f);
  drone->AddComponent<MiniMapItem>()->kind = MiniMapItem::Kind::Vehicle;

  VehicleBoarding::Vehicle vehicle;
  vehicle.label = "DRONE";
  vehicle.body = drone;
  vehicle.engine = drone->GetComponent<AudioSource>();
  vehicle.halfWidth = kHalfDroneWidth;
  GameObject* rig = GamePlayCamera(scene, "DroneCamera", nullptr);
  auto* follow = rig->AddComponent<FollowCamera>();
  follow->target = drone->transform();
  follow->distance = 7;
  follow->height = 3;
  follow->offset = {0, 0.3f, 0};
  // Both axes are set here, unlike on the tank's camera, because the drone has no turret to take
  // the sideways look.
  follow->lookYawSensitivity = follow->lookPitchSensitivity = kGamePlayLookSensitivity;
  rig->SetActive(false);
  vehicle.camera = rig;
  return vehicle;
}

// ---- On screen -----------------------------------------------------------------------------

// A vehicle's controls: they stand in for the form's (CarCanvas) while the player is aboard.
GameObject* ControlsPanel(Transform* hud, const std::string& name, const std::string& help) {
  RectTransform* panel = UiBuilder::CreateGroup(hud, name, L::Fill());
  panel->gameObject()->AddComponent<CarCanvas>();
  Text* line = UiBuilder::CreateText(panel->transform(), "Help", L::At(L::Bottom, {0, 40}, {1500, 50}), help, 28);
  // The help line is 1500 wide and must not catch touches meant for the stick and buttons on the
  // same panel.
  line->raycastTarget = false;
  panel->gameObject()->SetActive(false);
  return panel->gameObject();
}

// The stick and buttons are tied to named inputs such as Horizontal, Fire and Brake, so those
// names must exist in the input setup.
GameObject* TankControls(Transform* hud) {
  GameObject* panel = ControlsPanel(hud, "TankControls",
                                    "W/S drive   A/D turn   hold the right mouse button or the right stick: turret");
  HudTouchStick(panel->transform(), "Horizontal", "Vertical");
  HudHoldButton(panel->transform(), "Fire", "FIRE\nCtrl", "Fire", {-170, 170});
  HudHoldButton(panel->transform(), "Brake", "BRAKE\nSpace", "Brake", {-380, 130});
  return panel;
}

GameObject* DroneControls(Transform* hud) {
  GameObject* panel = ControlsPanel(hud, "DroneControls", "W/S fly forward and back   A/D turn");
  HudTouchStick(panel->transform(), "Horizontal", "Vertical");
  // Climbing and sinking use the Jump and Sprint inputs, so the drone needs no inputs of its own.
  HudHoldButton(panel->transform(), "Climb", "CLIMB\nSpace", "Jump", {-170, 170});
  HudHoldButton(panel->transform(), "Sink", "SINK\nShift", "Sprint", {-380, 130});
  return panel;
}

Button* Prompt(Transform* hud, VehicleBoarding& boarding) {
  Button* button = UiBuilder::CreateButton(hud, "Board Prompt", L::At(L::Top, {0, -250}, {600, 80}), "",
                                           kPromptColor);
  button->AddMethodListener(&boarding, "Use");
  auto* key = button->gameObject()->AddComponent<KeyButton>();
  key->key = KeyCode::B;
  key->padKey = KeyOf(PadButton::Back);
  // The button is created with an empty label, and its text object is handed to the boarding
  // component to fill in. The search includes inactive children, and the next line relies on it
  // finding one.
  boarding.promptText = button->GetComponentInChildren<Text>(true);
  boarding.promptText->fontSize = 38;
  button->gameObject()->SetActive(false);
  return button;
}

}  // namespace

VehicleSpots GamePlayVehicleSpots(const CityMap& city) {
  const CityLayout& layout = city.layout;
  // The open plaza nearest the middle; its corner nearest the middle is where they stand.
  Vector3 plaza = layout.BlockCentre(layout.blocksX / 2 - 1, layout.blocksZ / 2 - 1);
  float best = std::numeric_limits<float>::max();
  for (int j = 0; j < layout.blocksZ; ++j) {
    for (int i = 0; i < layout.blocksX; ++i) {
      // City.Kind is asked only when there is one block entry for each cell. The break leaves just
      // the inner loop, but the test fails again in every row, so the fallback above stands.
      if (city.blocks.size() != static_cast<std::size_t>(layout.blocksX * layout.blocksZ)) break;
      const Vector3 c = layout.BlockCentre(i, j);
      // Squared distances from the origin are enough for comparing. With >=, the first of two
      // equally near plazas is kept, so the same city gives the same spots each time.
      if (city.Kind(i, j) != BlockKind::Plaza || c.SqrMagnitude() >= best) continue;
      best = c.SqrMagnitude();
      plaza = c;
    }
  }
  // The signs point from the plaza's centre back toward the origin on each axis. A plaza at (40,
  // -40) gives sx = -1 and sz = 1, which puts the tank at (29, -34) with yaw 0, looking along +z,
  // and the drone at (36, -28).
  const float sx = plaza.x > 0 ? -1.0f : 1.0f;
  const float sz = plaza.z > 0 ? -1.0f : 1.0f;
  // The tank faces out of the plaza toward the crossing; the drone waits beside it.
  return {plaza.x + sx * 11, plaza.z + sz * 6, sz > 0 ? 0.0f : 180.0f, plaza.x + sx * 4, plaza.z + sz * 12};
}

VehicleBoarding* BuildGamePlayVehicles(Scene& scene, const CityMap& city) {
  const VehicleSpots spots = GamePlayVehicleSpots(city);
  GameObject* holder = scene.CreateGameObject("Vehicles");
  auto* boarding = holder->AddComponent<VehicleBoarding>();
  boarding->groundMask = kWalkable;
  auto* sound = holder->AddComponent<AudioSource>();
  sound->playOnAwake = false;
  boarding->source = sound;
  boarding->boardSound = SoundKit::Get().transformSweep;

  Canvas* canvas = UiBuilder::CreateCanvas(scene, "Vehicle HUD", -1);
  Transform* hud = canvas->transform();
  VehicleBoarding::Vehicle tank = BuildTank(scene, {spots.tankX, kPlazaFloor, spots.tankZ}, spots.tankYaw);
  tank.controls = TankControls(hud);
  // The drone starts 0.6 above the plaza floor, at y 0.75, while the tank is placed at floor
  // height, 0.15.
  VehicleBoarding::Vehicle drone = BuildDrone(scene, {spots.droneX, kPlazaFloor + 0.6f, spots.droneZ});
  drone.controls = DroneControls(hud);
  // The list is built from the local vehicle values, so their controls have to be set before this
  // line; a later change to tank or drone would not reach the boarding component.
  boarding->vehicles = {tank, drone};
  boarding->prompt = Prompt(hud, *boarding);
  return boarding;
}

}  // namespace iron
