// The layer collision matrix: ignored layer pairs neither push each other nor report contacts
// or triggers; changes reach bodies already touching; queries keep their own masks.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace iron::testing {
namespace {

// Layers are numbered 0 to 31. These tests need distinct numbers within that range.
constexpr int kEnemy = 9;
constexpr int kPlayer = 10;
constexpr int kProjectiles = 14;

class LayerCollisionTest : public PhysicsTest {
 protected:
  // A ball dropped onto the ground from 2 m, both on the given layers.
  GameObject* Drop(int ballLayer, int groundLayer) {
    // Both layers are set before the first step, so the pair is filtered from its first possible
    // contact.
    Ground()->SetLayer(groundLayer);
    GameObject* ball = Ball("Ball", {0, 2, 0});
    ball->SetLayer(ballLayer);
    ball->AddComponent<ContactLog>();
    return ball;
  }
};

// One row of the matrix test: the layers of the two objects, the single pair to ignore, and
// whether the ball should still land. The text in `what` becomes part of the test's name, so it
// must be unique and made of letters and digits.
struct MatrixCase {
  const char* what;
  int ballLayer, groundLayer;
  int ignoredA, ignoredB;
  bool lands;
};

class LayerMatrixCase : public LayerCollisionTest,
                        public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(LayerMatrixCase, DecidesWhetherTheBallLands) {
  const MatrixCase c = GetParam();
  Physics::IgnoreLayerCollision(c.ignoredA, c.ignoredB);
  GameObject* ball = Drop(c.ballLayer, c.groundLayer);
  // In 60 steps of 0.02 s the ball has time to land and settle with its centre at 0.5, its radius.
  // If nothing stops it, it falls about 7 m and ends far below the -2 limit.
  Step(60);
  const float y = ball->transform()->Position().y;
  if (c.lands) {
    EXPECT_NEAR(y, 0.5f, 0.05f);
    EXPECT_EQ(CountOf("Ball.OnCollisionEnter(Ground)"), 1u);
  } else {
    EXPECT_LT(y, -2.0f) << "fell through";
    EXPECT_TRUE(Contacts().empty());
  }
}

// A rule must match both layers, in either order. Ignoring 10 with 14 leaves 10 against 9 alone,
// and ignoring 9 with itself does not touch two objects on 10.
INSTANTIATE_TEST_SUITE_P(
    Pairs, LayerMatrixCase,
    ::testing::Values(MatrixCase{"IgnoredPair", kPlayer, kEnemy, kEnemy, kPlayer, false},
                      MatrixCase{"IgnoredPairEitherOrder", kPlayer, kEnemy, kPlayer, kEnemy, false},
                      MatrixCase{"OtherPairIgnored", kPlayer, kEnemy, kPlayer, kProjectiles, true},
                      MatrixCase{"SameLayerIgnored", kEnemy, kEnemy, kEnemy, kEnemy, false},
                      MatrixCase{"SameLayerOfAnother", kPlayer, kPlayer, kEnemy, kEnemy, true}),
    [](const auto& info) { return std::string(info.param.what); });

// One call sets both orders of a pair, and passing false clears both again. A layer's entry
// against itself is separate and stays unchanged.
TEST_F(LayerCollisionTest, TheMatrixIsSymmetricAndCanBeRestored) {
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kPlayer, kEnemy));
  Physics::IgnoreLayerCollision(kPlayer, kEnemy);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kPlayer, kEnemy));
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kEnemy, kPlayer));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kPlayer, kPlayer));
  Physics::IgnoreLayerCollision(kEnemy, kPlayer, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kPlayer, kEnemy));
}

TEST_F(LayerCollisionTest, LayersOutsideTheRangeAreRefusedWithALogLine) {
  // 32 and -1 lie just outside either end of the range. The setter and the getter each log under
  // their own name, and the getter then answers false.
  Physics::IgnoreLayerCollision(32, 1);
  EXPECT_TRUE(log.Contains("IgnoreLayerCollision: layers 32 and 1 must be within 0..31"));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(-1, 3));
  EXPECT_TRUE(log.Contains("GetIgnoreLayerCollision: layers -1 and 3 must be within 0..31"));
}

TEST_F(LayerCollisionTest, IgnoredTriggerPairsSendNoTriggerEvents) {
  Physics::IgnoreLayerCollision(kProjectiles, 2);
  Zone("Zone", {0, 0, 0}, {2, 2, 2})->SetLayer(2);
  GameObject* ball = Ball("Ball", {0, 0, 0}, true, 0.25f);
  BodyOf(ball)->SetUseGravity(false);
  ball->SetLayer(kProjectiles);
  ball->AddComponent<ContactLog>();
  // The control: it keeps its default layer and sits in the same zone, so its Enter shows that the
  // zone works and that only the ignored pair is silent.
  GameObject* seen = Ball("Seen", {0.5f, 0, 0}, true, 0.25f);
  BodyOf(seen)->SetUseGravity(false);
  seen->AddComponent<ContactLog>();
  Step(3);
  EXPECT_EQ(CountOf("Ball.OnTriggerEnter(Zone)"), 0u);
  EXPECT_EQ(CountOf("Seen.OnTriggerEnter(Zone)"), 1u);
}

// A pair already resting on each other parts when its layers are ignored, with an Exit, and
// meets again when they are not.
TEST_F(LayerCollisionTest, AChangeReachesBodiesAlreadyTouching) {
  GameObject* ball = Drop(kPlayer, kEnemy);
  Step(60);
  ASSERT_NEAR(ball->transform()->Position().y, 0.5f, 0.05f);
  // The contact already exists when the rule changes. A filter applied only to new pairs would
  // leave the ball resting on the ground with no Exit.
  Physics::IgnoreLayerCollision(kPlayer, kEnemy);
  Step(30);
  EXPECT_EQ(CountOf("Ball.OnCollisionExit(Ground)"), 1u);
  EXPECT_LT(ball->transform()->Position().y, 0.0f);
}

TEST_F(LayerCollisionTest, MovingAnObjectToAnIgnoredLayerLetsItThrough) {
  Physics::IgnoreLayerCollision(kEnemy, 8);
  // Here the rule comes first and the ball changes instead: layer 0 lands on layer 8 as usual,
  // then moving the resting ball to layer 9 must drop the contact it already has.
  GameObject* ball = Drop(0, 8);
  Step(60);
  ASSERT_NEAR(ball->transform()->Position().y, 0.5f, 0.05f);
  ball->SetLayer(kEnemy);
  Step(30);
  EXPECT_LT(ball->transform()->Position().y, 0.0f);
}

TEST_F(LayerCollisionTest, QueriesStillSeeIgnoredLayers) {
  Physics::IgnoreLayerCollision(kPlayer, kEnemy);
  Ground()->SetLayer(kEnemy);
  Step();
  RaycastHit hit;
  // The mask alone selects what the ray can hit: 1 << 9 picks the ground's layer, although that
  // layer is ignored against another one. From y = 5 down to the top at 0 the distance is 5.
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit, 10, 1 << kEnemy));
  EXPECT_NEAR(hit.distance, 5, 1e-3);
}

}  // namespace
}  // namespace iron::testing
