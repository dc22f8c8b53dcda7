/*
 * Puts walker robots on the streets of each level: hostile ones along the way to its goals,
 * companions near the start. The shared shots, explosion and follow point are built once, then
 * each level is paired with its plan and its walkers go under the level's root. Each walker passes
 * through BuildAgent, which makes the body, tags it, adds the AIManager and then fills in either
 * the hostile or the companion settings. Kinds and places follow from the walker's index, not from
 * chance.
 */
#include "scenes/gameplay/GamePlayAgents.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/AIManager.h"
#include "enemies/BulletScript.h"
#include "enemies/EnemyAIRandomSize.h"
#include "enemies/MyEnemyBullet.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "player/Handler.h"
#include "scenes/GameLayers.h"
#include "scenes/city/CityLayout.h"
#include "scenes/gameplay/CompanionLead.h"
#include "scenes/gameplay/EnemyHealthBar.h"
#include "scenes/gameplay/GamePlayLevels.h"
#include "scenes/kit/AgentKit.h"
#include "scenes/kit/EffectKit.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/SoundKit.h"
#include "weapons/BulletManager.h"
#include "world/AS_rotation.h"

namespace iron {

namespace {

using P = PrimitiveType;
using Kind = AgentProperties::BehaviourType;
using Detect = EnemyDetectionProperties::DetectionType;
using Move = AgentProperties::MovementType;

constexpr float kBulletMass = 0.3f;
constexpr float kBulletSpeed = 30;
constexpr int kPoolSize = 6;
constexpr float kBarHeight = 2.0f;
// How far along its street from the crossing an agent starts (half way to the next), and the
// reach of its patrol.
constexpr float kStartOffset = 24;
// Offsets on both sides of the crossing. The walker starts at 24, 4 beyond the last point, and
// faces back towards it.
constexpr float kPatrolPoints[] = {-20, -8, 8, 20};

// A level's hostile walkers go down this list in turn.
constexpr AgentDesign kHostile[] = {
    {Kind::Aggresive, Detect::FirstDetected, Move::Navmesh, false, false, false},
    {Kind::Aggresive, Detect::Dynamic, Move::WayPoints, true, false, false},
    {Kind::Coward, Detect::Dynamic, Move::NavmeshWayPoints, false, false, false},
    {Kind::Indepandent, Detect::FirstDetected, Move::Navmesh, false, true, false},
    {Kind::Aggresive, Detect::FirstDetected, Move::NavmeshWayPoints, true, true, true},
    {Kind::Coward, Detect::FirstDetected, Move::Navmesh, false, true, false},
};

// The look and sound common to both kinds of shot. It has no body or collider, because the callers
// need different ones: a dynamic body for the hostile bullet, a kinematic trigger for the homing
// shot. The glow is longest along z, so it reads as a streak when the shot flies along its own
// forward axis.
GameObject* Tracer(Scene& scene, const std::string& name, Color colour) {
  ModelBuilder b(scene, name, {.asTemplate = true});
  GameObject* shot = b.root();
  shot->SetLayer(GameLayers::kProjectiles);
  b.Part("Glow", P::Sphere, KitPalette::Solid(name + "Glow", colour), {}, {0.25f, 0.25f, 0.55f});
  auto* sound = shot->AddComponent<AudioSource>();
  sound->clip = SoundKit::Get().shot;
  sound->playOnAwake = true;
  sound->volume = 0.35f;
  sound->spatialBlend = 1;
  sound->maxDistance = 70;
  return shot;
}

GameObject* HostileBullet(Scene& scene) {
  GameObject* shot = Tracer(scene, "Agent Bullet", Color(1, 0.3f, 0.1f, 1));
  auto* body = shot->AddComponent<Rigidbody>();
  body->SetMass(kBulletMass);
  // Without gravity the bullet keeps a straight line. Its collider is solid, not a trigger, so
  // hits arrive as collisions.
  body->SetUseGravity(false);
  shot->AddComponent<SphereCollider>()->SetRadius(0.15f);
  auto* bullet = shot->AddComponent<BulletManager>();
  bullet->impackParticles =
      EffectKit::BurstTemplate(scene, "Agent Bullet Impact",
                               {.color = Color(1, 0.6f, 0.2f, 1), .count = 14, .speed = 4, .size = 0.2f,
                                .lifetime = 0.35f});
  return shot;
}

GameObject* HomingShot(Scene& scene) {
  GameObject* shot = Tracer(scene, "Companion Shot", Color(0.3f, 0.9f, 1, 1));
  auto* body = shot->AddComponent<Rigidbody>();
  // A kinematic body is not moved by forces or collisions, so the shot has to be steered by its
  // scripts.
  body->SetIsKinematic(true);
  auto* trigger = shot->AddComponent<SphereCollider>();
  trigger->SetRadius(0.35f);
  trigger->SetIsTrigger(true);
  auto* spin = shot->AddComponent<AS_rotation>();
  spin->Speed = {0, 0, 25};
  // Added switched off: the shot does not spin until something enables this component.
  spin->SetEnabled(false);
  shot->AddComponent<BulletScript>();
  shot->AddComponent<MyEnemyBullet>();
  return shot;
}

GameObject* Explosion(Scene& scene) {
  GameObject* blast = EffectKit::BurstTemplate(
      scene, "Agent Explosion",
      {.color = Color(1, 0.5f, 0.12f, 1), .count = 70, .speed = 9, .size = 0.9f, .lifetime = 0.9f,
       .radius = 0.8f, .gravity = 0.4f});
  auto* sound = blast->AddComponent<AudioSource>();
  sound->clip = SoundKit::Get().explosion;
  sound->playOnAwake = true;
  sound->spatialBlend = 1;
  sound->maxDistance = 120;
  return blast;
}

// A flash at each muzzle, restarted by every volley.
std::vector<Ref<ParticleSystem>> MuzzleFlashes(GameObject& walker, std::vector<Ref<Transform>>& points) {
  // Points and flashes grow together, so the same index means the same muzzle in both lists. A
  // muzzle the model lacks is left out of both, which keeps them in step.
  std::vector<Ref<ParticleSystem>> flashes;
  for (const char* name : AgentKit::kMuzzles) {
    Transform* muzzle = walker.transform()->Find(std::string("Hips/") + AgentKit::kTurret + "/" + name);
    if (muzzle == nullptr) continue;
    points.emplace_back(muzzle);
    flashes.emplace_back(EffectKit::Burst(*muzzle->gameObject(),
                                          {.color = Color(1, 0.8f, 0.3f, 1), .count = 8, .speed = 3,
                                           .size = 0.3f, .lifetime = 0.12f, .radius = 0.05f}));
  }
  return flashes;
}

// Makes a shooter of a walker whose model already has its turret and muzzles, since both are
// looked up by path under the hips. Call it once for each brain: the bullet points are appended to
// the list, not replaced.
void Arm(AIManager& brain, GameObject& walker, GameObject* bullet) {
  WeaponProperties& weapon = brain.basicProps.weaponProperties;
  weapon.myBullet = bullet;
  weapon.myMuzzles = MuzzleFlashes(walker, weapon.bulletPoints);
  weapon.spawnBullets = kPoolSize;
  weapon.bulletForce = kBulletSpeed;
  if (Transform* turret = walker.transform()->Find(std::string("Hips/") + AgentKit::kTurret)) {
    weapon.rotateAbleWeapon = turret->gameObject();
  }
  brain.basicProps.canShoot = true;
}

void AddMeshAgent(GameObject& walker, Move movement) {
  // Walkers that move purely by waypoints get no mesh agent; NavmeshWayPoints walkers do, as they
  // use both.
  if (movement == Move::WayPoints) return;
  auto* agent = walker.AddComponent<NavMeshAgent>();
  agent->radius = AgentKit::kRadius;
  agent->height = AgentKit::kHeight;
  agent->angularSpeed = 360;
  agent->acceleration = 10;
}

AIManager* Brain(Scene& scene, GameObject& walker, const AgentAssets& assets, Move movement) {
  AddMeshAgent(walker, movement);
  auto* brain = walker.AddComponent<AIManager>();
  AgentProperties& props = brain->basicProps;
  props.movementType = movement;
  // Has to follow the assignment above, so that it sees the new movement type.
  props.MovementTypeChanged();
  props.explosionParticles = assets.explosion;
  props.agentHealtBar = EnemyHealthBar::Build(scene, walker, kBarHeight, 60);
  return brain;
}

void ConfigureHostile(AIManager& brain, const AgentDesign& d, GameObject* waypoints,
                      const AgentAssets& assets) {
  AgentProperties& props = brain.basicProps;
  // A shooter trades strength for reach: 4 damage from 11 units away, against 8 from 2.2 for one
  // that strikes.
  props.agentDamage = d.shooter ? 4 : 8;
  props.walkSpeed = 2.2f;
  props.runSpeed = d.kind == Kind::Coward ? 6.0f : 4.8f;
  props.wanderDistance = 14;
  props.attackDistance = d.shooter ? 11.0f : 2.2f;
  props.canStay = d.canStay;
  // BuildHostile makes a patrol group under this same condition, so the pointer is null just when
  // it is not used. Change the two tests together.
  if (d.movement != Move::Navmesh) props.waypointsGroup = waypoints;
  if (d.shooter) Arm(brain, *brain.gameObject(), assets.bullet);
  EnemyDetectionProperties& eyes = brain.detectionProps;
  eyes.enemyTags = {"Player"};
  eyes.detectionType = d.detection;
  eyes.chaseEnemy = true;
  eyes.fleeDistance = 30;
  eyes.isFOV = d.fov;
  eyes.fovAngle = 150;
}

// Companions are always armed, and look for the "Enemy" tag that BuildAgent puts on hostile
// walkers. The follow target is the shared lead object, so a player who changes form needs no
// change here.
void ConfigureCompanion(AIManager& brain, const AgentAssets& assets) {
  AgentProperties& props = brain.basicProps;
  props.conpanionTarget = assets.lead;
  props.walkSpeed = 3;
  props.runSpeed = 7.5f;
  props.stopDistance = 4;
  props.attackDistance = 10;
  Arm(brain, *brain.gameObject(), assets.homingShot);
  EnemyDetectionProperties& eyes = brain.detectionProps;
  eyes.enemyTags = {"Enemy"};
  eyes.detectionType = Detect::Dynamic;
  eyes.chaseEnemy = true;
}

// Hostile walkers come in three sizes; the aim point the companions' shots home on sits at the
// chest of each (the model's own space grows with it).
void AddRandomSize(Scene& scene, GameObject& walker) {
  constexpr Vector3 kChest{0, 0.95f, 0.3f};
  GameObject* aim = scene.CreateGameObject("LookAt", walker.transform());
  aim->SetTag("LookAt");
  aim->transform()->SetLocalPosition(kChest);
  auto* size = walker.AddComponent<EnemyAIRandomSize>();
  size->LookAt = aim->transform();
  size->scales = {0, 1.12f, 1.25f};
  size->aimPoints = {kChest, kChest, kChest};
}

// Points along the street the agent stands on, for the agents that patrol it.
GameObject* PatrolGroup(Scene& scene, Transform* root, Vector3 crossing, Vector3 along) {
  // The group hangs under the level's root rather than under the walker; otherwise the points
  // would move along with the walker that is trying to reach them.
  GameObject* group = scene.CreateGameObject("Waypoints", root);
  group->transform()->SetPosition(crossing);
  for (float d : kPatrolPoints) {
    GameObject* point = scene.CreateGameObject("Waypoint", group->transform());
    point->transform()->SetPosition(crossing + along * d);
  }
  return group;
}

void BuildHostile(Scene& scene, Transform* root, const AgentDesign& d, Vector3 crossing, Vector3 along,
                  const AgentAssets& assets) {
  GameObject* patrol = d.movement != Move::Navmesh ? PatrolGroup(scene, root, crossing, along) : nullptr;
  BuildAgent(scene, d,
             {.position = crossing + along * kStartOffset,
              .rotation = Quaternion::LookRotation(-along),
              .parent = root},
             patrol, assets);
}

int NearestLine(float v, float first, float pitch, int lines) {
  return std::clamp(static_cast<int>(std::lround((v - first) / pitch)), 1, lines - 1);
}

// The crossing nearest to `p` on the way to `goal`, kept one street in from the edge of the
// city and never the crossing the level starts on: the player gets a moment before the first
// walker finds it.
Vector3 CrossingOnTheWay(const CityLayout& city, Vector3 p, Vector3 goal) {
  int i = NearestLine(p.x, city.StreetX(0), city.Pitch(), city.blocksX);
  int j = NearestLine(p.z, city.StreetZ(0), city.Pitch(), city.blocksZ);
  const int si = NearestLine(0, city.StreetX(0), city.Pitch(), city.blocksX);
  const int sj = NearestLine(0, city.StreetZ(0), city.Pitch(), city.blocksZ);
  // The point fell on the starting crossing, so move one street along the goal's longer axis; a
  // tie goes to z. With streets from -96 at a pitch of 48, a goal at (60, 0, -40) scaled by 0.3 is
  // (18, 0, -12), which rounds to the start at (2, 2); x is longer and positive, so i becomes 3.
  if (i == si && j == sj) {
    if (std::fabs(goal.x) > std::fabs(goal.z)) {
      i += goal.x < 0 ? -1 : 1;
    } else {
      j += goal.z < 0 ? -1 : 1;
    }
  }
  // Clamped again because the step above can leave the inner streets.
  return city.Crossing(std::clamp(i, 1, city.blocksX - 1), std::clamp(j, 1, city.blocksZ - 1));
}

void BuildLevelAgents(Scene& scene, const CityLayout& city, Transform* root, const LevelPlan& plan,
                      const AgentAssets& assets) {
  // At least 1, as it divides and takes remainders below even when the plan has no goals.
  const std::size_t goals = std::max<std::size_t>(plan.goals.size(), 1);
  for (int k = 0; k < plan.foes.agents; ++k) {
    const std::size_t n = static_cast<std::size_t>(k);
    const Vector3 goal = plan.goals.empty() ? Vector3::zero() : plan.goals[n % goals].position;
    // The first ones a street from the start, later ones further along the way to each marker.
    const float way = 0.3f + 0.3f * static_cast<float>((n / goals) % 3);
    // Streets alternate between z and x, while the side of the street changes every second walker.
    // So walkers 0 to 3 stand at x +3, z -3, x -3 and z +3 from their crossings, and the pattern
    // then repeats.
    const Vector3 along = k % 2 == 0 ? Vector3::forward() : Vector3::right();
    const Vector3 lane = (k % 4 < 2 ? 1.0f : -1.0f) * Vector3::Cross(Vector3::up(), along) * 3;
    // The goal is passed twice: scaled to choose the crossing, and whole to choose the direction
    // if that crossing is the start. With two goals, walkers 0 and 1 use 0.3 of the way, 2 and 3
    // use 0.6, 4 and 5 use 0.9, and 6 is back at 0.3.
    BuildHostile(scene, root, kHostile[n % std::size(kHostile)],
                 CrossingOnTheWay(city, goal * way, goal) + lane, along, assets);
  }
  const AgentDesign companion{.kind = Kind::Companion, .detection = Detect::Dynamic};
  for (int k = 0; k < plan.foes.companions; ++k) {
    // Pairs in rows, left then right: the first two at z = 2, the next two at z = 4. The integer
    // division k / 2 gives the row.
    const Vector3 at{k % 2 == 0 ? -3.5f : 3.5f, 0, 2.0f + 2.0f * static_cast<float>(k / 2)};
    BuildAgent(scene, companion, {.position = at, .parent = root}, nullptr, assets);
  }
}

}  // namespace

AgentAssets AgentAssets::Build(Scene& scene, Handler* handler) {
  // The values fill the struct in the order its members are declared, so keep both orders alike.
  // The lead is a live object in the scene, unlike the shots, which are templates.
  AgentAssets assets{HostileBullet(scene), HomingShot(scene), Explosion(scene),
                     scene.CreateGameObject("Companion Lead")};
  assets.lead->AddComponent<CompanionLead>()->handler = handler;
  return assets;
}

GameObject* BuildAgent(Scene& scene, const AgentDesign& design, const ModelPlacement& placement,
                       GameObject* waypoints, const AgentAssets& assets) {
  const bool companion = design.kind == Kind::Companion;
  GameObject* walker = AgentKit::Walker(scene, placement,
                                        {.shooter = design.shooter || companion, .companion = companion});
  // Companions stay off the enemy layer, out of reach of the player's own blows.
  walker->SetTag(companion ? "Npc" : "Enemy");
  if (!companion) walker->SetLayer(GameLayers::kEnemy);
  walker->AddComponent<MiniMapItem>()->kind = companion ? MiniMapItem::Kind::Player : MiniMapItem::Kind::Enemy;
  if (!companion) AddRandomSize(scene, *walker);
  // A companion's own movement setting is ignored: it always uses the mesh, and needs no
  // waypoints.
  AIManager* brain = Brain(scene, *walker, assets, companion ? Move::Navmesh : design.movement);
  brain->basicProps.behaviourType = design.kind;
  // Called once the kind is set and before the settings below, so the values written by the
  // Configure functions come last and stand.
  brain->basicProps.BehaviourInfoChanged();
  if (companion) {
    ConfigureCompanion(*brain, assets);
  } else {
    ConfigureHostile(*brain, design, waypoints, assets);
  }
  return walker;
}

void BuildGamePlayAgents(Scene& scene, const CityMap& city,
                         const std::vector<GameController::Level_Data>& levels, Handler& handler) {
  const AgentAssets assets = AgentAssets::Build(scene, &handler);
  const std::vector<LevelPlan>& plans = GamePlayLevelPlans();
  // Levels and plans are matched by index, and the shorter list ends the loop. A level without an
  // object is skipped without shifting the plans of the later ones.
  for (std::size_t l = 0; l < levels.size() && l < plans.size(); ++l) {
    GameObject* root = levels[l].LevelObject.get();
    if (root != nullptr) BuildLevelAgents(scene, city.layout, root->transform(), plans[l], assets);
  }
}

}  // namespace iron
