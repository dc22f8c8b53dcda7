// Rigid body motion: falling and landing, the force modes, explosions, constraints, the spin
// cap, kinematic bodies, moves, refused input and reproducibility.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace iron::testing {
namespace {

class RigidbodyTest : public PhysicsTest {};

TEST_F(RigidbodyTest, FallingBodiesComeToRestOnTheGround) {
  Ground(0);
  GameObject* crate = Crate("Crate", {0, 3, 0});
  GameObject* ball = Ball("Ball", {3, 5, 0});
  // Fifty steps make a second, so this is three seconds. The longest drop, 4.5 m, takes just under
  // one, which leaves time to settle.
  Step(150);
  // The crate's half height and the ball's radius are both 0.5, so both centres rest at the same
  // height.
  EXPECT_NEAR(crate->transform()->Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(crate->transform()->Position().x, 0.0f, 1e-3f);
  EXPECT_NEAR(BodyOf(crate)->Velocity().Magnitude(), 0.0f, 0.05f);
}

TEST_F(RigidbodyTest, FreeFallFollowsGravityStepByStep) {
  GameObject* ball = Ball("Ball", {0, 100, 0});
  Step(50);  // one second
  // Fifty steps of 0.02 s add up to exactly one second of gravity, so the speed equals g.
  EXPECT_NEAR(BodyOf(ball)->Velocity().y, -9.81f, 1e-3f);
  // The tolerance leaves room for stepping: moving by the new speed each step gives 9.81 * 0.0004
  // * 1275 = 5.00 m, where the formula gives 4.905.
  EXPECT_NEAR(ball->transform()->Position().y, 100 - 0.5f * 9.81f, 0.15f);
}

TEST_F(RigidbodyTest, GravitySwitchAndWorldGravity) {
  GameObject* floating = Ball("Floating", {0, 10, 0});
  BodyOf(floating)->SetUseGravity(false);
  GameObject* sideways = Ball("Sideways", {5, 10, 0});
  // Gravity of 2 along x for one second gives 2 m/s sideways and nothing downward, so the old
  // gravity must be fully replaced.
  Physics::SetGravity({2, 0, 0});
  Step(50);
  EXPECT_EQ(floating->transform()->Position(), (Vector3{0, 10, 0}));
  EXPECT_NEAR(BodyOf(sideways)->Velocity().x, 2.0f, 1e-3f);
  EXPECT_NEAR(BodyOf(sideways)->Velocity().y, 0.0f, 1e-6f);
}

struct ForceCase {
  const char* name;
  ForceMode mode;
  float expectedChange;  // for a push of 10 on a body of mass 4 over one 0.02 s step
};

class ForceModeTest : public RigidbodyTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, OnePushChangesVelocityAsTheModeSays) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  Rigidbody* rb = BodyOf(ball);
  rb->SetUseGravity(false);
  // A mass other than 1 tells the modes apart: Force and Impulse are divided by it, Acceleration
  // and VelocityChange are not.
  rb->SetMass(4);
  Step();
  rb->AddForce({10, 0, 0}, GetParam().mode);
  Step();
  EXPECT_NEAR(rb->Velocity().x, GetParam().expectedChange, 1e-4f) << GetParam().name;
  Step();  // a force acts for one step only
  // Had the push lasted a second step, Force would show 0.1 here and not 0.05.
  EXPECT_NEAR(rb->Velocity().x, GetParam().expectedChange, 1e-4f) << GetParam().name;
}

// For the push of 10 the four results are 0.05, 0.2, 2.5 and 10, so two modes cannot be mixed up
// unnoticed.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModeTest,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 4 * 0.02f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
                      ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 4},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, TorqueModesSpinAboutTheGivenAxis) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  Rigidbody* rb = BodyOf(ball);
  rb->SetUseGravity(false);
  // Drag on the spin would take a little off the 3 before it is read.
  rb->SetAngularDrag(0);
  // VelocityChange leaves the ball's inertia out, so the torque value is itself the expected spin
  // about y.
  rb->AddTorque({0, 3, 0}, ForceMode::VelocityChange);
  Step();
  EXPECT_NEAR(rb->AngularVelocity().y, 3.0f, 1e-3f);
  EXPECT_NEAR(rb->AngularVelocity().x, 0.0f, 1e-5f);
}

