// The player's weapons against the game's own ground robot in a small arena: the laser, the
// shotgun, a rocket, the rifle's pooled bullet and the rolling spin each bring a robot down.
#include <gtest/gtest.h>

#include <functional>

#include "enemies/BaseBehaviour.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/packages/ObjectPool.h"
#include "platform/packages/TouchInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/LineRenderer.h"
#include "player/SpinAttack.h"
#include "scenes/GameLayers.h"
#include "scenes/gameplay/GamePlayEnemies.h"
#include "support/EngineFixture.h"
#include "weapons/Bullet.h"
#include "weapons/GunProjectile.h"
#include "weapons/LaserBeam.h"
#include "weapons/PlayerLauncher.h"
#include "weapons/ProjectileGun.h"
#include "weapons/RocketProjectile.h"
#include "weapons/VirtualInput.h"
#include "weapons/aimNshoot.h"

namespace iron {
namespace {

// Fires each of the player's weapons at a real ground robot and checks that it dies within three
// seconds. The fixture lays a walkable floor and puts one robot 12 m from the origin, where the
// weapons are mounted. Each case holds a function that builds its weapon and sets it off; the loop
// runs it, steps until the robot is dead or time is up, then replaces the robot. Weapons stay in
// the arena after their case, so buttons must be released before the next one.
constexpr int kEnemyMask = GameLayers::Mask(GameLayers::kEnemy);
constexpr Vector3 kRobotAt{0, 0, 12};
// Works out at (0, 1.2, 12), level with the mounts, which also sit 1.2 above the ground.
const Vector3 kChest = kRobotAt + Vector3(0, 1.2f, 0);

class PlayerWeaponsArenaTest : public testing::EngineTest {
 protected:
  PlayerWeaponsArenaTest() {
    // Input state is static, so whatever an earlier test left is cleared before this one and again
    // after it.
    VirtualInput::Clear();
    GameObject* ground = scene().CreateGameObject("Ground");
    ground->SetTag("Ground");
    ground->SetLayer(GameLayers::kGround);
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
    ground->AddComponent<NavMeshSource>();
    scene().GetSystem<NavigationSystem>().EnsureBuilt();
    EnemyDesign design;
    // Exactly three rifle bullets of 30, so that case needs every shot to land.
    design.health = 90;
    // Turned half round, to face back towards the weapons at the origin.
    robot = BuildEnemy(scene(), design, {.position = kRobotAt, .rotation = Quaternion::Euler(0, 180, 0)},
                       EnemyAssets::Build(scene()))
                ->GetComponent<BaseBehaviour>();
  }
  ~PlayerWeaponsArenaTest() override {
    for (const char* button : {"Laser", "Shootgun", "Rocket"}) TouchInput::SetButtonUp(button);
    VirtualInput::Clear();
  }

  GameObject* Mount(const char* name, const char* tag = "Untagged") {
    GameObject* mount = scene().CreateGameObject(name);
    mount->SetTag(tag);
    mount->transform()->SetPosition({0, 1.2f, 0});
    return mount;
  }
  // Held for two frames so that the weapon's update sees the press, then released.
  void Tap(const char* button) {
    TouchInput::SetButtonDown(button);
    Step(2);
    TouchInput::SetButtonUp(button);
  }
  // Looks after every frame and returns at the first one that finds the robot dead, so the limit
  // is spent only on a failure.
  bool DownWithin(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      Step();
      if (robot->isDead) return true;
    }
    return false;
  }

