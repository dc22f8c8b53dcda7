/*
 * Checks the life of an agent's bullet: it is made switched off, placed and fired, then goes off
 * again through a hit or when its time runs out. The helpers build the bullet and a player with
 * its health and colliders on different objects. Damage is read from a counter, and the bullet's
 * state from whether its object is active. Time moves only when a test steps the engine.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "support/DamageCounter.h"
#include "support/EngineFixture.h"
#include "weapons/BulletManager.h"

namespace iron::testing {
namespace {

using Receiver = DamageCounter;

class BulletManagerTest : public EngineTest {
 protected:
  // A bullet held switched off in its owner's set, as shooting agents keep them.
  BulletManager* MakeBullet(int damage) {
    GameObject* go = scene().CreateGameObject("Bullet");
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    go->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* bullet = go->AddComponent<BulletManager>();
    bullet->GetValues(nullptr, damage);
    go->SetActive(false);
    return bullet;
  }
  // The bullet is placed before it is switched on, so it does not appear where its last flight
  // ended. The velocity comes last, because a bullet switched on again is expected to be at rest,
  // as the wall test checks.
  void Fire(BulletManager& bullet, Vector3 from, Vector3 velocity) {
    bullet.transform()->SetPosition(from);
    bullet.gameObject()->SetActive(true);
    bullet.GetComponent<Rigidbody>()->SetVelocity(velocity);
  }
  // The player's form with its health on the root and a collider on a child.
  Receiver* MakePlayer(Vector3 at) {
    GameObject* root = scene().CreateGameObject("Robot");
    root->SetTag("Player");
    root->transform()->SetPosition(at);
    root->AddComponent<Rigidbody>()->SetIsKinematic(true);
    auto* health = root->AddComponent<Receiver>();
    GameObject* chest = scene().CreateGameObject("Chest", root->transform());
    chest->SetTag("Player");
    chest->AddComponent<BoxCollider>()->SetSize({1, 2, 1});
    return health;
  }
};

TEST_F(BulletManagerTest, HitOnAPlayersChildColliderReachesItsHealthOnce) {
  BulletManager* bullet = MakeBullet(25);
  Receiver* player = MakePlayer({0, 1, 8});
  Step();
  log.Clear();
  Fire(*bullet, {0, 1, 0}, {0, 0, 30});
  ASSERT_TRUE([&] {
    // The bullet covers 0.6 units a frame and needs about 13 frames for the 8 units, so 50 is
    // ample. The loop stops at the first hit, and the bullet must be off by then.
    for (int i = 0; i < 50 && player->hits == 0; ++i) Step();
    return player->hits > 0;
  }());
  EXPECT_EQ(player->hits, 1);
  EXPECT_FLOAT_EQ(player->last, 25.0f);
  EXPECT_TRUE(log.Contains("hittttt"));
  EXPECT_FALSE(bullet->gameObject()->ActiveSelf());
}

TEST_F(BulletManagerTest, WallSwitchesTheBulletOffWithoutDamage) {
  BulletManager* bullet = MakeBullet(25);
  GameObject* wall = scene().CreateGameObject("Wall");
  wall->transform()->SetPosition({0, 1, 6});
  wall->AddComponent<BoxCollider>()->SetSize({4, 4, 0.5f});
  wall->AddComponent<Receiver>();
  Step();
  log.Clear();
  Fire(*bullet, {0, 1, 0}, {0, 0, 30});
  Step(30);
  EXPECT_FALSE(bullet->gameObject()->ActiveSelf());
  EXPECT_EQ(wall->GetComponent<Receiver>()->hits, 0);
  EXPECT_FALSE(log.Contains("hittttt"));
  bullet->gameObject()->SetActive(true);
  EXPECT_EQ(bullet->GetComponent<Rigidbody>()->Velocity(), Vector3::zero());
}

TEST_F(BulletManagerTest, MissGoesOffAfterFourSecondsOfGameTimeOnly) {
  BulletManager* bullet = MakeBullet(10);
  Step();
  Fire(*bullet, {0, 100, 0}, {0, 0, 5});
  Step(static_cast<int>(3.9f / kStep));
  EXPECT_TRUE(bullet->gameObject()->ActiveSelf());
  Time::SetTimeScale(0);
  // At time scale 0 these 50 frames must not count. If they did, 3.9 s plus 1 s would be past the
  // limit and the bullet would be gone. The last 0.2 s then bring it to about 4.1 s.
  Step(50);
  EXPECT_TRUE(bullet->gameObject()->ActiveSelf());
  Time::SetTimeScale(1);
  Step(static_cast<int>(0.2f / kStep));
  EXPECT_FALSE(bullet->gameObject()->ActiveSelf());
}

TEST_F(BulletManagerTest, RefiredBulletGetsAFullLifetime) {
  BulletManager* bullet = MakeBullet(10);
  Step();
  Fire(*bullet, {0, 100, 0}, {0, 0, 5});
  Step(static_cast<int>(3.0f / kStep));
  bullet->gameObject()->SetActive(false);
  Fire(*bullet, {0, 100, 0}, {0, 0, 5});
  // Two flights of 3 s make 6 s in all. A timer left over from the first shot would switch the
  // bullet off 1 s into the second.
  Step(static_cast<int>(3.0f / kStep));
  EXPECT_TRUE(bullet->gameObject()->ActiveSelf());
}

}  // namespace
}  // namespace iron::testing