struct BlastCase {
  const char* name;
  float distance;       // from the blast to the body's centre, along +x
  float expectedSpeed;  // after one step: 100 N over 0.02 s on 1 kg, scaled by fall-off
};

class ExplosionTest : public RigidbodyTest, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(ExplosionTest, ForceFallsOffLinearlyToTheRadius) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  Rigidbody* rb = BodyOf(ball);
  rb->SetUseGravity(false);
  Step();
  // The blast is placed to the left of the ball, which stands at x = 0, with a radius of 4. The
  // speed is 100 * 0.02 * (1 - distance / 4), so a distance of 2 gives 1.
  rb->AddExplosionForce(100, {-GetParam().distance, 10, 0}, 4);
  Step();
  EXPECT_NEAR(rb->Velocity().Magnitude(), GetParam().expectedSpeed, 1e-3f) << GetParam().name;
  // At the centre there is a speed but no set direction, and from the radius outward there is no
  // speed, so the direction is checked only between the two.
  if (GetParam().expectedSpeed > 0 && GetParam().distance > 0) {
    EXPECT_GT(rb->Velocity().x, 0.0f) << "pushed away from the blast";
  }
}

INSTANTIATE_TEST_SUITE_P(Distances, ExplosionTest,
                         ::testing::Values(BlastCase{"AtTheCentre", 0, 2.0f},
                                           BlastCase{"AtHalfTheRadius", 2, 1.0f},
                                           BlastCase{"AtTheRadius", 4, 0.0f},
                                           BlastCase{"Outside", 6, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, ExplosionUpwardsModifierLiftsTheDirection) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  Rigidbody* rb = BodyOf(ball);
  rb->SetUseGravity(false);
  // The arguments after the position are the radius 10 and the lift 2. The direction then runs
  // from (-2, 8) to the ball at (0, 10), with equal parts along x and y.
  rb->AddExplosionForce(100, {-2, 10, 0}, 10, 2, ForceMode::Impulse);
  Step();
  const Vector3 v = rb->Velocity();
  // The direction is taken from 2 m below the blast: 45 degrees up.
  EXPECT_NEAR(v.x, v.y, 1e-3f);
  // Fall-off uses the distance to the real blast: 1 - 2 / 10 = 0.8. The lowered point is 2.83 away
  // and would give about 0.72.
  EXPECT_NEAR(v.Magnitude(), 100 * 0.8f, 1e-2f);
}

TEST_F(RigidbodyTest, ConstraintsKeepHeightAndOrientationUnderASidewaysPush) {
  Ground(0);
  GameObject* agent = Crate("Agent", {0, 1.5f, 0});
  Rigidbody* rb = BodyOf(agent);
  // The constraints are given as a plain number, which must equal the combined named flags checked
  // below.
  rb->SetConstraints(116);
  EXPECT_EQ(rb->Constraints(),
            RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
  for (int i = 0; i < 50; ++i) {
    // The push acts half a unit above and beside the centre, so it would turn a free crate. The
    // crate also hangs one unit clear of the ground, so gravity would pull it down without the
    // constraint.
    rb->AddForceAtPosition({20, 0, 5}, agent->transform()->Position() + Vector3{0, 0.5f, 0.5f});
    Step();
  }
  EXPECT_FLOAT_EQ(agent->transform()->Position().y, 1.5f);
  EXPECT_GT(agent->transform()->Position().x, 1.0f);
  EXPECT_LT(Quaternion::Angle(agent->transform()->Rotation(), Quaternion::identity()), 1e-3f);
}

TEST_F(RigidbodyTest, MaxAngularVelocityCapsASpinningBall) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  Rigidbody* rb = BodyOf(ball);
  rb->SetUseGravity(false);
  EXPECT_FLOAT_EQ(rb->MaxAngularVelocity(), 7.0f);
  // The cap is checked after each push, so a spin that overshoots for a single step fails too.
  for (int i = 0; i < 20; ++i) {
    rb->AddTorque({0, 0, 500});
    Step();
    EXPECT_LE(rb->AngularVelocity().Magnitude(), 7.0f + 1e-3f);
  }
  EXPECT_NEAR(rb->AngularVelocity().Magnitude(), 7.0f, 1e-2f);
  // The same body is pushed again, which shows that a raised cap takes effect while it is already
  // spinning.
  rb->SetMaxAngularVelocity(24);
  for (int i = 0; i < 20; ++i) {
    rb->AddTorque({0, 0, 500});
    Step();
  }
  EXPECT_NEAR(rb->AngularVelocity().Magnitude(), 24.0f, 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodyMovedByItsTransformPushesADynamicOne) {
  Ground(0);
  GameObject* pusher = Crate("Pusher", {-2, 0.5f, 0});
  BodyOf(pusher)->SetIsKinematic(true);
  GameObject* crate = Crate("Crate", {0, 0.5f, 0});
  // These steps let the crate settle on the ground before the pusher comes.
  Step(10);
  for (int i = 0; i < 50; ++i) {
    // A move of 0.05 per 0.02 s step amounts to 2.5 m/s. Small moves let the pusher shove the
    // crate along and not jump into it.
    pusher->transform()->SetPosition(pusher->transform()->Position() + Vector3{0.05f, 0, 0});
    Step();
  }
  // The pusher went 2.5 m and stays exactly where its transform put it.
  EXPECT_NEAR(pusher->transform()->Position().x, 0.5f, 1e-4f);
  // The pusher ends at 0.5 with its front face at 1.0, so a crate pushed ahead of it has its
  // centre near 1.5. The lower bound leaves room for some overlap.
  EXPECT_GT(crate->transform()->Position().x, 1.3f);
  EXPECT_FALSE(BodyOf(pusher)->IsSleeping());
}

TEST_F(RigidbodyTest, MovePositionSweepsAKinematicBodyAndPlacesADynamicOne) {
  GameObject* kinematic = Crate("Kinematic", {0, 5, 0});
  BodyOf(kinematic)->SetIsKinematic(true);
  GameObject* dynamic = Ball("Dynamic", {5, 5, 0});
  BodyOf(dynamic)->SetUseGravity(false);
  BodyOf(dynamic)->SetVelocity({1, 0, 0});
  BodyOf(kinematic)->MovePosition({1, 5, 0});
  BodyOf(kinematic)->MoveRotation(Quaternion::Euler(0, 90, 0));
  BodyOf(dynamic)->MovePosition({10, 5, 0});
  // For a kinematic body the call only sets a target, so the transform must not change until the
  // step runs.
  EXPECT_EQ(kinematic->transform()->Position(), (Vector3{0, 5, 0})) << "moves on the step";
  Step();
  EXPECT_EQ(kinematic->transform()->Position(), (Vector3{1, 5, 0}));
  EXPECT_LT(Quaternion::Angle(kinematic->transform()->Rotation(), Quaternion::Euler(0, 90, 0)),
            1e-2f);
  // The dynamic body is put at 10 and then moves on at 1 m/s for one step: 10 + 0.02.
  EXPECT_NEAR(dynamic->transform()->Position().x, 10.02f, 1e-4f) << "keeps its velocity";
}

TEST_F(RigidbodyTest, TeleportedBodyContinuesFromItsNewPlace) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  Step(10);
  // The ball is already falling when it is moved. Its next step covers about 0.04 m, so it must
  // end just below 50 and not return to its old path.
  ball->transform()->SetPosition({20, 50, 0});
  Step();
  EXPECT_NEAR(ball->transform()->Position().x, 20.0f, 1e-4f);
  EXPECT_LT(ball->transform()->Position().y, 50.0f);
  EXPECT_GT(ball->transform()->Position().y, 49.8f);
}

TEST_F(RigidbodyTest, SwitchingKinematicOffLetsTheBodyFall) {
  GameObject* prop = Crate("Prop", {0, 10, 0});
  Rigidbody* rb = BodyOf(prop);
  rb->SetIsKinematic(true);
  // Twenty steps while kinematic show that gravity has no hold, and the fall below must start from
  // rest at 10.
  Step(20);
  EXPECT_EQ(prop->transform()->Position(), (Vector3{0, 10, 0}));
  rb->SetIsKinematic(false);
  Step(25);  // half a second: 1.2 m
  // The last factor is the time squared, 0.5 * 0.5 = 0.25.
  EXPECT_NEAR(prop->transform()->Position().y, 10 - 0.5f * 9.81f * 0.25f, 0.1f);
}

TEST_F(RigidbodyTest, NoStepAtTimeScaleZero) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  Time::SetTimeScale(0);
  Step(20);
  EXPECT_EQ(ball->transform()->Position(), (Vector3{0, 10, 0}));
  Time::SetTimeScale(1);
  // The single step after time resumes must already move the ball, so the pause leaves no lasting
  // effect on it.
  Step();
  EXPECT_LT(ball->transform()->Position().y, 10.0f);
}

