// Fast projectiles: a shot at 1,000 m/s (20 m a fixed step) stops at a 0.1 m wall and delivers
// its damage to a target once, up through the target's parents; triggers, the shooter's own
// colliders and layers outside the target mask do what they should; a shot that meets nothing
// goes after its lifetime; a pooled shot goes back to its pool.
#include <gtest/gtest.h>

#include "WeaponsFixture.h"
#include "support/VectorExpect.h"

namespace iron::testing {
namespace {

constexpr float kBulletSpeed = 1000;

struct ShotCase {
  const char* name;
  bool withBody;
};

class FastShotTest : public WeaponsTest, public ::testing::WithParamInterface<ShotCase> {
 protected:
  // A shot from the origin along +z.
  GameObject* Fire(float speed = kBulletSpeed, GameObject* shooter = nullptr) {
    GameObject* shot =
        Instantiate(ShotTemplate(GetParam().withBody), Vector3::zero(), Quaternion::identity());
    shot->GetComponent<Projectile>()->Launch({0, 0, speed}, shooter);
    return shot;
  }
};

TEST_P(FastShotTest, StopsAtAThinWallBetweenTwoSteps) {
  // The shot is at z 20 after one step and would be at 40 after the next; the wall stands in
  // the far half of that step.
  Wall(35.0f, 0.1f);
  GameObject* behind = Target({0, 0, 38});
  Projectile* p = Fire()->GetComponent<Projectile>();
  std::vector<Vector3> stops;
  p->onHit.AddListener([&](const RaycastHit&) { stops.push_back(p->transform()->Position()); });
  Step(2);
  ASSERT_EQ(stops.size(), 1u) << GetParam().name;
  ExpectNear(stops[0], {0, 0, 35.0f - 0.05f}, 1e-2f);
  Step(10);
  EXPECT_TRUE(DamageOf(behind).empty()) << GetParam().name;
}

TEST_P(FastShotTest, DeliversItsDamageOnceUpThroughTheTarget) {
  GameObject* target = Target({0, 0, 55});
  Ref<GameObject> shot(Fire());
  Step(10);
  EXPECT_EQ(DamageOf(target), std::vector<float>{25.0f}) << GetParam().name;
  EXPECT_FALSE(shot) << "removed on the hit";
}

TEST_P(FastShotTest, FliesThroughTriggersAndOutOfItsShooter) {
  Zone("Pickup", {0, 0, 10}, {4, 4, 4});
  GameObject* shooter = Crate("Shooter", {0, 0, 0}, false, {2, 2, 2});
  GameObject* target = Target({0, 0, 55});
  Fire(kBulletSpeed, shooter);
  Step(10);
  EXPECT_EQ(DamageOf(target).size(), 1u) << GetParam().name;
}

TEST_P(FastShotTest, HitsButDoesNotHurtLayersOutsideItsMask) {
  GameObject* friendly = Target({0, 0, 55}, 10);
  GameObject* shot = Fire();
  shot->GetComponent<Projectile>()->targetMask = 1 << kEnemyLayer;
  Ref<GameObject> ref(shot);
  Step(10);
  EXPECT_TRUE(DamageOf(friendly).empty());
  EXPECT_FALSE(ref) << "it still stops there";
}

TEST_P(FastShotTest, GoesAfterItsLifetimeWhenItMeetsNothing) {
  GameObject* shot = Fire(10);
  shot->GetComponent<Projectile>()->lifetime = 0.5f;
  Ref<GameObject> ref(shot);
  Step(20);
  ASSERT_TRUE(ref);
  ExpectNear(shot->transform()->Position(), {0, 0, 4}, 0.05f);
  Step(6);
  EXPECT_FALSE(ref);
}

INSTANTIATE_TEST_SUITE_P(Cases, FastShotTest,
                         ::testing::Values(ShotCase{"moved by its transform", false},
                                           ShotCase{"moved by its body", true}),
                         [](const auto& info) { return info.param.withBody ? "Body" : "NoBody"; });

TEST_F(WeaponsTest, APooledShotGoesBackToItsPoolAndLeavesItsImpact) {
  GameObject* templ = ShotTemplate(false);
  GameObject* impact = scene().CreateTemplate("Impact");
  Projectile* p = templ->GetComponent<Projectile>();
  p->impact = impact;
  p->impactPool = "Impacts";
  p->impactLifetime = 0.2f;
  ObjectPool::AddPool("Shots", templ, 1);
  GameObject* target = Target({0, 0, 55});
  GameObject* shot = ObjectPool::Spawn("Shots", {}, Quaternion::identity());
  shot->GetComponent<Projectile>()->Launch({0, 0, kBulletSpeed});
  Step(4);
  EXPECT_EQ(DamageOf(target).size(), 1u);
  EXPECT_FALSE(ObjectPool::IsSpawned(shot));
  EXPECT_EQ(ObjectPool::IdleCount("Shots"), 1);
  GameObject* spark = GameObject::Find("Impact");
  ASSERT_NE(spark, nullptr);
  EXPECT_NEAR(spark->transform()->Position().z, 55 - 0.25f - p->hitOffset, 1e-2f);
  ExpectNear(spark->transform()->Up(), {0, 0, -1}, 1e-3f);
  Step(12);
  EXPECT_EQ(ObjectPool::IdleCount("Impacts"), 1) << "the impact went back too";

  // Reused, it flies and hits again.
  GameObject* again = ObjectPool::Spawn("Shots", {}, Quaternion::identity());
  EXPECT_EQ(again, shot);
  again->GetComponent<Projectile>()->Launch({0, 0, kBulletSpeed});
  Step(4);
  EXPECT_EQ(DamageOf(target).size(), 2u);
}

TEST_F(WeaponsTest, AShotWithABadVelocityIsRefusedWithOneLine) {
  GameObject* shot = Instantiate(ShotTemplate(false), Vector3::zero(), Quaternion::identity());
  shot->GetComponent<Projectile>()->Launch({NAN, 0, 1});
  Step(3);
  EXPECT_EQ(log.Count("Projectile 'Shot': launch velocity (nan"), 1u);
  EXPECT_TRUE(shot->transform()->Position().IsFinite());
}

}  // namespace
}  // namespace iron::testing
