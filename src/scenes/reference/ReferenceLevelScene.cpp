#include "scenes/reference/ReferenceLevelScene.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "enemies/FlyingAIPathfinding.h"
#include "level/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/Random.h"
#include "player/Handler.h"
#include "scenes/PlayerCharacters.h"
#include "scenes/city/CityBuilder.h"
#include "scenes/gameplay/GamePlayAgents.h"
#include "scenes/gameplay/GamePlayAimShoot.h"
#include "scenes/gameplay/GamePlayCarGun.h"
#include "scenes/gameplay/GamePlayEnemies.h"
#include "scenes/gameplay/GamePlayFormWeapons.h"
#include "scenes/gameplay/GamePlayHazards.h"
#include "scenes/gameplay/GamePlayHud.h"
#include "scenes/gameplay/GamePlayPlayer.h"
#include "scenes/gameplay/GamePlayRolling.h"
#include "scenes/gameplay/GamePlayRobotAttacks.h"
#include "scenes/gameplay/GamePlayShips.h"
#include "scenes/gameplay/GamePlayTraffic.h"
#include "scenes/gameplay/GamePlayUi.h"
#include "scenes/gameplay/GamePlayVehicles.h"
#include "scenes/kit/ModelKit.h"
#include "scenes/reference/EnemyRefill.h"
#include "scenes/reference/ReferencePlayer.h"

namespace iron {

namespace {

// Kerb props per block: enough that the city holds more than the level asks for.
constexpr int kKerbPropsPerBlock = 5;
constexpr int kStockDesigns = 6;
constexpr float kLaneOffset = 3.5f;

// Props beyond the count asked for leave before the first frame.
void KeepProps(Scene& scene, int count) {
  const std::vector<GameObject*> props = scene.FindGameObjectsWithTag("Props");
  for (std::size_t i = static_cast<std::size_t>(std::max(count, 0)); i < props.size(); ++i) {
    DestroyImmediate(props[i]);
  }
}

// Two places in each street between crossings, in the lanes either side of the middle, the
// streets nearest the start first.
std::vector<Vector3> StreetPlaces(const CityLayout& city, int count) {
  struct Segment {
    Vector3 from, to;
  };
  std::vector<Segment> segments;
  for (int line = 0; line <= city.blocksX; ++line) {
    for (int k = 0; k < city.blocksZ; ++k) segments.push_back({city.Crossing(line, k), city.Crossing(line, k + 1)});
  }
  for (int line = 0; line <= city.blocksZ; ++line) {
    for (int k = 0; k < city.blocksX; ++k) segments.push_back({city.Crossing(k, line), city.Crossing(k + 1, line)});
  }
  std::stable_sort(segments.begin(), segments.end(), [](const Segment& a, const Segment& b) {
    return (a.from + a.to).SqrMagnitude() < (b.from + b.to).SqrMagnitude();
  });
  std::vector<Vector3> places;
  for (const Segment& s : segments) {
    const Vector3 along = (s.to - s.from).Normalized();
    const Vector3 side{along.z, 0, -along.x};
    for (float t : {0.35f, 0.65f}) {
      if (static_cast<int>(places.size()) >= count) return places;
      const float lane = t < 0.5f ? kLaneOffset : -kLaneOffset;
      places.push_back(Vector3::Lerp(s.from, s.to, t) + side * lane);
    }
  }
  return places;
}

// What the refills copy is kept under a switched-off root, so the storm's builder lets it fly
// like the rest.
GameObject* StockRoot(Scene& scene, const char* name) {
  GameObject* root = scene.CreateGameObject(name);
  root->SetActive(false);
  return root;
}

// The level's robot sizes and liveries, shooters and fire breathers among them.
std::vector<Ref<GameObject>> RobotStock(Scene& scene) {
  Transform* root = StockRoot(scene, "Robot Stock")->transform();
  const EnemyAssets assets = EnemyAssets::Build(scene);
  std::vector<Ref<GameObject>> stock;
  for (int i = 0; i < kStockDesigns; ++i) {
    const EnemyDesign design = EnemyDesignFor(0, i, i % 3 == 1);
    stock.emplace_back(BuildEnemy(scene, design, {.parent = root}, assets));
  }
  return stock;
}

// Walkers that find their own way: one that charges, one that shoots, one that runs away.
std::vector<Ref<GameObject>> AgentStock(Scene& scene, Handler& handler) {
  using Kind = AgentProperties::BehaviourType;
  using Detect = EnemyDetectionProperties::DetectionType;
  static constexpr AgentDesign kDesigns[] = {
      {.kind = Kind::Aggresive, .detection = Detect::FirstDetected},
      {.kind = Kind::Aggresive, .detection = Detect::Dynamic, .shooter = true},
      {.kind = Kind::Coward, .detection = Detect::FirstDetected, .canStay = true},
  };
  Transform* root = StockRoot(scene, "Agent Stock")->transform();
  const AgentAssets assets = AgentAssets::Build(scene, &handler);
  std::vector<Ref<GameObject>> stock;
  for (const AgentDesign& design : kDesigns) stock.emplace_back(BuildAgent(scene, design, {.parent = root}, nullptr, assets));
  return stock;
}

void Refill(Scene& scene, const char* name, std::vector<Ref<GameObject>> stock, std::vector<Vector3> places) {
  auto* refill = scene.CreateGameObject(name)->AddComponent<EnemyRefill>();
  refill->stock = std::move(stock);
  refill->places = std::move(places);
}

// Robots and walkers share the streets, every fifth place a walker's.
void BuildGroundEnemies(Scene& scene, const CityLayout& city, Handler& handler, const ReferenceLevelCounts& counts) {
  const std::vector<Vector3> all = StreetPlaces(city, counts.robots + counts.agents);
  std::vector<Vector3> robots, agents;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const bool walker = static_cast<int>(agents.size()) < counts.agents && (i % 5 == 4 || static_cast<int>(robots.size()) >= counts.robots);
    (walker ? agents : robots).push_back(all[i]);
  }
  Refill(scene, "Robot Refill", RobotStock(scene), std::move(robots));
  Refill(scene, "Agent Refill", AgentStock(scene, handler), std::move(agents));
}

// Ships over the crossings from the first frame: carriers circling where they came in,
// fighters hunting the robot.
void BuildShips(Handler& handler, int fighters, int carriers) {
  GameObject* robot = handler.Robot_Player.get();
  const auto launch = [&](const Ref<GameObject>& model, const std::vector<Ref<GameObject>>& points, int count,
                          bool circle) {
    for (int i = 0; i < count && !points.empty(); ++i) {
      GameObject* point = points[static_cast<std::size_t>(i * 7) % points.size()].get();
      if (point == nullptr) continue;
      Transform* at = point->transform();
      GameObject* ship = Instantiate(model.get(), at->Position(), at->Rotation());
      auto* flight = ship != nullptr ? ship->GetComponent<FlyingAIPathfinding>() : nullptr;
      if (flight == nullptr) continue;
      flight->target = circle || robot == nullptr ? at : robot->transform();
    }
  };
  launch(handler.SpaceShip, handler.SpawnerPoints_Space, fighters, false);
  launch(handler.SpawnerShip, handler.SpawnerPoints_Robots, carriers, true);
  // The ships the level starts with are all it has: no waves come on top.
  handler.RespawnE_Zero = true;
}

}  // namespace