TEST_F(RigidbodyTest, DragSlowsTheBody) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  Rigidbody* rb = BodyOf(ball);
  rb->SetUseGravity(false);
  rb->SetDrag(1);
  rb->SetVelocity({10, 0, 0});
  Step();
  // One step with drag 1 divides the speed by 1 + 1 * 0.02, giving about 9.80.
  EXPECT_NEAR(rb->Velocity().x, 10 / 1.02f, 0.01f);
}

TEST_F(RigidbodyTest, RefusedInputIsLoggedAndTheBodyKeepsItsLastGoodState) {
  GameObject* crate = Crate("Crate", {0, 10, 0});
  Rigidbody* rb = BodyOf(crate);
  // With gravity off, any movement at the end would have to come from one of the refused values.
  rb->SetUseGravity(false);
  // A valid mass other than the default comes first, so the check can tell keeping the last value
  // from resetting it.
  rb->SetMass(2);
  rb->SetMass(0);
  rb->SetMass(-3);
  const float nan = std::nanf("");
  rb->AddForce({nan, 0, 0}, ForceMode::Impulse);
  rb->SetVelocity({0, nan, 0});
  rb->MovePosition({nan, 1, 1});
  // One axis of zero is enough to refuse the whole size; the other two are not taken over either.
  crate->GetComponent<BoxCollider>()->SetSize({0, 1, 1});
  Step(5);
  EXPECT_FLOAT_EQ(rb->Mass(), 2.0f);
  EXPECT_EQ(crate->transform()->Position(), (Vector3{0, 10, 0}));
  EXPECT_EQ(rb->Velocity(), Vector3::zero());
  EXPECT_EQ(crate->GetComponent<BoxCollider>()->Size(), Vector3::one());
  EXPECT_TRUE(log.Contains("Rigidbody on 'Crate': mass 0 refused, keeping 2"));
  EXPECT_TRUE(log.Contains("Rigidbody on 'Crate': mass -3 refused, keeping 2"));
  EXPECT_TRUE(log.Contains("Rigidbody on 'Crate': force (nan, 0, 0) refused"));
  EXPECT_TRUE(log.Contains("Rigidbody on 'Crate': velocity (0, nan, 0) refused"));
  EXPECT_TRUE(log.Contains("Rigidbody on 'Crate': position (nan, 1, 1) refused"));
  EXPECT_TRUE(log.Contains("BoxCollider on 'Crate': size (0, 1, 1) refused"));
}

