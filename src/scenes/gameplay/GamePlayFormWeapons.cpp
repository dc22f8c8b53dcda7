/*
 * Arms the player's robot and car by adding weapon objects under their transforms and fire buttons
 * to their control panels, all taken from the Handler. BuildFormWeapons does the shotgun first and
 * the car second, and each half logs an error and stops when its form or panel is missing. A
 * launcher gets a projectile template, muzzles, masks and sound. Its button reaches it through an
 * input name, and the button's dial through a direct pointer.
 */
#include "scenes/gameplay/GamePlayFormWeapons.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/services/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuilder.h"
#include "player/Handler.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/CoolDownDial.h"
#include "scenes/kit/EffectKit.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/SoundKit.h"
#include "weapons/GunProjectile.h"
#include "weapons/LaserBeam.h"
#include "weapons/PlayerLauncher.h"
#include "weapons/ProjectileGun.h"
#include "weapons/RocketProjectile.h"
#include "weapons/VirtualButton.h"

namespace iron {

namespace {

using L = UiLayout;
using P = PrimitiveType;

// What the player's weapons stop on: everything solid but the player itself and other shots.
constexpr int kShotStops = Physics::DefaultRaycastLayers & ~GameLayers::Mask(GameLayers::kPlayer) &
                           ~GameLayers::Mask(GameLayers::kProjectiles);
// Layers a shot is meant to affect, as opposed to kShotStops, which is what ends its flight.
// Scenery can therefore stop a pellet without being a target.
constexpr int kRoundMask = GameLayers::Mask(GameLayers::kEnemy) | GameLayers::Mask(GameLayers::kProps) |
                           GameLayers::Mask(GameLayers::kTraffic) | GameLayers::Mask(GameLayers::kShips);
constexpr Color kWeaponColor{0.9f, 0.25f, 0.2f, 0.85f};
constexpr Color kGunMetal{0.15f, 0.15f, 0.18f, 1};
constexpr int kPellets = 7;
// With seven pellets the yaws run from -12 to +12 degrees.
constexpr float kPelletSpread = 4;  // degrees between two pellets

const EffectLook kPelletHit{.color = Color(1.0f, 0.8f, 0.35f, 1), .count = 14, .speed = 5,
                            .size = 0.25f, .lifetime = 0.3f, .radius = 0.1f};
// Shared by the shotgun and the rocket pod, so a change here shows on both.
const EffectLook kMuzzle{.color = Color(1.0f, 0.9f, 0.5f, 1), .count = 24, .speed = 6,
                         .size = 0.45f, .lifetime = 0.2f, .radius = 0.15f};
const EffectLook kRocketSmoke{.color = Color(0.8f, 0.8f, 0.8f, 1), .count = 80, .speed = 0.4f,
                              .size = 0.6f, .lifetime = 0.7f, .radius = 0.1f};
// The 0.9 lifetime stays well inside the 2.5 the rocket gives its impact object, so the particles
// can fade before it goes.
const EffectLook kRocketBlast{.color = Color(1.0f, 0.5f, 0.12f, 1), .count = 110, .speed = 13,
                              .size = 1.4f, .lifetime = 0.9f, .radius = 1.0f};
const EffectLook kLaserHit{.color = Color(1.0f, 0.95f, 0.9f, 1), .count = 40, .speed = 2.5f,
                           .size = 0.5f, .lifetime = 0.25f, .radius = 0.2f};

// Makes one visible part: a shared primitive mesh, placed and scaled relative to its parent. No
// collider is added, so the parts are looks only. Cylinders stand along y, which is why barrels
// and rocket bodies pass {90, 0, 0} to lie along z, the firing direction.
GameObject* Block(Scene& scene, const std::string& name, Transform* parent, P shape, Vector3 at,
                  Vector3 size, std::shared_ptr<Material> look, Vector3 euler = {}) {
  GameObject* part = scene.CreateGameObject(name, parent);
  part->transform()->SetLocalPosition(at);
  part->transform()->SetLocalRotation(Quaternion::Euler(euler));
  part->transform()->SetLocalScale(size);
  part->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(shape));
  part->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(look));
  return part;
}

// Stays silent when the weapon appears; the launcher that receives it also receives the clip to
// play as fireSound.
AudioSource* ShotSource(GameObject& on) {
  auto* source = on.AddComponent<AudioSource>();
  source->playOnAwake = false;
  return source;
}

// A burst template that carries its own sound. Unlike ShotSource it plays on awake, so a copy
// sounds as soon as it comes to life, and the full spatial blend places the sound where the copy
// is.
GameObject* SoundingBurst(Scene& scene, const std::string& name, const EffectLook& look,
                          std::shared_ptr<AudioClip> clip) {
  GameObject* burst = EffectKit::BurstTemplate(scene, name, look, 2.5f);
  auto* source = burst->AddComponent<AudioSource>();
  source->clip = std::move(clip);
  source->spatialBlend = 1;
  source->playOnAwake = true;
  return burst;
}