  BaseBehaviour* robot = nullptr;
};

TEST_F(PlayerWeaponsArenaTest, EachWeaponBringsAGroundRobotDown) {
  // Each weapon is built when its function is called, so weapons of later cases are not yet in the
  // arena and robot means the current one.
  struct Case {
    const char* weapon;
    std::function<void()> fire;
  };
  const Case cases[] = {
      {"rifle bullet",
       [this] {
         GameObject* templ = scene().CreateTemplate("Rifle Bullet");
         auto* ball = templ->AddComponent<SphereCollider>();
         ball->SetRadius(0.1f);
         ball->SetIsTrigger(true);
         templ->AddComponent<Rigidbody>()->SetUseGravity(false);
         auto* bullet = templ->AddComponent<Bullet>();
         bullet->TargetLayer = kEnemyMask;
         bullet->DamageAmount = 30;
         ObjectPool::AddPool(aimNshoot::kPool, templ, 4);
         // Each from 4 m short of the robot where it stands now: a struck robot reels and walks.
         for (int i = 0; i < 3; ++i) {
           const Vector3 chest = robot->transform()->Position() + Vector3(0, 1.2f, 0);
           // At 40 m/s the 4 m take 0.1 s, too short for the robot to walk out of the line.
           const Vector3 from = chest - Vector3(0, 0, 4);
           GameObject* shot = ObjectPool::Spawn(aimNshoot::kPool, from, Quaternion::identity());
           shot->GetComponent<Rigidbody>()->SetVelocity({0, 0, 40});
           Step(10);
         }
       }},
      {"laser",
       [this] {
         auto* laser = Mount("Laser")->AddComponent<LaserBeam>();
         laser->transform()->LookAt(kChest);
         GameObject* line = scene().CreateTemplate("Beam");
         line->AddComponent<LineRenderer>();
         laser->beamLineRendererPrefab = {line};
         laser->beamStartPrefab = {scene().CreateTemplate("Start")};
         laser->beamEndPrefab = {scene().CreateTemplate("End")};
         // A frame passes before the button goes down, so the new component is already running
         // when the press comes.
         Step();
         // The beam is held on, not tapped; the loop releases it once the case has been judged.
         TouchInput::SetButtonDown("Laser");
       }},
      {"shotgun",
       [this] {
         auto* gun = Mount("Shotgun", "Shotgun")->AddComponent<ProjectileGun>();
         GameObject* pellet = scene().CreateTemplate("Pellet");
         auto* round = pellet->AddComponent<GunProjectile>();
         round->_Mask = kEnemyMask;
         round->colliderRadius = 0.1f;
         gun->projectiles = {pellet};
         gun->IsPlayer = false;
         gun->volley = true;
         gun->rate = 50;
         for (int i = 0; i < 3; ++i) {
           GameObject* spout = scene().CreateGameObject("Spout", gun->transform());
           // The three spouts point at -2, 0 and 2 degrees. At 12 m the outer two are about 0.4 m
           // off centre, still close to the robot.
           spout->transform()->SetLocalRotation(Quaternion::Euler(0, (i - 1) * 2.0f, 0));
           gun->muzzles.emplace_back(spout->transform());
         }
         gun->AimAt(kChest);
         Step();
         Tap("Shootgun");
       }},
      {"rocket",
       [this] {
         auto* pod = Mount("Rocket Pod", "Rocket")->AddComponent<PlayerLauncher>();
         GameObject* rocket = scene().CreateTemplate("Rocket");
         rocket->AddComponent<RocketProjectile>()->radius = 0.2f;
         pod->projectile = rocket;
         pod->speed = 60;
         pod->targetMask = 0;
         pod->IsPlayer = false;
         pod->AimAt(kChest);
         Step();
         Tap("Rocket");
       }},
      {"rolling spin",
       [this] {
         GameObject* ball = Mount("Ball");
         ball->AddComponent<Rigidbody>()->SetIsKinematic(true);
         auto* reach = ball->AddComponent<SphereCollider>();
         reach->SetRadius(2.4f);
         reach->SetIsTrigger(true);
         ball->AddComponent<SpinAttack>()->_Mask = kEnemyMask;
         Step();
         // The ball waits 12 m off, beyond its 2.4 m reach, until the spin is running, and only
         // then is set down 1.5 m in front of the robot. It stays there, so a case added after
         // this one would start with its robot already in reach.
         ball->transform()->SetPosition(kRobotAt + Vector3(0, 0.8f, -1.5f));
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    // Guards against a robot already brought down by a weapon left over from an earlier case,
    // which would make this one pass for nothing.
    ASSERT_FALSE(robot->isDead);
    c.fire();
    EXPECT_TRUE(DownWithin(3)) << c.weapon << " left the robot at " << robot->Health;
    // A fresh robot for the next weapon.
    Destroy(robot->gameObject());
    // Lets the old robot go before a new one is built on the same spot.
    Step();
    EnemyDesign design;
    design.health = 90;
    robot = BuildEnemy(scene(), design, {.position = kRobotAt, .rotation = Quaternion::Euler(0, 180, 0)},
                       EnemyAssets::Build(scene()))
                ->GetComponent<BaseBehaviour>();
    // Released before the next frame runs, so the beam from the laser case does not wear down the
    // fresh robot.
    TouchInput::SetButtonUp("Laser");
    Step();
  }
}

}  // namespace
}  // namespace iron
