#include "scenes/gameplay/GamePlayShips.h"

#include <memory>
#include <string>
#include <vector>

#include "enemies/FlyingAIPathfinding.h"
#include "enemies/SpaceShipHeath.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/math/Quaternion.h"
#include "platform/packages/Launcher.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/Projectile.h"
#include "platform/packages/WorldSpaceBar.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "player/EnemySpawner.h"
#include "player/Handler.h"
#include "scenes/city/CityLayout.h"
#include "scenes/gameplay/GamePlayEnemies.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/ModelKit.h"
#include "scenes/kit/ModelPoser.h"
#include "scenes/kit/SoundKit.h"

namespace iron {

namespace {

using P = PrimitiveType;

constexpr int kShipLayer = 13;
constexpr int kPlayerLayer = 10;
constexpr int kBuildingLayer = 15;
// A ship's pivot follows the player's feet; the hull rides this far above it, over the
// player's head, so a ship at the player's height hovers over the street instead of in it.
constexpr float kLift = 3.5f;
constexpr float kHealth = 300;
constexpr int kBoltDamage = 6;
constexpr float kBoltSpeed = 45;

Transform* Under(GameObject* parent) { return parent->transform(); }

GameObject* Child(Scene& scene, GameObject* parent, const std::string& name) {
  return parent->IsTemplate() ? scene.CreateTemplate(name, Under(parent))
                              : scene.CreateGameObject(name, Under(parent));
}

std::shared_ptr<const AnimatorController> FlyController() {
  static const auto controller = AnimatorController::Create(
      {.name = "Ship", .states = {{.name = "Fly", .length = 1, .loop = true}}});
  return controller;
}

// A glowing bolt that hurts the player where it strikes.
GameObject* BoltTemplate(Scene& scene) {
  ModelBuilder b(scene, "Ship Bolt", {.asTemplate = true});
  b.Part("Glow", P::Sphere, KitPalette::Solid("ShipBolt", Color(0.35f, 1, 0.45f, 1)), {},
         {0.35f, 0.35f, 1.1f});
  auto* bolt = b.root()->AddComponent<Projectile>();
  bolt->lifetime = 2.5f;
  bolt->radius = 0.25f;
  return b.root();
}

ParticleSystem* Glow(GameObject& at, Color color, float speed, float size, float rate) {
  auto* glow = at.AddComponent<ParticleSystem>();
  glow->main.startLifetime = 0.6f;
  glow->main.startSpeed = speed;
  glow->main.startSize = size;
  glow->main.startColor = color;
  glow->main.simulationSpace = ParticleSystem::SimulationSpace::World;
  glow->emission.rateOverTime = rate;
  glow->shape.radius = 0.4f;
  glow->shape.angle = 8;
  glow->colorOverLifetime.enabled = true;
  glow->sizeOverLifetime.enabled = true;
  return glow;
}

// What fighting ships and carriers share: the hull over its pivot, a kinematic body with a
// solid box and a wider trigger, the flight, the armour with its bar and the radar mark.
GameObject* Hull(Scene& scene, const std::string& name, const char* tag) {
  GameObject* root = scene.CreateTemplate(name);
  root->SetTag(tag);
  root->SetLayer(kShipLayer);
  GameObject* model = ModelKit::Ship(scene, {.position = {0, kLift, 0}, .parent = Under(root),
                                             .asTemplate = true});
  model->AddComponent<Animator>()->SetController(FlyController());
  model->AddComponent<ModelPoser>();
  auto* body = root->AddComponent<Rigidbody>();
  body->SetUseGravity(false);
  body->SetIsKinematic(true);
  auto* solid = root->AddComponent<BoxCollider>();
  solid->SetCenter({0, kLift, 0});
  solid->SetSize({6.4f, 1.2f, 4.8f});
  auto* near = root->AddComponent<SphereCollider>();
  near->SetCenter({0, kLift, 0});
  near->SetRadius(4.5f);
  near->SetIsTrigger(true);
  auto* flight = root->AddComponent<FlyingAIPathfinding>();
  flight->obstacleMask = 1 << kBuildingLayer;
  auto* armour = root->AddComponent<SpaceShipHeath>();
  armour->MaxHealth = armour->Currenthalth = kHealth;
  auto* bar = root->AddComponent<WorldSpaceBar>();
  bar->offset = {0, kLift + 1.8f, 0};
  bar->size = {110, 10};
  bar->maxDistance = 120;
  armour->bar = bar;
  root->AddComponent<MiniMapItem>()->kind = MiniMapItem::Kind::Ship;
  return root;
}

GameObject* FighterTemplate(Scene& scene) {
  GameObject* ship = Hull(scene, "Space Ship", "SpaceShip");
  GameObject* nose = Child(scene, ship, "Gun");
  nose->transform()->SetLocalPosition({0, kLift - 0.3f, 2.6f});
  auto* gun = nose->AddComponent<Launcher>();
  gun->projectile = BoltTemplate(scene);
  gun->speed = kBoltSpeed;
  gun->damage = kBoltDamage;
  gun->targetMask = 1 << kPlayerLayer;
  auto* sound = ship->AddComponent<AudioSource>();
  sound->playOnAwake = false;
  sound->spatialBlend = 0.8f;
  sound->maxDistance = 120;
  gun->audioSource = sound;
  gun->fireSound = SoundKit::Get().shot;
  return ship;
}

// A carrier circles its spawn point; its drop bay glows green while a robot goes down and
// burns orange the rest of the time.
GameObject* CarrierTemplate(Scene& scene, GameObject* enemy) {
  GameObject* ship = Hull(scene, "Spawner Ship", "AirItem");
  ship->GetComponent<FlyingAIPathfinding>()->enemySpawner = true;
  ModelBuilder bay(scene, "Drop Bay", {.position = {0, kLift - 0.55f, 0}, .parent = Under(ship),
                                       .asTemplate = true});
  // The spawner sits on the hatch: its renderer tells when the carrier is on screen.
  GameObject* hatch = bay.Part("Hatch", P::Cylinder,
                               KitPalette::Solid("DropBay", Color(0.2f, 0.22f, 0.26f, 1)), {},
                               {1.4f, 0.25f, 1.4f});
  GameObject* drop = bay.Group("Drop Beam", {0, -0.5f, 0}, {90, 0, 0});
  Glow(*drop, Color(0.3f, 1, 0.5f, 0.9f), 9, 0.8f, 60);
  GameObject* fire = bay.Group("Bay Fire", {0, -0.3f, 0}, {90, 0, 0});
  Glow(*fire, Color(1, 0.5f, 0.15f, 0.9f), 2, 0.5f, 25);
  auto* spawner = hatch->AddComponent<EnemySpawner>();
  spawner->distance = 60;
  spawner->time = 6;
  spawner->enemy = enemy;
  spawner->spawningParticle = drop;
  spawner->fire = fire;
  return ship;
}

// The robot a carrier lets down: one of the scene's ground enemies, in the rust livery.
GameObject* DroppedEnemy(Scene& scene) {
  EnemyDesign design;
  design.look.livery = EnemyKit::Livery::Rust;
  design.health = 60;
  return BuildEnemy(scene, design, {.asTemplate = true}, EnemyAssets::Build(scene));
}

// Points over the crossings of the middle of the city, where levels start.
std::vector<Ref<GameObject>> SkyPoints(Scene& scene, GameObject* holder, float low, float high) {
  const CityLayout city;
  std::vector<Ref<GameObject>> points;
  const int margin = 2;
  for (int i = margin; i <= city.blocksX - margin; ++i) {
    for (int j = margin; j <= city.blocksZ - margin; ++j) {
      const float step = static_cast<float>((i + j) % 4) / 3.0f;
      GameObject* point = scene.CreateGameObject("Sky Point", Under(holder));
      point->transform()->SetPosition(city.Crossing(i, j) + Vector3(0, low + (high - low) * step, 0));
      // Facing the middle, so a ship comes in over the streets rather than out of the city.
      const Vector3 in = -city.Crossing(i, j);
      if (in.SqrMagnitude() > 1) point->transform()->SetRotation(Quaternion::LookRotation(in));
      points.push_back(point);
    }
  }
  return points;
}

}  // namespace

void BuildGamePlayShips(Scene& scene, Handler& handler) {
  GameObject* holder = scene.CreateGameObject("Ship Spawn Points");
  // Carriers stay low enough for their 30 m drop ray to reach the street.
  const std::vector<Ref<GameObject>> carrierPoints = SkyPoints(scene, holder, 25, 28);
  handler.SpawnerPoints_Robots = carrierPoints;
  handler.SpawnerPoints_RCC = carrierPoints;
  handler.SpawnerPoints_Space = SkyPoints(scene, holder, 25, 40);
  handler.SpaceShip = FighterTemplate(scene);
  handler.SpawnerShip = CarrierTemplate(scene, DroppedEnemy(scene));
}

}  // namespace iron