// A weapon button on a form's panel: held through VirtualInput under `input`, with its keys,
// and a dial showing how long until `reloads` fires again.
VirtualButton* WeaponButton(GameObject* panel, const std::string& label, const std::string& input,
                            const L& layout, KeyCode key, PadButton pad, Launcher* reloads) {
  // The label serves as both object name and caption, line break included.
  Button* button = UiBuilder::CreateButton(panel->transform(), label, layout, label, kWeaponColor);
  GameObject* face = button->gameObject();
  auto* fire = face->AddComponent<VirtualButton>();
  // This string is the link between button and weapon input, so it has to match the name the input
  // is read by, odd spellings such as "Shootgun" included.
  fire->inputName = input;
  fire->key = key;
  fire->padKey = KeyOf(pad);
  // The laser passes null here and so gets no dial.
  if (reloads != nullptr) CoolDownDial::Attach(*face, face->transform())->launcher = reloads;
  return fire;
}

// ---- The robot's shoulder shotgun ----------------------------------------------------------

GameObject* PelletTemplate(Scene& scene) {
  GameObject* pellet = scene.CreateTemplate("Shotgun Pellet");
  // kShotStops leaves this layer out, so the seven pellets, which start from one point, do not
  // stop on each other.
  pellet->SetLayer(GameLayers::kProjectiles);
  // Stretched to 1.1 along z, so a fast pellet reads as a streak along its flight.
  Block(scene, "Shot", pellet->transform(), P::Sphere, {}, {0.14f, 0.14f, 1.1f},
        KitPalette::Solid("Pellet", Color(1.0f, 0.85f, 0.4f, 1)));
  auto* round = pellet->AddComponent<GunProjectile>();
  round->_Mask = kRoundMask;
  round->hitMask = kShotStops;
  round->colliderRadius = 0.12f;
  // At the gun's speed of 160 this gives a reach of about 160 units.
  round->lifetime = 1;
  round->impactParticle = EffectKit::BurstTemplate(scene, "Pellet Hit", kPelletHit, 1.5f);
  return pellet;
}

// Checks robot and panel before creating anything, so a missing one leaves no gun without a button
// and no button without a gun.
void BuildShotgun(Scene& scene, Handler& h) {
  GameObject* robot = h.Robot_Player.get();
  GameObject* panel = h.RobotControls.get();
  if (robot == nullptr || panel == nullptr) {
    Debug::LogError("Form weapons: the robot or its control panel is missing, no shotgun");
    return;
  }
  // Parented to the robot, so the gun moves and turns with it; the position is in the robot's own
  // space.
  GameObject* mount = scene.CreateGameObject("Shotgun", robot->transform());
  mount->SetTag("Shotgun");
  mount->transform()->SetLocalPosition({0.42f, 1.85f, 0.05f});
  const auto metal = KitPalette::Solid("Shotgun Metal", kGunMetal);
  Block(scene, "Breech", mount->transform(), P::Cube, {0, 0, 0}, {0.26f, 0.24f, 0.4f}, metal);
  Block(scene, "Barrel L", mount->transform(), P::Cylinder, {-0.06f, 0, 0.45f}, {0.1f, 0.3f, 0.1f}, metal, {90, 0, 0});
  Block(scene, "Barrel R", mount->transform(), P::Cylinder, {0.06f, 0, 0.45f}, {0.1f, 0.3f, 0.1f}, metal, {90, 0, 0});
  GameObject* muzzle = scene.CreateGameObject("Shotgun Muzzle", mount->transform());
  muzzle->transform()->SetLocalPosition({0, 0, 0.8f});
  ParticleSystem* flash = EffectKit::Burst(*muzzle, kMuzzle);

  auto* gun = mount->AddComponent<ProjectileGun>();
  gun->projectiles = {PelletTemplate(scene)};
  // Slow enough to see the fan fly.
  gun->speed = 160;
  gun->rate = 1.25f;
  // Goes with the list of muzzles filled in below: the fan needs a pellet from each of them in one
  // shot.
  gun->volley = true;
  // The cast drops any fraction kDamage might have.
  gun->damage = static_cast<int>(GunProjectile::kDamage);
  gun->targetMask = kRoundMask;
  // The same mask as the pellet's hitMask, so aiming and flight agree on what is solid.
  gun->aimMask = kShotStops;
  gun->muzzleFlash = flash;
  gun->audioSource = ShotSource(*mount);
  gun->fireSound = SoundKit::Get().shot;
  // A fan of pellets across the aim.
  for (int i = 0; i < kPellets; ++i) {
    // The spouts share the muzzle's position and differ only in rotation, so the pellets leave
    // together and part with distance. An outer one at 12 degrees is about 2.1 units off the
    // centre line after 10 units.
    GameObject* spout = scene.CreateGameObject("Pellet " + std::to_string(i + 1), muzzle->transform());
    // Centres the fan on the aim: i = 0 gives (0 - 3) * 4 = -12, i = 3 gives 0 and i = 6 gives
    // +12. Dividing by 2.0f keeps the fan centred for an even count too; six pellets would run
    // from -10 to +10.
    const float yaw = (static_cast<float>(i) - (kPellets - 1) / 2.0f) * kPelletSpread;
    // Neighbours alternate by about 1.33 degrees up and down, so the pellets make a zigzag rather
    // than a flat line.
    const float pitch = (i % 2 == 0 ? -1.0f : 1.0f) * kPelletSpread / 3;
    spout->transform()->SetLocalRotation(Quaternion::Euler(pitch, yaw, 0));
    gun->muzzles.push_back(spout->transform());
  }
  // Beside the robot's attack buttons, laid out by their centres as they are.
  const L beside{L::BottomRight, L::BottomRight, L::Center, {-800, 330}, {190, 170}};
  WeaponButton(panel, "SHOTGUN\nQ", "Shootgun", beside, KeyCode::Q, PadButton::LeftStick, gun);
}

