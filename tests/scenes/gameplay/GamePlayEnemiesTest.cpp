// The gameplay scene's enemies as the game builds them, in a small arena with a target on the
// player's layer: they chase it, strike it with their fists, shoot it, take its damage, die,
// and leave a wreck that clears itself away.
#include <gtest/gtest.h>

#include "enemies/AIHitBoxDamage.h"
#include "enemies/BaseBehaviour.h"
#include "enemies/FieldOfView.h"
#include "enemies/ShootingBehaviour.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/packages/MiniMapItem.h"
#include "platform/packages/WorldSpaceBar.h"
#include "platform/navigation/NavMeshSource.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "scenes/gameplay/GamePlayEnemies.h"
#include "support/DamageCounter.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

using Health = testing::DamageCounter;

class GamePlayEnemiesTest : public testing::EngineTest {
 protected:
  GamePlayEnemiesTest() {
    GameObject* ground = scene().CreateGameObject("Ground");
    ground->SetTag("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({80, 1, 80});
    ground->AddComponent<NavMeshSource>();
    scene().GetSystem<NavigationSystem>().EnsureBuilt();
    assets = EnemyAssets::Build(scene());
  }

  // The default rotation faces along +z, which is where the tests put the player.
  BaseBehaviour* Enemy(Vector3 at, bool shooter, Quaternion facing = Quaternion::identity()) {
    EnemyDesign design;
    design.look.shooter = shooter;
    design.health = 60;
    GameObject* robot = BuildEnemy(scene(), design, {.position = at, .rotation = facing}, assets);
    return robot->GetComponent<BaseBehaviour>();
  }

  // The player as the enemies see it: a body on the player's layer, tagged "Player".
  Health* Player(Vector3 at) {
    GameObject* player = scene().CreateGameObject("Robot_Player");
    player->SetTag("Player");
    player->SetLayer(10);
    player->transform()->SetPosition(at);
    player->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* body = player->AddComponent<CapsuleCollider>();
    // Raised by a metre so that the object's own position is at the feet and not in the middle of
    // the body.
    body->SetCenter({0, 1, 0});
    GameObject* look = scene().CreateGameObject("LookAt", player->transform());
    look->SetTag("LookAt");
    look->transform()->SetLocalPosition({0, 1.4f, 0});
    return player->AddComponent<Health>();
  }

  // The condition is checked after each step, so at least one step passes even if it held already.
  // It returns on the first frame that meets it, which leaves the scene in that state for the
  // checks that follow.
  template <class F>
  bool StepUntil(F&& done, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kStep); ++i) {
      Step();
      if (done()) return true;
    }
    return false;
  }

  EnemyAssets assets;
};

TEST_F(GamePlayEnemiesTest, MeleeRobotSeesChasesAndStrikesThePlayer) {
  BaseBehaviour* enemy = Enemy({0, 0, 0}, false);
  Health* player = Player({0, 0, 20});
  ASSERT_TRUE(StepUntil([&] { return enemy->AttackState == State::Chase; }, 3));
  // Measured once the chase has begun. Comparing it with AttackRange below proves that the enemy
  // had to come closer and did not start within reach.
  const float start = Vector3::Distance(enemy->transform()->Position(), {0, 0, 20});
  ASSERT_TRUE(StepUntil([&] { return enemy->AttackState == State::Attack; }, 12));
  EXPECT_LT(Vector3::Distance(enemy->transform()->Position(), player->transform()->Position()),
            enemy->AttackRange);
  EXPECT_LT(enemy->AttackRange, start);
  // An attack state arms one of its fists or feet; walking into it hurts, once.
  AIHitBoxDamage* armed = nullptr;
  // A hit box is armed only for part of a swing, so the boxes are polled on every step and the
  // armed one is remembered for use after the wait.
  ASSERT_TRUE(StepUntil(
      [&] {
        for (const Ref<AIHitBoxDamage>& box : enemy->HitBoxDamageCache) {
          if (box->Attack) armed = box.get();
        }
        return armed != nullptr;
      },
      4));
  // The body's centre is 1 m above the player's position, so lowering the position by 1 m puts
  // that centre on the armed box. With the box at y = 1.2, the player goes to 0.2 and its centre
  // to 1.2.
  player->transform()->SetPosition(armed->transform()->Position() - Vector3(0, 1, 0));
  // The contact lasts for several steps, yet only one hit may be counted.
  Step(3);
  EXPECT_EQ(player->hits, 1);
  EXPECT_GT(player->total, 0);
}

