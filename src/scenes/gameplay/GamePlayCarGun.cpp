/*
 * Arms the player's car: a barrel and muzzle are fixed to it, the gun component on the mount gets
 * one round template to fire, and a button goes on the car's control panel. The templates are
 * chained, since the round holds the impact it leaves and so the impact has to exist first. The
 * gun and its rounds share one target mask and one damage figure. Without a car nothing is built;
 * without a panel the gun is still mounted and just the button is left out.
 */
#include "scenes/gameplay/GamePlayCarGun.h"

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/packages/AutoDestroy.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "platform/services/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiBuilder.h"
#include "player/Handler.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/SoundKit.h"
#include "weapons/GunProjectile.h"
#include "weapons/ProjectileGun.h"
#include "weapons/VirtualButton.h"

namespace iron {

namespace {

// A layer index, not a mask. Bit 14 is not set in kRoundMask, so rounds do not count each other as
// targets.
constexpr int kProjectilesLayer = 14;
// What a round wrecks or hurts: enemies, props, traffic and ships.
constexpr int kRoundMask = (1 << 9) | (1 << 11) | (1 << 12) | (1 << 13);
constexpr Color kTracer{1.0f, 0.85f, 0.3f, 1};
constexpr Color kGunButton{0.9f, 0.25f, 0.2f, 0.85f};

// Gives a single puff: the steady rate is zero and the whole count leaves in one burst at time 0,
// so the last spark is gone after 0.35 s. Starting on awake is left at its default, which the
// muzzle flash has to override.
ParticleSystem* Sparks(GameObject* object, Color color, int count, float speed, float size) {
  auto* sparks = object->AddComponent<ParticleSystem>();
  sparks->main.duration = 0.2f;
  sparks->main.loop = false;
  sparks->main.startLifetime = 0.35f;
  sparks->main.startSpeed = speed;
  sparks->main.startSize = size;
  sparks->main.startColor = color;
  sparks->emission.rateOverTime = 0;
  sparks->emission.bursts = {{0, count}};
  sparks->shape.radius = 0.2f;
  sparks->colorOverLifetime.enabled = true;
  sparks->sizeOverLifetime.enabled = true;
  return sparks;
}

GameObject* ImpactTemplate(Scene& scene) {
  GameObject* impact = scene.CreateTemplate("Gun Impact");
  Sparks(impact, Color(1.0f, 0.7f, 0.25f, 1), 30, 7, 0.35f);
  // Three seconds comfortably outlasts the 0.35 s sparks, so the impact is not removed while they
  // still show.
  impact->AddComponent<AutoDestroy>()->delay = 3;
  return impact;
}

// A glowing slug with a fading trail behind it.
GameObject* RoundTemplate(Scene& scene, GameObject* impact) {
  GameObject* round = scene.CreateTemplate("Gun Round");
  round->SetLayer(kProjectilesLayer);
  GameObject* slug = scene.CreateGameObject("Slug", round->transform());
  // The long side lies along z, the round's forward axis, so the slug reads as a streak in flight.
  slug->transform()->SetLocalScale({0.12f, 0.12f, 1.6f});
  slug->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(PrimitiveType::Cube));
  slug->AddComponent<MeshRenderer>()->SetSharedMaterial(KitPalette::Solid("Gun Tracer", kTracer));
  GameObject* trail = scene.CreateGameObject("Trail", round->transform());
  auto* smoke = trail->AddComponent<ParticleSystem>();
  smoke->main.startLifetime = 0.3f;
  smoke->main.startSpeed = 0;
  smoke->main.startSize = 0.3f;
  smoke->main.startColor = kTracer;
  // Particles have no speed of their own, so the trail exists because they stay where they were
  // born in world space. In local space they would ride along with the round.
  smoke->main.simulationSpace = ParticleSystem::SimulationSpace::World;
  // At 120 a second and 0.3 s of life, about 36 particles are alive at once.
  smoke->emission.rateOverTime = 120;
  smoke->shape.radius = 0.05f;
  smoke->colorOverLifetime.enabled = true;
  smoke->sizeOverLifetime.enabled = true;
  auto* projectile = round->AddComponent<GunProjectile>();
  projectile->_Mask = kRoundMask;
  projectile->impactParticle = impact;
  projectile->projectileParticle = trail;
  projectile->colliderRadius = 0.3f;
  projectile->lifetime = 3;
  return round;
}

// Distances run along the mount's z axis: the barrel is 1 long and centred at 0.5, so it ends at
// 1.0, and the muzzle at 1.1 sits just clear of it. The gun is returned without projectiles, which
// the caller must add.
ProjectileGun* Mount(Scene& scene, GameObject& car) {
  GameObject* mount = scene.CreateGameObject("Gun Mount", car.transform());
  mount->transform()->SetLocalPosition({0, 1.3f, 0.6f});
  GameObject* barrel = scene.CreateGameObject("Barrel", mount->transform());
  barrel->transform()->SetLocalPosition({0, 0, 0.5f});
  barrel->transform()->SetLocalScale({0.18f, 0.18f, 1.0f});
  barrel->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Shared(PrimitiveType::Cube));
  barrel->AddComponent<MeshRenderer>()->SetSharedMaterial(
      KitPalette::Solid("Gun Barrel", Color(0.15f, 0.15f, 0.18f, 1)));
  GameObject* muzzle = scene.CreateGameObject("Muzzle", mount->transform());
  muzzle->transform()->SetLocalPosition({0, 0, 1.1f});
  ParticleSystem* flash = Sparks(muzzle, Color(1.0f, 0.9f, 0.5f, 1), 14, 4, 0.5f);
  flash->main.playOnAwake = false;

  auto* gun = mount->AddComponent<ProjectileGun>();
  gun->muzzles = {muzzle->transform()};
  gun->rate = 8;
  // The damage comes from the projectile's own constant so the two agree; the cast drops any
  // fraction.
  gun->damage = static_cast<int>(GunProjectile::kDamage);
  gun->targetMask = kRoundMask;
  gun->muzzleFlash = flash;
  auto* source = mount->AddComponent<AudioSource>();
  source->playOnAwake = false;
  gun->audioSource = source;
  gun->fireSound = SoundKit::Get().shot;
  return gun;
}

// Must run once the panel exists. The button answers to touch, the G key and the pad's right
// trigger under the one input name.
void GunButton(Handler& h) {
  GameObject* panel = h.RccControls.get();
  if (panel == nullptr) {
    Debug::LogError("Car gun: the car's control panel is missing, no GUN button");
    return;
  }
  Button* button = UiBuilder::CreateButton(
      panel->transform(), "Gun", UiLayout::At(UiLayout::BottomRight, {-380, 130}, {170, 170}),
      "GUN\nG", kGunButton);
  auto* fire = button->gameObject()->AddComponent<VirtualButton>();
  fire->inputName = "Gun";
  fire->key = KeyCode::G;
  fire->padKey = KeyOf(PadButton::RightTrigger);
}

}  // namespace

void BuildCarGun(Scene& scene, Handler& handler) {
  GameObject* car = handler.Car_Player.get();
  if (car == nullptr) {
    Debug::LogError("Car gun: there is no Car_Player to mount it on");
    return;
  }
  ProjectileGun* gun = Mount(scene, *car);
  gun->projectiles = {RoundTemplate(scene, ImpactTemplate(scene))};
  GunButton(handler);
}

}  // namespace iron