// ---- The car's rocket pod ------------------------------------------------------------------

GameObject* RocketTemplate(Scene& scene) {
  // Builds the rocket pointing along +z, with the nose at 0.5 and the exhaust at -0.5. The blast
  // is a separate template, since it has to outlast the rocket that sets it off.
  GameObject* rocket = scene.CreateTemplate("Rocket");
  rocket->SetLayer(GameLayers::kProjectiles);
  Block(scene, "Body", rocket->transform(), P::Cylinder, {}, {0.22f, 0.45f, 0.22f},
        KitPalette::Solid("Rocket Body", Color(0.85f, 0.85f, 0.8f, 1)), {90, 0, 0});
  Block(scene, "Nose", rocket->transform(), P::Cone, {0, 0, 0.5f}, {0.22f, 0.25f, 0.22f},
        KitPalette::Solid("Rocket Nose", Color(0.9f, 0.2f, 0.15f, 1)), {90, 0, 0});
  GameObject* exhaust = scene.CreateGameObject("Exhaust Trail", rocket->transform());
  exhaust->transform()->SetLocalPosition({0, 0, -0.5f});
  ParticleSystem* smoke = EffectKit::Glow(*exhaust, kRocketSmoke);
  // Smoke in world space stays where it was emitted; in local space it would be carried along with
  // the rocket. At a speed of 70 and a lifetime of 0.7 the trail is about 49 units long.
  smoke->main.simulationSpace = ParticleSystem::SimulationSpace::World;
  auto* flight = rocket->AddComponent<RocketProjectile>();
  flight->hitMask = kShotStops;
  flight->radius = 0.25f;
  // At the launcher's speed of 70 this allows about 280 units of flight.
  flight->lifetime = 4;
  flight->impact = SoundingBurst(scene, "Rocket Blast", kRocketBlast, SoundKit::Get().explosion);
  flight->impactLifetime = 2.5f;
  return rocket;
}

// Returns the launcher because the rocket button's dial needs it.
PlayerLauncher* BuildRocketPod(Scene& scene, GameObject& car) {
  GameObject* pod = scene.CreateGameObject("Rocket Pod", car.transform());
  pod->SetTag("Rocket");
  pod->transform()->SetLocalPosition({-0.55f, 1.35f, 0.2f});
  Block(scene, "Pod", pod->transform(), P::Cube, {0, 0, 0.1f}, {0.4f, 0.35f, 0.9f},
        KitPalette::Solid("Rocket Pod", Color(0.3f, 0.33f, 0.3f, 1)));
  GameObject* muzzle = scene.CreateGameObject("Rocket Muzzle", pod->transform());
  // The pod's box ends at 0.1 + 0.45 = 0.55, so rockets appear a little in front of it.
  muzzle->transform()->SetLocalPosition({0, 0, 0.8f});
  auto* launcher = pod->AddComponent<PlayerLauncher>();
  launcher->projectile = RocketTemplate(scene);
  launcher->muzzles = {muzzle->transform()};
  launcher->speed = 70;
  launcher->rate = 0.5f;
  // The blast hurts what it reaches; the strike itself adds nothing.
  launcher->targetMask = 0;
  launcher->aimMask = kShotStops;
  launcher->muzzleFlash = EffectKit::Burst(*muzzle, kMuzzle);
  launcher->audioSource = ShotSource(*pod);
  launcher->fireSound = SoundKit::Get().shot;
  return launcher;
}