void BuildReferenceLevel(Scene& scene) { BuildReferenceLevel(scene, {}); }

void BuildReferenceLevel(Scene& scene, const ReferenceLevelCounts& counts) {
  Random::InitState(counts.seed);
  CityLayout layout;
  layout.kerbPropsPerBlock = kKerbPropsPerBlock;
  const CityMap city = BuildCity(scene, layout);
  KeepProps(scene, counts.props);
  ModelKit::Sun(scene);

  // A level controller without levels: no finish points, no countdown, nothing to win.
  GameObject* holder = scene.CreateGameObject("GameController");
  holder->SetTag(GameController::kTag);
  auto* controller = holder->AddComponent<GameController>();
  controller->PlayableLevels = 0;

  // First, so it reads and resets the player's health and score before anything else this frame.
  auto* player = scene.CreateGameObject("Reference Player")->AddComponent<ReferencePlayer>();
  Handler* handler = BuildGamePlayPlayer(scene, *controller, kPlayerCharacters[0]);
  handler->playerPos = {scene.CreateGameObject("Player Start")};
  handler->LevelKills.assign(6, INT_MAX);
  player->handler = handler;

  BuildGroundEnemies(scene, city.layout, *handler, counts);
  BuildGamePlayHazards(scene, city, *controller);
  BuildGamePlayShips(scene, *handler);
  BuildShips(*handler, counts.fighters, counts.carriers);
  BuildGamePlayTraffic(scene, city, *handler, counts.cars);
  BuildGamePlayHud(scene, *handler);
  BuildRobotAttacks(scene, *handler);
  BuildCarGun(scene, *handler);
  BuildFormWeapons(scene, *handler);
  BuildAimShoot(scene, *handler);
  BuildRolling(scene, *handler);
  BuildGamePlayVehicles(scene, city);
  BuildGamePlayUi(scene, *controller);
}

}  // namespace iron