TEST_F(GamePlayEnemiesTest, MeleeRobotPunchesAPlayerWhoStandsStill) {
  Enemy({0, 0, 0}, false);
  Health* player = Player({0, 0, 12});
  EXPECT_TRUE(StepUntil([&] { return player->hits > 0; }, 15));
  // The wait ends on the frame of the first hit, so this measures the opening blow and not a sum
  // over time.
  EXPECT_GE(player->total, 8);
}

TEST_F(GamePlayEnemiesTest, ShooterHitsThePlayerFromRange) {
  BaseBehaviour* enemy = Enemy({0, 0, 0}, true);
  Health* player = Player({0, 0, 14});
  ASSERT_TRUE(StepUntil([&] { return enemy->AttackState == State::Attack; }, 4));
  ASSERT_TRUE(StepUntil([&] { return player->hits > 0; }, 8));
  // Bullets sting: one point each, as the shooter's bullets always have.
  EXPECT_FLOAT_EQ(player->total, static_cast<float>(player->hits));
}

TEST_F(GamePlayEnemiesTest, KilledRobotLeavesAWreckAndTheSceneClearsBoth) {
  BaseBehaviour* enemy = Enemy({0, 0, 0}, false);
  // A Ref turns false once its object is destroyed, so it can be polled below where a plain
  // pointer would dangle.
  Ref<GameObject> robot = enemy->gameObject();
  Step(5);
  auto* bar = robot->GetComponentInChildren<WorldSpaceBar>();
  ASSERT_NE(bar, nullptr);
  robot->SendMessage("RecieveDamage", 20);
  Step(20);
  // 60 points of health less one blow of 20 leaves 40, hence 40/60.
  EXPECT_NEAR(bar->fill, 40.0f / 60.0f, 1e-3f) << "the bar over its head shows what is left";
  // Two more blows bring the health from 40 to exactly 0, which must already count as dead. No
  // step is taken before the next three checks, so the death has to take effect within the message
  // itself.
  for (int i = 0; i < 2; ++i) robot->SendMessage("RecieveDamage", 20);
  EXPECT_TRUE(enemy->isDead);
  EXPECT_FALSE(bar->gameObject()->ActiveInHierarchy());
  EXPECT_FALSE(robot->GetComponent<MiniMapItem>()->IsShown());
  Step();
  EXPECT_TRUE(enemy->Anim->GetCurrentAnimatorStateInfo(0).IsName("Dead"));
  // DelayTime is read before the waiting starts, while the enemy still exists.
  ASSERT_TRUE(StepUntil([&] { return !robot; }, enemy->DelayTime + 0.5f));
  GameObject* wreck = GameObject::Find("Enemy Wreck");
  ASSERT_NE(wreck, nullptr);
  Ref<GameObject> held = wreck;
  EXPECT_TRUE(StepUntil([&] { return !held; }, 7));
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag("Enemy").empty());
}

TEST_F(GamePlayEnemiesTest, CopiesOfAnEnemyTemplateEachFightForThemselves) {
  EnemyDesign design;
  GameObject* templ = BuildEnemy(scene(), design, {.asTemplate = true}, assets);
  GameObject* a = Instantiate(templ, Vector3(-10, 0, 0), Quaternion::identity());
  GameObject* b = Instantiate(templ, Vector3(10, 0, 0), Quaternion::identity());
  Step(2);
  for (int i = 0; i < 5; ++i) a->SendMessage("RecieveDamage", 20);
  Ref<GameObject> first = a, second = b;
  // The result is ignored because the check on the next line reports a robot that is still there.
  StepUntil([&] { return !first; }, 3);
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->GetComponent<BaseBehaviour>()->isDead);
  // Each copy's fists report to their own robot.
  for (AIHitBoxDamage* box : second->GetComponentsInChildren<AIHitBoxDamage>(true)) {
    // A box that still pointed at the template or at the other copy would credit its blows to the
    // wrong robot, and would fail here.
    EXPECT_EQ(box->Controller(), second->GetComponent<BaseBehaviour>());
  }
}

}  // namespace
}  // namespace iron
