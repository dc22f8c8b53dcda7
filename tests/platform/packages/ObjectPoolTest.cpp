// The object pool: hand-out and take-back with their notices by name, delayed returns that
// must not take back a later hand-out, reuse and growth, pools of several templates, and bad
// names; the self-destructor alone and with the pool; the constant force.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "WeaponsFixture.h"
#include "platform/packages/AutoDestroy.h"
#include "platform/packages/ConstantForce.h"
#include "support/VectorExpect.h"

namespace iron::testing {
namespace {

// Checks the named object pool from outside: a test makes a template, registers it under a pool
// name, spawns and despawns copies, and judges the result by idle counts, active state and the
// notices counted by a Receiver on the copy. One step is 0.02 s, so delays are tested by counting
// steps to either side of the moment they fall due. Later tests run AutoDestroy alone and on
// pooled copies, where it has to hand the copy back. The parameterised suite at the end measures
// ConstantForce by the velocity a body has after one second.
class ObjectPoolTest : public WeaponsTest {
 protected:
  GameObject* Template(const char* name = "Spark") {
    GameObject* t = scene().CreateTemplate(name);
    // Copies are made from the template, so the Receiver added here is what lets a test count the
    // notices of each copy.
    t->AddComponent<Receiver>();
    return t;
  }
  // Dereferences without a null check, so it may only be given objects that carry a Receiver.
  static Receiver& NoticesOf(GameObject* object) { return *object->GetComponent<Receiver>(); }
};

TEST_F(ObjectPoolTest, HandsOutTakesBackAfterTheDelayAndReuses) {
  GameObject* templ = Template();
  ObjectPool::AddPool("Sparks", templ, 2);
  EXPECT_EQ(ObjectPool::IdleCount("Sparks"), 2);

  const Vector3 at{1, 2, 3};
  GameObject* spark = ObjectPool::Spawn("Sparks", at, Quaternion::Euler(0, 90, 0));
  ASSERT_NE(spark, nullptr);
  EXPECT_TRUE(spark->ActiveInHierarchy());
  EXPECT_TRUE(ObjectPool::IsSpawned(spark));
  ExpectNear(spark->transform()->Position(), at);
  EXPECT_EQ(NoticesOf(spark).spawned, 1);
  EXPECT_EQ(ObjectPool::IdleCount("Sparks"), 1);

  // The return falls due after 25 steps. The checks stand at 20 and 26, where rounding of the
  // summed time cannot tip the result.
  ObjectPool::Despawn(spark, 0.5f);
  Step(20);  // 0.4 s
  EXPECT_TRUE(spark->ActiveInHierarchy());
  EXPECT_EQ(NoticesOf(spark).despawned, 0);
  Step(6);  // 0.52 s
  EXPECT_FALSE(spark->ActiveInHierarchy());
  EXPECT_FALSE(ObjectPool::IsSpawned(spark));
  EXPECT_EQ(NoticesOf(spark).despawned, 1);
  EXPECT_EQ(ObjectPool::IdleCount("Sparks"), 2);

  GameObject* again = ObjectPool::Spawn("Sparks", {}, Quaternion::identity());
  EXPECT_EQ(again, spark) << "the copy last taken back is handed out first";
  // The counts live on the copy and a return does not reset them, so the second hand-out makes 2.
  EXPECT_EQ(NoticesOf(again).spawned, 2);
}

TEST_F(ObjectPoolTest, ADelayedReturnDoesNotTakeBackALaterHandOut) {
  ObjectPool::AddPool("Sparks", Template(), 1);
  GameObject* spark = ObjectPool::Spawn("Sparks", {}, Quaternion::identity());
  // Due after 50 steps, but the immediate return below ends this hand-out first. The pending
  // return must be tied to the hand-out and not to the object, because the next spawn gives out
  // the same pointer.
  ObjectPool::Despawn(spark, 1.0f);
  ObjectPool::Despawn(spark);  // back at once, e.g. on a hit
  GameObject* reused = ObjectPool::Spawn("Sparks", {}, Quaternion::identity());
  ASSERT_EQ(reused, spark);
  Step(60);  // past the first hand-out's return time
  EXPECT_TRUE(reused->ActiveInHierarchy());
  // The one notice is from the immediate return; 2 would mean the old delay had also run out on
  // the reused copy.
  EXPECT_EQ(NoticesOf(reused).despawned, 1);
}

TEST_F(ObjectPoolTest, GrowsWhenEveryCopyIsOutAndDespawningTwiceReturnsOnce) {
  ObjectPool::AddPool("Sparks", Template(), 1);
  std::set<GameObject*> out;
  // Only one copy exists up front, so the second and third spawns have to make new ones. The set
  // drops duplicates, so a copy handed out twice would leave fewer than 3 entries.
  for (int i = 0; i < 3; ++i) out.insert(ObjectPool::Spawn("Sparks", {}, Quaternion::identity()));
  EXPECT_EQ(out.size(), 3u);
  GameObject* one = *out.begin();
  ObjectPool::Despawn(one);
  ObjectPool::Despawn(one);
  EXPECT_EQ(NoticesOf(one).despawned, 1);
  // The second call must not list the copy again: listed twice, one object could be handed to two
  // callers.
  EXPECT_EQ(ObjectPool::IdleCount("Sparks"), 1);
}

TEST_F(ObjectPoolTest, ACopyHandedOutAgainStartsAtRest) {
  GameObject* templ = Template();
  templ->AddComponent<SphereCollider>()->SetRadius(0.2f);
  // Without gravity, any velocity seen after the second hand-out can only be left over from the
  // first.
  templ->AddComponent<Rigidbody>()->SetUseGravity(false);
  ObjectPool::AddPool("Balls", templ, 0);
  GameObject* ball = ObjectPool::Spawn("Balls", {}, Quaternion::identity());
  // If this speed survived the return, the three steps after reuse would carry the ball 30 * 0.06
  // = 1.8 m along z, far outside the 1e-3 tolerance below.
  BodyOf(ball)->SetVelocity({0, 0, 30});
  Step(3);
  ObjectPool::Despawn(ball);
  GameObject* again = ObjectPool::Spawn("Balls", {5, 0, 0}, Quaternion::identity());
  ASSERT_EQ(again, ball);
  Step(3);
  ExpectNear(BodyOf(again)->Velocity(), Vector3::zero());
  ExpectNear(again->transform()->Position(), {5, 0, 0}, 1e-3f);
}

TEST_F(ObjectPoolTest, APoolHoldsSeveralTemplates) {
  GameObject* bullet = Template("Bullet");
  GameObject* impact = Template("Impact");
  ObjectPool::AddPool("VBullet", bullet, 1);
  ObjectPool::AddPool("VBullet", impact, 1);
  // With no template named, the one registered first is handed out.
  EXPECT_EQ(ObjectPool::Spawn("VBullet", {}, Quaternion::identity())->name, "Bullet");
  EXPECT_EQ(ObjectPool::Spawn("VBullet", impact, {}, Quaternion::identity())->name, "Impact");
  // A template the pool has not seen yet is taken on.
  GameObject* smoke = Template("Smoke");
  GameObject* puff = ObjectPool::Spawn("VBullet", smoke, {}, Quaternion::identity());
  ASSERT_NE(puff, nullptr);
  EXPECT_EQ(puff->name, "Smoke");
  ObjectPool::Despawn(puff);
  EXPECT_EQ(ObjectPool::Spawn("VBullet", smoke, {}, Quaternion::identity()), puff);
}

TEST_F(ObjectPoolTest, AnUnknownPoolGivesNothingAndOneLine) {
  EXPECT_EQ(ObjectPool::Spawn("Nowhere", {}, Quaternion::identity()), nullptr);
  EXPECT_EQ(log.Count("no pool named \"Nowhere\""), 1u);
  EXPECT_FALSE(ObjectPool::HasPool("Nowhere"));
}

TEST_F(ObjectPoolTest, DespawningWhatNoPoolHandedOutDestroysIt) {
  GameObject* loose = scene().CreateGameObject("Loose");
  // The Ref turns false once its object is destroyed, while the raw pointer would dangle, so the
  // check after the step goes through the Ref.
  Ref<GameObject> ref(loose);
  ObjectPool::Despawn(loose);
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(log.Count("'Loose' was not handed out by a pool"), 1u);
}

TEST_F(ObjectPoolTest, PoolsEndWithTheirScene) {
  ObjectPool::AddPool("Sparks", Template(), 1);
  // The next scene's setup is empty, so nothing in it could add the pool again.
  engine().Scenes().Register("Next", -1, [](Scene&) {});
  engine().Scenes().LoadNow("Next");
  EXPECT_FALSE(ObjectPool::HasPool("Sparks"));
}

TEST_F(ObjectPoolTest, AutoDestroyRemovesAfterItsDelay) {
  GameObject* debris = scene().CreateGameObject("Debris");
  debris->AddComponent<AutoDestroy>()->delay = 1.0f;
  Ref<GameObject> ref(debris);
  // 49 steps are 0.98 s, just short of the delay; three more make 1.04 s.
  Step(49);
  EXPECT_TRUE(ref);
  Step(3);
  EXPECT_FALSE(ref);
}

TEST_F(ObjectPoolTest, AutoDestroyOnAPooledCopyReturnsItFromEachHandOut) {
  GameObject* templ = Template();
  templ->AddComponent<AutoDestroy>()->delay = 0.5f;
  ObjectPool::AddPool("Sparks", templ, 0);
  GameObject* spark = ObjectPool::Spawn("Sparks", {}, Quaternion::identity());
  Ref<GameObject> ref(spark);
  // 0.6 s, past the 0.5 s delay.
  Step(30);
  ASSERT_TRUE(ref) << "a pooled copy is taken back, never destroyed";
  EXPECT_FALSE(spark->ActiveInHierarchy());
  EXPECT_EQ(ObjectPool::Spawn("Sparks", {}, Quaternion::identity()), spark);
  // Only 0.4 s into this hand-out but 1 s after the first, so a timer that was not restarted would
  // already have taken the copy back.
  Step(20);
  EXPECT_TRUE(spark->ActiveInHierarchy()) << "timed from the second hand-out";
  Step(10);
  EXPECT_FALSE(spark->ActiveInHierarchy());
}

struct ForceCase {
  const char* name;
  // The first is in world axes, the second in the body's own axes.
  Vector3 force, relativeForce;
  Vector3 expectedVelocityAfterOneSecond;
};

class ConstantForceTest : public WeaponsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ConstantForceTest, PushesTheBodyEveryStep) {
  const ForceCase& c = GetParam();
  GameObject* go = Ball("Drifter", {0, 10, 0});
  // The turn makes the two sets of axes differ, so a relative force applied in world axes would
  // show up in z instead of x.
  go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  // A mass other than 1 tells force from acceleration: 4 N on 2 kg gives 2 m/s after one second,
  // where an acceleration of 4 would give 4. For the same reason it takes 2 * 9.81 N to hold the
  // body up.
  BodyOf(go)->SetMass(2);
  ConstantForce* push = go->AddComponent<ConstantForce>();
  push->force = c.force;
  push->relativeForce = c.relativeForce;
  Step(50);
  ExpectNear(BodyOf(go)->Velocity(), c.expectedVelocityAfterOneSecond, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConstantForceTest,
    ::testing::Values(
        ForceCase{"lift cancels gravity", {0, 2 * 9.81f, 0}, {}, {0, 0, 0}},
        // Turned 90 degrees about y, the body's forward is world +x.
        ForceCase{"relative force follows the body", {0, 2 * 9.81f, 0}, {0, 0, 4}, {2, 0, 0}},
        ForceCase{"none only falls", {}, {}, {0, -9.81f, 0}}));

TEST_F(WeaponsTest, ConstantForceWithoutABodyOrWithANaNLogsOnce) {
  GameObject* loose = scene().CreateGameObject("Loose");
  loose->AddComponent<ConstantForce>()->force = {0, 1, 0};
  GameObject* ball = Ball("Ball", {0, 5, 0});
  // The bad torque must be refused before it reaches the body: a NaN in the angular velocity would
  // stay there, since arithmetic on NaN gives NaN again.
  ball->AddComponent<ConstantForce>()->torque = {NAN, 0, 0};
  Step(10);
  EXPECT_EQ(log.Count("ConstantForce on 'Loose' has no Rigidbody"), 1u);
  EXPECT_EQ(log.Count("ConstantForce on 'Ball': value (nan"), 1u);
  EXPECT_TRUE(BodyOf(ball)->AngularVelocity().IsFinite());
}

}  // namespace
}  // namespace iron::testing