// ---- The car's laser -----------------------------------------------------------------------

struct BeamStyle {
  const char* name;
  Color core;
  // Width at the start of the beam; the far end and the flares are scaled from it. Blue's 0.3
  // gives an end width of 0.21 and a flare size of 0.72.
  float width;
};

// Adds one entry to each of the laser's three lists, so one index picks the line, start and end of
// the same style. The lists must grow together, and the order of the calls sets the index: red 0,
// blue 1, green 2.
void AddBeamStyle(Scene& scene, LaserBeam& laser, const BeamStyle& style) {
  GameObject* line = scene.CreateTemplate(std::string("Laser Beam ") + style.name);
  auto* ribbon = line->AddComponent<LineRenderer>();
  ribbon->startWidth = style.width;
  ribbon->endWidth = style.width * 0.7f;
  ribbon->startColor = style.core;
  ribbon->endColor = style.core;
  ribbon->textureMode = LineRenderer::TextureMode::Tile;
  // White, so that the ribbon's own start and end colours show untinted.
  ribbon->SetSharedMaterial(KitPalette::Solid(std::string("Laser ") + style.name, Color::white()));
  const EffectLook flare{.color = style.core, .count = 60, .speed = 0.8f, .size = style.width * 2.4f,
                         .lifetime = 0.25f, .radius = 0.1f};
  GameObject* start = scene.CreateTemplate(std::string("Laser Start ") + style.name);
  EffectKit::Glow(*start, flare);
  GameObject* end = scene.CreateTemplate(std::string("Laser End ") + style.name);
  // The far end has two glows: a near-white one common to the styles and the flare in the beam's
  // colour.
  EffectKit::Glow(*end, kLaserHit);
  EffectKit::Glow(*end, flare);
  laser.beamLineRendererPrefab.emplace_back(line);
  laser.beamStartPrefab.emplace_back(start);
  laser.beamEndPrefab.emplace_back(end);
}

LaserBeam* BuildLaser(Scene& scene, GameObject& car) {
  GameObject* emitter = scene.CreateGameObject("Laser", car.transform());
  emitter->transform()->SetLocalPosition({0.55f, 1.3f, 0.9f});
  Block(scene, "Lens Housing", emitter->transform(), P::Cylinder, {0, 0, -0.2f}, {0.2f, 0.25f, 0.2f},
        KitPalette::Solid("Laser Housing", kGunMetal), {90, 0, 0});
  Block(scene, "Lens", emitter->transform(), P::Sphere, {0, 0, 0.05f}, {0.16f, 0.16f, 0.16f},
        KitPalette::Solid("Laser Lens", Color(1.0f, 0.3f, 0.3f, 1)));
  auto* laser = emitter->AddComponent<LaserBeam>();
  laser->hitMask = kShotStops;
  AddBeamStyle(scene, *laser, {"Red", Color(1.0f, 0.2f, 0.15f, 1), 0.22f});
  AddBeamStyle(scene, *laser, {"Blue", Color(0.3f, 0.75f, 1.0f, 1), 0.3f});
  AddBeamStyle(scene, *laser, {"Green", Color(0.35f, 1.0f, 0.4f, 1), 0.18f});
  // The source is silent at first and holds no clip; LaserBeam is given both the source and the
  // hum.
  auto* hum = emitter->AddComponent<AudioSource>();
  hum->playOnAwake = false;
  hum->volume = 0.5f;
  laser->humSource = hum;
  laser->hum = SoundKit::Get().laserHum;
  return laser;
}

// The pod is built before the buttons because the rocket button takes it for its dial. The laser
// needs no such pointer, as its button works through the input name "Laser" alone.
void BuildCarWeapons(Scene& scene, Handler& h) {
  GameObject* car = h.Car_Player.get();
  GameObject* panel = h.RccControls.get();
  if (car == nullptr || panel == nullptr) {
    Debug::LogError("Form weapons: the car or its control panel is missing, no laser or rockets");
    return;
  }
  BuildLaser(scene, *car);
  PlayerLauncher* pod = BuildRocketPod(scene, *car);
  WeaponButton(panel, "LASER\nH", "Laser", L::At(L::BottomRight, {-590, 130}, {170, 170}), KeyCode::H, PadButton::RightShoulder, nullptr);
  WeaponButton(panel, "ROCKET\nR", "Rocket", L::At(L::BottomRight, {-380, 330}, {170, 170}), KeyCode::R, PadButton::Y, pod);
}

}  // namespace

// The two halves do not depend on each other: if the robot is missing, the car still gets its
// weapons, and the reverse.
void BuildFormWeapons(Scene& scene, Handler& handler) {
  BuildShotgun(scene, handler);
  BuildCarWeapons(scene, handler);
}

}  // namespace iron
