#include "scenes/gameplay/GamePlayHazards.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/GameManager.h"
#include "level/GameController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PrimitiveMesh.h"
#include "scenes/GameLayers.h"
#include "scenes/city/CityLayout.h"
#include "scenes/gameplay/PickupSpin.h"
#include "scenes/gameplay/StormTrack.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/SoundKit.h"
#include "weapons/Tornado.h"
#include "weapons/TornadoFlyActivator.h"

namespace iron {

namespace {

constexpr int kPullMask = GameLayers::Mask(GameLayers::kEnemy) | GameLayers::Mask(GameLayers::kProps) |
                          GameLayers::Mask(GameLayers::kTraffic);
// Ground enemies are light enough to be flung up slowly, so the storm pays for them before
// they vanish into the clouds.
constexpr float kEnemyMass = 2;
constexpr float kFunnelRadius = 5;
// Pulls scale with mass: a 2 kg robot comes in at 2 m/s, a 20 kg crate at 20 m/s.
constexpr float kPullInSpeed = 1;

// Round the two blocks beside a level's start: from the next crossing down the street the
// player faces, back past the start, along the cross street and home again.
std::vector<Vector3> StormLoop(const CityLayout& city, const Transform* start) {
  const Vector3 at = start != nullptr ? start->Position() : Vector3::zero();
  const Vector3 facing = start != nullptr ? start->Forward() : Vector3::forward();
  const auto nearestLine = [](float v, float first, float pitch, int lines) {
    return std::clamp(static_cast<int>(std::lround((v - first) / pitch)), 0, lines);
  };
  const int i = nearestLine(at.x, city.StreetX(0), city.Pitch(), city.blocksX);
  const int j = nearestLine(at.z, city.StreetZ(0), city.Pitch(), city.blocksZ);
  const int ahead = std::clamp(j + (facing.z >= 0 ? 1 : -1), 0, city.blocksZ);
  const int beyond = std::clamp(2 * ahead - j, 0, city.blocksZ);
  const int side = i < city.blocksX ? i + 1 : i - 1;
  return {city.Crossing(i, ahead), city.Crossing(i, j), city.Crossing(side, j),
          city.Crossing(side, beyond), city.Crossing(i, beyond)};
}

// Where the level being played starts the player.
const Transform* LevelStart(const GameController& controller) {
  if (controller.Levels.empty()) return nullptr;
  const int level = std::clamp(GameManager::Instance().CurrentLevel, 1,
                               static_cast<int>(controller.Levels.size()));
  return controller.Levels[static_cast<std::size_t>(level - 1)].playerSpawnPoint.get();
}

// A stack of widening, turning rings of grey, thinner and lighter towards the top.
void Funnel(Scene& scene, Transform& storm) {
  constexpr int kRings = 9;
  for (int i = 0; i < kRings; ++i) {
    const float t = static_cast<float>(i) / (kRings - 1);
    GameObject* ring = scene.CreateGameObject("Funnel Ring", &storm);
    ring->transform()->SetLocalPosition({std::sin(t * 5.0f) * 0.8f, 1 + t * 26, 0});
    const float radius = 1.2f + t * t * 9;
    ring->AddComponent<MeshFilter>()->SetSharedMesh(PrimitiveMesh::Cylinder(radius, 3.4f, 20));
    const Color grey = Color::Lerp(Color::Hex(0x57524c, 0.9f), Color::Hex(0x9d9890, 0.6f), t);
    ring->AddComponent<MeshRenderer>()->SetSharedMaterial(KitPalette::Solid("Funnel", grey));
    auto* spin = ring->AddComponent<PickupSpin>();
    spin->degreesPerSecond = 260 - t * 140;
    spin->bobHeight = 0.3f;
  }
}

// Dust whirled up off the street round its foot.
void Dust(Scene& scene, Transform& storm) {
  GameObject* dust = scene.CreateGameObject("Dust", &storm);
  dust->transform()->SetLocalRotation(Quaternion::Euler(-90, 0, 0));  // cones open upwards
  auto* particles = dust->AddComponent<ParticleSystem>();
  particles->main.startLifetime = 2.5f;
  particles->main.startSpeed = 7;
  particles->main.startSize = 1.6f;
  particles->main.startColor = Color::Hex(0x8a8173, 0.7f);
  particles->main.simulationSpace = ParticleSystem::SimulationSpace::World;
  particles->main.maxParticles = 300;
  particles->emission.rateOverTime = 35;
  particles->shape.shapeType = ParticleSystem::ShapeType::Cone;
  particles->shape.radius = 3;
  particles->shape.angle = 35;
  particles->colorOverLifetime.enabled = true;
  particles->colorOverLifetime.endColor = Color::Hex(0xb4b0aa, 0);
  particles->sizeOverLifetime.enabled = true;
  particles->sizeOverLifetime.endScale = 3;
}

void Howl(GameObject& storm) {
  auto* source = storm.AddComponent<AudioSource>();
  source->clip = SoundKit::Get().wind;
  source->loop = true;
  source->volume = 0.9f;
  source->spatialBlend = 1;
  source->minDistance = 10;
  source->maxDistance = 140;
  source->playOnAwake = true;
}

// Every body on the storm's layers in the city may fly once caught.
void LetFly(Transform& node) {
  GameObject* go = node.gameObject();
  const int layerBit = 1 << go->Layer();
  if ((layerBit & kPullMask) != 0 && go->GetComponent<TornadoFlyActivator>() == nullptr) {
    if (Rigidbody* body = go->GetComponent<Rigidbody>()) {
      if (go->Layer() == GameLayers::kEnemy) body->SetMass(kEnemyMass);
      go->AddComponent<TornadoFlyActivator>();
      return;  // its parts fly with it
    }
  }
  for (Transform* child : node.Children()) LetFly(*child);
}

}  // namespace

GameObject* BuildGamePlayHazards(Scene& scene, const CityMap& city, const GameController& controller) {
  for (GameObject* root : scene.GetRootGameObjects()) LetFly(*root->transform());

  GameObject* storm = scene.CreateGameObject("Tornado");
  storm->SetLayer(GameLayers::kIgnoreRaycast);
  std::vector<Vector3> loop = StormLoop(city.layout, LevelStart(controller));
  storm->transform()->SetPosition(loop.front());
  // It moves, so its funnel is a trigger on a body that only follows it.
  storm->AddComponent<Rigidbody>()->SetIsKinematic(true);
  auto* funnel = storm->AddComponent<SphereCollider>();
  funnel->SetRadius(kFunnelRadius);
  funnel->SetCenter({0, 2, 0});
  funnel->SetIsTrigger(true);
  auto* tornado = storm->AddComponent<Tornado>();
  tornado->LayersToPull = kPullMask;
  tornado->pullInSpeed = kPullInSpeed;
  auto* track = storm->AddComponent<StormTrack>();
  track->points = std::move(loop);
  Funnel(scene, *storm->transform());
  Dust(scene, *storm->transform());
  Howl(*storm);
  return storm;
}

}  // namespace iron
