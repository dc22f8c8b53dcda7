/*
 * Fills each level with robots that guard its markers or make up its fights. A level's plan is
 * turned into street positions, each position and its index pick a design, and the robot is
 * assembled while activation is held back, then woken. Bullet and wreck templates are built once
 * and shared by the robots. Robots are parented to their level's object, and those placed for a
 * fight are also added to its target list. Walkable ground is seen to first, before there are
 * agents to stand on it.
 */
#include "scenes/gameplay/GamePlayEnemies.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "enemies/AIHitBoxDamage.h"
#include "enemies/BaseBehaviour.h"
#include "enemies/FieldOfView.h"
#include "enemies/ShootingBehaviour.h"
#include "level/KillObjective.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/packages/AutoDestroy.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/WorldSpaceBar.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "scenes/GameLayers.h"
#include "scenes/city/CityLayout.h"
#include "scenes/gameplay/EnemyHealthBar.h"
#include "scenes/gameplay/GamePlayLevels.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/SoundKit.h"
#include "weapons/BulletAttribute.h"

namespace iron {

namespace {

using P = PrimitiveType;
using BB = BaseBehaviour;

constexpr float kBulletMass = 20;  // the shooter's push of 1000 sends it at 50 m/s
constexpr float kWreckSeconds = 6;

// Keeps a new child the same kind as its parent: a template under a template, a live object under
// a live one. This lets the same part builder serve both.
GameObject* Child(Scene& scene, Transform* parent, const std::string& name) {
  return parent->gameObject()->IsTemplate() ? scene.CreateTemplate(name, parent)
                                            : scene.CreateGameObject(name, parent);
}

// A burst of sparks that plays once.
ParticleSystem* Sparks(GameObject& at, Color color, int count, float speed) {
  auto* sparks = at.AddComponent<ParticleSystem>();
  sparks->main.loop = false;
  sparks->main.duration = 0.4f;
  sparks->main.startLifetime = 0.45f;
  sparks->main.startSpeed = speed;
  sparks->main.startSize = 0.25f;
  sparks->main.startColor = color;
  // In world space the sparks stay at the point of impact even if the object they came from moves
  // on.
  sparks->main.simulationSpace = ParticleSystem::SimulationSpace::World;
  sparks->emission.rateOverTime = 0;
  sparks->emission.bursts = {{0, count}};
  sparks->shape.shapeType = ParticleSystem::ShapeType::Sphere;
  sparks->shape.radius = 0.2f;
  sparks->colorOverLifetime.enabled = true;
  sparks->sizeOverLifetime.enabled = true;
  return sparks;
}

// The bullet flies straight, without gravity, and is a trigger, so it reports what it touches
// instead of bouncing off. The order of its children matters: the tracer must be added before the
// hit effect.
GameObject* BulletTemplate(Scene& scene) {
  ModelBuilder b(scene, "Enemy Bullet", {.asTemplate = true});
  GameObject* bullet = b.root();
  bullet->SetLayer(GameLayers::kProjectiles);
  auto* body = bullet->AddComponent<Rigidbody>();
  body->SetMass(kBulletMass);
  body->SetUseGravity(false);
  auto* trigger = bullet->AddComponent<SphereCollider>();
  trigger->SetRadius(0.25f);
  trigger->SetIsTrigger(true);
  // Child 0 is what the player sees fly; it goes out on a hit while the sparks play.
  b.Part("Tracer", P::Sphere, KitPalette::Solid("EnemyTracer", Color(1, 0.35f, 0.15f, 1)), {},
         {0.3f, 0.3f, 0.6f});
  GameObject* hit = b.Group("HitEffect", {});
  Sparks(*hit, Color(1, 0.6f, 0.2f, 1), 24, 5);
  // Kept inactive so the sparks do not go off when the bullet is fired.
  hit->SetActive(false);
  auto* attribute = bullet->AddComponent<BulletAttribute>();
  // Longer than the sparks' 0.45 s life, so a burst can finish before the bullet goes.
  attribute->DestroyTime = 0.6f;
  attribute->HitEffect = hit;
  return bullet;
}

// The wreck left behind (3 m above where the robot stood, as robots drop their wrecks):
// scattered dark plates under smoke, which clear themselves away.
GameObject* WreckTemplate(Scene& scene) {
  ModelBuilder b(scene, "Enemy Wreck", {.asTemplate = true});
  const auto scrap = KitPalette::Solid("EnemyScrap", Color(0.16f, 0.15f, 0.15f, 1));
  struct Plate {
    Vector3 at, size, euler;
  };
  // Heights are relative to a root 3 m up, so -2.6 and -2.7 put the plates 0.4 and 0.3 m above the
  // ground. A change in the height at which robots drop wrecks has to be matched here and in the
  // smoke.
  static constexpr Plate kPlates[] = {{{0, -2.6f, 0}, {0.9f, 0.35f, 0.6f}, {0, 20, 8}},
                                      {{0.6f, -2.7f, 0.4f}, {0.4f, 0.25f, 0.7f}, {10, 70, 0}},
                                      {{-0.5f, -2.7f, -0.3f}, {0.5f, 0.2f, 0.4f}, {0, -35, 15}}};
  for (const Plate& p : kPlates) b.Part("Scrap", P::Cube, scrap, p.at, p.size, p.euler);
  b.root()->AddComponent<AutoDestroy>()->delay = kWreckSeconds;
  auto* smoke = b.Group("Smoke", {0, -2.4f, 0})->AddComponent<ParticleSystem>();
  smoke->main.loop = false;
  // Smoke is emitted for 5 of the wreck's 6 seconds, so it thins out before the plates vanish.
  smoke->main.duration = 5;
  smoke->main.startLifetime = 1.6f;
  smoke->main.startSpeed = 1.5f;
  smoke->main.startSize = 0.9f;
  smoke->main.startColor = Color(0.25f, 0.24f, 0.24f, 0.8f);
  smoke->main.simulationSpace = ParticleSystem::SimulationSpace::World;
  smoke->emission.rateOverTime = 12;
  smoke->shape.shapeType = ParticleSystem::ShapeType::Sphere;
  smoke->shape.radius = 0.5f;
  smoke->colorOverLifetime.enabled = true;
  smoke->sizeOverLifetime.enabled = true;
  return b.root();
}

// The flame is set up but does not start on awake; it is handed to the brain to play. Its
// particles reach about 9 * 0.5 = 4.5 units.
ParticleSystem* SpecialFlame(Scene& scene, GameObject& robot) {
  GameObject* mouth = Child(scene, robot.transform(), "SpecialFlame");
  mouth->transform()->SetLocalPosition({0, 1.9f, 0.3f});
  auto* flame = mouth->AddComponent<ParticleSystem>();
  flame->main.playOnAwake = false;
  flame->main.startLifetime = 0.5f;
  flame->main.startSpeed = 9;
  flame->main.startSize = 0.5f;
  flame->main.startColor = Color(1, 0.45f, 0.1f, 1);
  flame->main.simulationSpace = ParticleSystem::SimulationSpace::World;
  flame->emission.rateOverTime = 60;
  flame->shape.angle = 12;
  flame->shape.radius = 0.1f;
  flame->colorOverLifetime.enabled = true;
  flame->sizeOverLifetime.enabled = true;
  return flame;
}

// Melee hits hurt through the player's own receivers: the fist reports what it struck.
void HurtWhatTheFistsStrike(GameObject& robot) {
  // Passing true includes inactive hit boxes, so a fist that is switched off at build time still
  // gets its listener.
  for (AIHitBoxDamage* box : robot.GetComponentsInChildren<AIHitBoxDamage>(true)) {
    box->IsSpecial = true;
    // The listener holds a Ref and not a bare pointer, and checks both the fist and what it
    // struck, since either may be gone when the event fires.
    box->TriggerEnter.AddListener([fist = Ref<AIHitBoxDamage>(box)] {
      AIHitBoxDamage* b = fist.get();
      GameObject* struck = b != nullptr ? b->Struck.get() : nullptr;
      // The message climbs from the struck collider through its parents, so a hit on a limb
      // reaches a receiver on the body. The spelling is part of the name and has to match the
      // receiver's method.
      if (struck != nullptr) struck->SendMessageUpwards("RecieveDamage", b->DamageAmount);
    });
  }
}

// Writes the settings shared by both kinds of robot. "Enemy" is seen from the robot's side, so it
// means the player, given once as a mask bit and once as a layer index. Both attack ranges, 18 for
// a shooter and 1.7 for a fist fighter, lie inside the detection range of 25, so a robot can
// notice the player before it can strike.
void Configure(BB& brain, const EnemyDesign& design, const EnemyAssets& assets) {
  const bool shooter = design.look.shooter;
  brain.Health = design.health;
  brain.useAnimation = true;
  brain.EnemyLayerMask = 1 << GameLayers::kPlayer;
  brain.EnemyLayer = GameLayers::kPlayer;
  brain.Speed = shooter ? 3.0f : 3.6f;
  brain.DetectionRange = 25;
  brain.AttackRange = shooter ? 18.0f : 1.7f;
  brain.AttackDelay = shooter ? 2.2f : 1.6f;
  brain.wanderRadius = 10;
  brain.wanderTimer = 4;
  brain.useSpecial = design.special;
  brain.SpecialAttackDelay = 6;
  brain.deadBody = assets.wreck;
  using A = BB::AnimationNameAttack;
  // The attacks are a right jab, a left hook and an uppercut, each struck with its fist.
  brain.BaseAttackAnimationOverrideController = {{A::Attack1, ColliderType::RightHand, "", 8},
                                                 {A::Attack2, ColliderType::LeftHand, "", 11},
                                                 {A::Attack3, ColliderType::RightHand, "", 14}};
}

// A robot without a muzzle part leaves LookObject as it was. The audio source is the one already
// on the robot, so it must be there before this call.
void ConfigureShooter(ShootingBehaviour& shooter, GameObject& robot, const EnemyAssets& assets) {
  if (Transform* muzzle = robot.transform()->Find(EnemyKit::kMuzzle)) {
    shooter.LookObject = muzzle->gameObject();
  }
  shooter.Bullet = assets.bullet;
  shooter.accuracy = 0.7f;
  shooter.AccuracyRange = 6;
  shooter.Source = robot.GetComponent<AudioSource>();
  shooter.shootclip = SoundKit::Get().shot;
}

}  // namespace

namespace {
// Declared ahead because BuildEnemy comes before the definition. Both unnamed namespaces in this
// source are the same one, so the two declarations match.
GameObject* BuildEnemyParts(Scene& scene, const EnemyDesign& design, const ModelPlacement& placement,
                            const EnemyAssets& assets);
}  // namespace

// The values fill the struct by position. Both are plain object pointers, so swapping them would
// still compile.
EnemyAssets EnemyAssets::Build(Scene& scene) {
  return {BulletTemplate(scene), WreckTemplate(scene)};
}

GameObject* BuildEnemy(Scene& scene, const EnemyDesign& design, const ModelPlacement& placement,
                       const EnemyAssets& assets) {
  // The brain reads its settings when it wakes, so it wakes once they are all written.
  scene.BeginDeferredActivation();
  GameObject* robot = BuildEnemyParts(scene, design, placement, assets);
  // Closes the deferral opened above; the two calls must stay paired. What a caller changes on the
  // robot after this comes after its settings were read.
  scene.EndDeferredActivation();
  return robot;
}

// Size, health and livery depend on level plus index, so neighbours differ and a rebuilt level
// looks the same. Level 1, index 1 gives 2 % 3 = 2: scale 1.35, health 140, and the special attack
// unless it is a shooter. Level 2, index 1 gives 0: scale 1.0 and health 60. Both numbers are
// expected to be zero or more.
EnemyDesign EnemyDesignFor(int level, int index, bool shooter) {
  static constexpr std::array<float, 3> kScales{1.0f, 1.15f, 1.35f};
  static constexpr std::array<float, 3> kHealth{60, 90, 140};
  const std::size_t size = static_cast<std::size_t>(level + index) % kScales.size();
  EnemyDesign design;
  design.look.livery = static_cast<EnemyKit::Livery>((level + index) % EnemyKit::kLiveries);
  design.look.scale = kScales[size];
  design.look.shooter = shooter;
  design.health = kHealth[size];
  design.special = size == 2 && !shooter;
  return design;
}

namespace {

// Assembles one robot: kit model first, then agent, sight, brain and extras. The model comes first
// because the muzzle and the fists' hit boxes are looked up on it. It is meant to be called
// through BuildEnemy, which holds back activation.
GameObject* BuildEnemyParts(Scene& scene, const EnemyDesign& design, const ModelPlacement& placement,
                            const EnemyAssets& assets) {
  GameObject* robot = EnemyKit::Robot(scene, placement, design.look);
  const float scale = design.look.scale;
  auto* agent = robot->AddComponent<NavMeshAgent>();
  // The agent grows with the model, so a robot of scale 1.35 plans its path with radius 0.675 and
  // height 2.7.
  agent->radius = 0.5f * scale;
  agent->height = 2.0f * scale;
  agent->angularSpeed = 360;
  agent->acceleration = 12;
  // Both distances are below the attack ranges, so a robot that walks right up to its target ends
  // within reach.
  agent->stoppingDistance = design.look.shooter ? 0.5f : 0.8f;
  auto* view = robot->AddComponent<FieldOfView>();
  view->viewAngle = 140;
  view->targetMask = 1 << GameLayers::kPlayer;
  // Buildings are the one layer that blocks sight; props and traffic on other layers do not hide
  // the player.
  view->obstacleMask = 1 << GameLayers::kBuildings;
  BB* brain = nullptr;
  // A shooter's brain is also a BaseBehaviour, so one pointer serves both branches and the shared
  // settings are written once, below.
  if (design.look.shooter) {
    auto* shooter = robot->AddComponent<ShootingBehaviour>();
    ConfigureShooter(*shooter, *robot, assets);
    brain = shooter;
  } else {
    brain = robot->AddComponent<BB>();
  }
  Configure(*brain, design, assets);
  // Robots without the special attack get no flame object, and their SpecialParticle is left
  // alone.
  if (design.special) brain->SpecialParticle = SpecialFlame(scene, *robot);
  brain->FG = EnemyHealthBar::Build(scene, *robot, 2.45f, 70 * scale);
  robot->AddComponent<MiniMapItem>()->kind = MiniMapItem::Kind::Enemy;
  HurtWhatTheFistsStrike(*robot);
  // A wreck takes the robot's place, and the robot leaves so it no longer counts as an enemy.
  brain->DelayedEventDead.AddListener([self = Ref<GameObject>(robot)] { Destroy(self); });
  return robot;
}

// A planned robot, with its position already moved onto a street. The objective is an index into
// the level's goals; guards keep -1.
struct Placement {
  Vector3 at;
  bool shooter;
  int objective = -1;  // the fight objective this robot is a foe of, if any
};

// The nearest street line of the city to `v` along one axis.
float NearestStreet(float v, float first, float pitch, int lines) {
  const int i = std::clamp(static_cast<int>(std::lround((v - first) / pitch)), 0, lines);
  return first + static_cast<float>(i) * pitch;
}

// Onto the nearest street, a lane's width in from the kerb, so no robot starts in a building.
Vector3 OnStreet(Vector3 p) {
  // The grid is read from a default layout, so positions fit a city built with those same
  // defaults.
  const CityLayout city;
  const float x = NearestStreet(p.x, city.StreetX(0), city.Pitch(), city.blocksX);
  const float z = NearestStreet(p.z, city.StreetZ(0), city.Pitch(), city.blocksZ);
  // The half width that may be used, 1.5 in from the kerb: a street 12 wide gives 4.5. The street
  // must be at least 3 wide, or the clamp below would get its bounds reversed.
  const float half = city.streetWidth / 2 - 1.5f;
  // Moves the point along one axis, towards whichever street line is nearer. With a half width of
  // 4.5, a point 20 from the x line and 8 from the z line keeps its x and is pulled to 4.5 from
  // the z line. A point already within the lane stays put, apart from its height, which becomes 0.
  if (std::fabs(p.x - x) <= std::fabs(p.z - z)) return {x + std::clamp(p.x - x, -half, half), 0, p.z};
  return {p.x, 0, z + std::clamp(p.z - z, -half, half)};
}

// Two guards by each marker and a shooter half way to it, as many as the level asks for; then
// a fight's foes in a ring round its spot, every third one a shooter from the second level on.
std::vector<Placement> PlacementsFor(const LevelPlan& plan, int level) {
  std::vector<Placement> out;
  for (const LevelPlan::Goal& goal : plan.goals) {
    // Goals with kills get their robots from the second loop, so they have no guards here.
    if (goal.kills > 0) continue;
    const Vector3 g = goal.position;
    out.push_back({OnStreet(g + Vector3(-5, 0, 6)), false});
    out.push_back({OnStreet(g + Vector3(5, 0, -4)), false});
    out.push_back({OnStreet(g * 0.55f + Vector3(4, 0, 4)), true});
  }
  // Cuts the guards down to the level's number and cannot add any; a negative number counts as
  // zero. Two markers give six candidates, and a limit of 4 keeps the first marker's three and one
  // guard of the second. This must come before the fights are added, or their foes would be cut
  // too.
  out.resize(std::min(out.size(), static_cast<std::size_t>(std::max(plan.foes.robots, 0))));
  for (std::size_t i = 0; i < plan.goals.size(); ++i) {
    const LevelPlan::Goal& goal = plan.goals[i];
    for (int k = 0; k < goal.kills; ++k) {
      // Spreads the foes evenly round the circle: four kills give 0, 90, 180 and 270 degrees,
      // starting on the +z side. The division is reached only when kills is above zero.
      const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(goal.kills);
      const Vector3 ring{6 * std::sin(angle), 0, 6 * std::cos(angle)};
      // Picks k = 2, 5, 8 and so on; the first level, index 0, has no shooters in its fights.
      const bool shooter = level > 0 && k % 3 == 2;
      // The goal's index travels with the foe and is later used on the level's Objectives, so the
      // two lists must be in the same order.
      out.push_back({OnStreet(goal.position + ring), shooter, static_cast<int>(i)});
    }
  }
  return out;
}

// Makes `robot` one of the foes the level's fight objective counts.
void AddToFight(const GameController::Level_Data& level, int objective, GameObject* robot) {
  // Guards, with -1, leave here, as does an index beyond the level's objectives. A missing finish
  // point or one without a KillObjective also leaves the robot uncounted, with no message.
  if (objective < 0 || objective >= static_cast<int>(level.Objectives.size())) return;
  GameObject* point = level.Objectives[static_cast<std::size_t>(objective)].FinishPoint.get();
  KillObjective* fight = point != nullptr ? point->GetComponent<KillObjective>() : nullptr;
  if (fight != nullptr) fight->Targets.push_back(robot);
}

// Looks through whole trees, inactive objects included, so streets under a switched-off root still
// count.
bool HasNavMeshSource(const Scene& scene) {
  for (GameObject* root : scene.GetRootGameObjects()) {
    if (!root->GetComponentsInChildren<NavMeshSource>(true).empty()) return true;
  }
  return false;
}

// Until the city brings streets of its own, the enemies walk the open ground.
void EnsureWalkableGround(Scene& scene) {
  // An existing source wins, so the open ground is not added on top of real streets. Otherwise the
  // first root tagged Ground with a box collider becomes walkable; if there is none, nothing is
  // added.
  if (HasNavMeshSource(scene)) return;
  for (GameObject* root : scene.GetRootGameObjects()) {
    if (root->CompareTag("Ground") && root->GetComponent<BoxCollider>() != nullptr) {
      root->AddComponent<NavMeshSource>();
      return;
    }
  }
}

}  // namespace

void BuildGamePlayEnemies(Scene& scene, const std::vector<GameController::Level_Data>& levels) {
  EnsureWalkableGround(scene);
  const EnemyAssets assets = EnemyAssets::Build(scene);
  const std::vector<LevelPlan>& plans = GamePlayLevelPlans();
  // Levels and plans are paired by index, and the loop ends with the shorter list. A level without
  // an object is skipped without shifting the later pairs.
  for (std::size_t l = 0; l < levels.size() && l < plans.size(); ++l) {
    GameObject* root = levels[l].LevelObject.get();
    if (root == nullptr) continue;
    const std::vector<Placement> places = PlacementsFor(plans[l], static_cast<int>(l));
    for (std::size_t i = 0; i < places.size(); ++i) {
      const Placement& p = places[i];
      const EnemyDesign design = EnemyDesignFor(static_cast<int>(l), static_cast<int>(i), p.shooter);
      // Facing back toward where the player starts, so a few see the player early.
      const Vector3 toSpawn{-p.at.x, 0, -p.at.z};
      // A robot nearly on the origin, within 0.1 units, has no usable direction to look in, so it
      // keeps the identity rotation. The test compares a squared length, hence 0.01.
      const Quaternion facing = toSpawn.SqrMagnitude() > 0.01f ? Quaternion::LookRotation(toSpawn)
                                                               : Quaternion::identity();
      GameObject* robot = BuildEnemy(
          scene, design, {.position = p.at, .rotation = facing, .parent = root->transform()}, assets);
      // Done after the robot is built and awake, since the fight needs the finished object for its
      // target list.
      AddToFight(levels[l], p.objective, robot);
    }
  }
}

}  // namespace iron