TEST_F(RigidbodyTest, ScaledToNothingTheColliderStaysOutOfTheWorld) {
  GameObject* flat = Crate("Flat", {0, 0, 0}, false);
  // A height scale of 0 turns the unit box into one of size (1, 0, 1), which is refused because of
  // its zero side.
  flat->transform()->SetLocalScale({1, 0, 1});
  Step();
  EXPECT_FALSE(flat->GetComponent<BoxCollider>()->InWorld());
  // This ray runs straight down through the place where the box would be, so only its absence
  // explains the miss.
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down()));
  EXPECT_TRUE(log.Contains("BoxCollider on 'Flat': scaled size (1, 0, 1) refused"));
}

// The same scene built twice gives the same poses, bit for bit.
TEST_F(RigidbodyTest, SameInputsGiveTheSameResults) {
  // The lambda asks for the current scene each time it runs, so the second call builds its pile in
  // the newly loaded one.
  auto run = [&] {
    Ground(0);
    std::vector<GameObject*> pile;
    for (int i = 0; i < 12; ++i) {
      // Crates and balls alternate, 1.1 apart in height so that they start without touching. The
      // small sideways offsets make them strike off centre, and many contacts then have to repeat
      // exactly.
      pile.push_back(i % 2 ? Crate("c", {0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 4)})
                           : Ball("b", {0.25f * (i % 3), 1.0f + 1.1f * i, -0.2f * (i % 2)}));
    }
    Step(120);
    std::vector<Vector3> poses;
    for (GameObject* go : pile) poses.push_back(go->transform()->Position());
    return poses;
  };
  const auto first = run();
  engine().Scenes().Register("Again", 1, [](Scene&) {});
  // The first pile has to be gone before the second run, or the two would collide and the poses
  // would differ.
  engine().Scenes().LoadNow("Again");
  const auto second = run();
  EXPECT_EQ(first, second);
}

