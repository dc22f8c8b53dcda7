/*
 * Checks how a shooter aims, fires and gives up a target, and what becomes of its bullet. The
 * parameterised part calls the aiming error alone, many times, and bounds it. The rest builds a
 * shooter with a muzzle and a bullet template, steps the scene so that its view can find a target,
 * then fires by a direct call. The shot turns the muzzle and adds a bullet at the scene's root,
 * where the tests look for it. Later steps move that bullet until it hits, touches something else
 * or expires.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "enemies/EnemyFixture.h"
#include "platform/core/Transform.h"
#include "weapons/BulletAttribute.h"

namespace iron::testing {
namespace {

// One accuracy setting with the error it allows. The spread is (1 - accuracy) * range: accuracy
// 0.75 over range 4 gives 1, and accuracy 1 gives 0 whatever the range.
struct SpreadCase {
  float accuracy;
  float range;
  float spread;  // the largest error expected on x and y
};

class AimErrorTest : public EnemyTest, public ::testing::WithParamInterface<SpreadCase> {};

// The error is one-sided: x and y may only grow from the aim point, by at most the spread, and z
// stays exactly as it was.
TEST_P(AimErrorTest, ErrorStaysRightOfAndAboveTheAimPoint) {
  const SpreadCase& c = GetParam();
  ShootingBehaviour* shooter = MakeEnemy<ShootingBehaviour>("Shooter", {0, 0, 0});
  shooter->accuracy = c.accuracy;
  shooter->AccuracyRange = c.range;
  const Vector3 aim{2, 3, 4};
  float maxX = 0, maxY = 0;
  for (int i = 0; i < 400; ++i) {
    const Vector3 p = shooter->FindTargetPositionUsingAccuracy(aim);
    ASSERT_GE(p.x, aim.x);
    ASSERT_GE(p.y, aim.y);
    // The small slack absorbs float rounding when the error is added to the aim point.
    ASSERT_LE(p.x, aim.x + c.spread + 1e-5f);
    ASSERT_LE(p.y, aim.y + c.spread + 1e-5f);
    ASSERT_EQ(p.z, aim.z);
    maxX = std::max(maxX, p.x - aim.x);
    maxY = std::max(maxY, p.y - aim.y);
  }
  // The whole spread is used, not a corner of it.
  EXPECT_GE(maxX, c.spread * 0.9f);
  // With 400 draws, an even spread practically always reaches its top tenth on each axis. For a
  // spread of 0 this asks for 0 and still holds.
  EXPECT_GE(maxY, c.spread * 0.9f);
}

INSTANTIATE_TEST_SUITE_P(Accuracies, AimErrorTest,
                         ::testing::Values(SpreadCase{1, 10, 0}, SpreadCase{0, 10, 10},
                                           SpreadCase{0.5f, 10, 5}, SpreadCase{0.75f, 4, 1}));

class ShooterTest : public EnemyTest {
 protected:
  // Accuracy 1 takes the random error out, so directions can be compared exactly. The state starts
  // as MeleeAttack so that a return to Chase shows as a change.
  ShootingBehaviour* MakeShooter(Vector3 at) {
    ShootingBehaviour* shooter = MakeEnemy<ShootingBehaviour>("Shooter", at);
    GameObject* muzzle = scene().CreateGameObject("Muzzle", shooter->transform());
    muzzle->transform()->SetLocalPosition({0, 1.5f, 1.2f});
    shooter->LookObject = muzzle;
    shooter->accuracy = 1;
    shooter->Bullet = BulletTemplate();
    shooter->AttackState = State::MeleeAttack;
    return shooter;
  }
  // No gravity keeps the flight straight, and the trigger collider reports touches without
  // pushing. The Tracer child is what the hit test later finds hidden.
  GameObject* BulletTemplate() {
    GameObject* bullet = scene().CreateTemplate("Bullet");
    bullet->SetLayer(14);
    auto* body = bullet->AddComponent<Rigidbody>();
    body->SetMass(20);
    body->SetUseGravity(false);
    auto* trigger = bullet->AddComponent<SphereCollider>();
    trigger->SetRadius(0.2f);
    trigger->SetIsTrigger(true);
    bullet->AddComponent<BulletAttribute>();
    scene().CreateGameObject("Tracer", bullet->transform());
    return bullet;
  }
  // The template carries a BulletAttribute too, so it is left out; otherwise an empty result could
  // not mean that no shot is left.
  static std::vector<GameObject*> Bullets(Scene& s) {
    std::vector<GameObject*> out;
    for (GameObject* go : s.GetRootGameObjects()) {
      if (!go->IsTemplate() && go->GetComponent<BulletAttribute>() != nullptr) out.push_back(go);
    }
    return out;
  }
};

TEST_F(ShooterTest, ShotFliesAtTheAimPointAndHitsItsTargetOnce) {
  ShootingBehaviour* shooter = MakeShooter({0, 0, 0});
  GameObject* target = MakeTarget({0, 0, 15});
  Step(2);
  ASSERT_EQ(shooter->View->LookAt.get(), target->transform()->GetChild(0));
  shooter->InstantiateBullet();
  const std::vector<GameObject*> shots = Bullets(scene());
  ASSERT_EQ(shots.size(), 1u);
  BulletAttribute* bullet = shots[0]->GetComponent<BulletAttribute>();
  EXPECT_EQ(bullet->targetLayerMask, kPlayerMask);
  EXPECT_FLOAT_EQ(bullet->DamageAmount, shooter->ShootDamage);
  // Aimed from the muzzle at the aim point 1.5 m up the target.
  const Vector3 forward = shooter->LookObject->transform()->Forward();
  // Muzzle and aim point are both 1.5 m up and at x 0, so a correct aim is level and straight
  // ahead.
  EXPECT_NEAR(forward.x, 0, 1e-4f);
  EXPECT_NEAR(forward.y, 0, 1e-4f);
  auto* counter = target->GetComponent<DamageCounter>();
  StepUntil([&] { return counter->hits > 0; }, 2);
  // While the spent bullet lingers, the target steps out and back into it.
  target->transform()->SetPosition({0, 0, 25});
  Step(3);
  target->transform()->SetPosition({0, 0, 15});
  Step(3);
  // The target left and came back into the bullet's place, yet the count is still one: a bullet
  // that has hit deals no more damage.
  EXPECT_EQ(counter->hits, 1);
  EXPECT_FLOAT_EQ(counter->total, 1);
  EXPECT_TRUE(bullet->HasHit());
  // The tracer is hidden at the hit while the bullet object itself stays for a while; the next
  // steps wait until it has gone.
  EXPECT_FALSE(shots[0]->transform()->GetChild(0)->gameObject()->ActiveSelf());
  Step(static_cast<int>(2.1f / kStep));
  EXPECT_TRUE(Bullets(scene()).empty());
}

TEST_F(ShooterTest, TargetWithoutAimPointIsAimedAtItsBodysCentre) {
  ShootingBehaviour* shooter = MakeShooter({0, 0, 0});
  MakeTarget({4, 0, 10}, false);
  Step(2);
  shooter->InstantiateBullet();
  const Vector3 muzzle = shooter->LookObject->transform()->Position();
  const Vector3 expected = Vector3::Normalize(Vector3(4, 1, 10) - muzzle);
  const Vector3 forward = shooter->LookObject->transform()->Forward();
  // The dot product of two unit vectors is 1 only when they point the same way, so one number
  // checks the whole direction.
  EXPECT_NEAR(Vector3::Dot(forward, expected), 1, 1e-4f);
}

TEST_F(ShooterTest, ShotWithoutTargetKeepsTheMuzzleAndGoesBackToChasing) {
  ShootingBehaviour* shooter = MakeShooter({0, 0, 0});
  Step(2);
  const Vector3 before = shooter->LookObject->transform()->Forward();
  shooter->InstantiateBullet();
  EXPECT_EQ(shooter->AttackState, State::Chase);
  EXPECT_TRUE(shooter->View->Enabled());
  const Vector3 after = shooter->LookObject->transform()->Forward();
  EXPECT_NEAR(Vector3::Dot(before, after), 1, 1e-5f);
}

// The target's own active flag stays true when its parent is switched off, so the shot has to
// consider the parents too. The first shot shows that an active target is kept.
TEST_F(ShooterTest, TargetWhoseParentWentInactiveIsDroppedAfterAShot) {
  ShootingBehaviour* shooter = MakeShooter({0, 0, 0});
  GameObject* form = scene().CreateGameObject("Form");
  GameObject* target = MakeTarget({0, 0, 10});
  target->transform()->SetParent(form->transform());
  Step(2);
  ASSERT_EQ(shooter->View->Target.get(), target->transform());
  shooter->InstantiateBullet();
  EXPECT_EQ(shooter->View->Target.get(), target->transform());
  form->SetActive(false);
  shooter->View->SetEnabled(false);
  // No frame runs between hiding the parent and this shot, so the view's per-frame work can't be
  // what clears the target.
  shooter->InstantiateBullet();
  EXPECT_FALSE(shooter->View->Target);
  EXPECT_FALSE(shooter->View->LookAt);
  EXPECT_EQ(shooter->AttackState, State::Chase);
}

TEST_F(ShooterTest, BulletThatTouchesAnythingElseGoesAtOnceAndOneThatMissesAfterItsLifetime) {
  ShootingBehaviour* shooter = MakeShooter({0, 0, 0});
  GameObject* crate = scene().CreateGameObject("Crate");
  // Centred at muzzle height with its near face at z 5.5, straight in the path of a shot fired
  // without a target.
  crate->transform()->SetPosition({0, 1.5f, 6});
  crate->AddComponent<BoxCollider>()->SetSize({2, 2, 1});
  Step(2);
  shooter->InstantiateBullet();
  Step(25);
  EXPECT_TRUE(Bullets(scene()).empty());
  crate->SetActive(false);
  shooter->InstantiateBullet();
  // Stops half a second before the lifetime ends, when the bullet must still exist; the next 0.6
  // seconds carry it 0.1 past the end.
  Step(static_cast<int>((BulletAttribute::kLifetime - 0.5f) / kStep));
  EXPECT_EQ(Bullets(scene()).size(), 1u);
  Step(static_cast<int>(0.6f / kStep));
  EXPECT_TRUE(Bullets(scene()).empty());
}

}  // namespace
}  // namespace iron::testing