TEST_F(RigidbodyTest, DeactivatedBodyResumesItsMotionWhenActivatedAgain) {
  GameObject* ball = Ball("Ball", {0, 10, 0});
  BodyOf(ball)->SetUseGravity(false);
  BodyOf(ball)->SetVelocity({3, 0, 0});
  Step();
  ball->SetActive(false);
  Step(5);
  // Only the one active step counts: 3 * 0.02 = 0.06. The five steps while inactive add nothing.
  EXPECT_NEAR(ball->transform()->Position().x, 0.06f, 1e-4f);
  ball->SetActive(true);
  Step();
  EXPECT_NEAR(BodyOf(ball)->Velocity().x, 3.0f, 1e-4f);
  // The second active step adds another 0.06, so the velocity was kept through the pause without
  // making up for lost time.
  EXPECT_NEAR(ball->transform()->Position().x, 0.12f, 1e-4f);
}

TEST_F(RigidbodyTest, CopiesGetTheirOwnBodies) {
  GameObject* tmpl = scene().CreateTemplate("Shell");
  tmpl->AddComponent<SphereCollider>()->SetRadius(0.25f);
  tmpl->AddComponent<Rigidbody>()->SetMass(3);
  GameObject* a = Instantiate(tmpl, {0, 10, 0}, Quaternion::identity());
  GameObject* b = Instantiate(tmpl, {5, 10, 0}, Quaternion::identity());
  Step(10);
  EXPECT_FLOAT_EQ(BodyOf(a)->Mass(), 3.0f);
  EXPECT_LT(a->transform()->Position().y, 10.0f);
  // The copies start at the same height, five units apart, so they fall alike without touching.
  EXPECT_FLOAT_EQ(a->transform()->Position().y, b->transform()->Position().y);
  EXPECT_EQ(tmpl->transform()->Position(), Vector3::zero());
  // Two copies give two bodies, so the template has none in the world and stays at the origin.
  EXPECT_EQ(scene().FindSystem<PhysicsWorld>()->BodyCount(), 2u);
}

}  // namespace
}  // namespace iron::testing
