// The third-person character on its rigid body: walking and turning, jumps only from the
// ground (and from the "Grounded" state), explosions pushing it, grounded-only objects, bad
// input; and the follow camera catching up with its target.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/Scene.h"
#include "platform/packages/FollowCamera.h"
#include "platform/packages/OrbitCamera.h"
#include "platform/packages/ThirdPersonCharacter.h"
#include "platform/packages/TouchInput.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace iron::testing {
namespace {

// Calls Move every physics step, as the game's control scripts do.
class Driver : public Script {
 public:
  // Holds its value until the test changes it, so one assignment steers the hero through the steps
  // that follow.
  Vector3 move;
  bool jump = false;
  bool crouch = false;
  void FixedUpdate() override {
    if (auto* c = gameObject()->GetComponent<ThirdPersonCharacter>()) c->Move(move, crouch, jump);
  }
};

using P = AnimatorController::Parameter;
using C = AnimatorController::Condition;

// "Grounded" and "Airborne" on the ground flag, plus a one-shot "Attack" that jumps are not
// allowed from.
std::shared_ptr<const AnimatorController> Locomotion() {
  // Attack can be entered from any state and has no transition out, so once triggered it lasts for
  // the rest of the test. Grounded and Airborne swap on the OnGround flag, which is why a jump
  // test needs a few steps to settle first.
  return AnimatorController::Create({
      .name = "Locomotion",
      .parameters = {P::Float("Forward"), P::Float("Turn"), P::Float("Jump"), P::Bool("OnGround"),
                     P::Float("StrafeForward"), P::Float("StrafeTurn"), P::Trigger("Attack")},
      .states = {{.name = "Grounded"},
                 {.name = "Airborne"},
                 {.name = "Attack", .length = 5, .loop = false}},
      .transitions = {{.from = "Grounded", .to = "Airborne", .conditions = {C::IfNot("OnGround")}},
                      {.from = "Airborne", .to = "Grounded", .conditions = {C::If("OnGround")}},
                      {.from = AnimatorController::kAnyState,
                       .to = "Attack",
                       .conditions = {C::If("Attack")}}},
  });
}

// Fixture with a flat ground and a hero made on demand. A test calls Character() first, then sets
// the driver's fields and steps the scene; the driver passes those fields to the character in its
// fixed update.
class CharacterTest : public EngineTest {
 protected:
  CharacterTest() {
    GameObject* ground = scene().CreateGameObject("Ground");
    ground->SetLayer(8);
    // The slab is 1 m thick, so a centre at -0.5 puts its top at y = 0 and Height() reads directly
    // as height above the ground.
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
  }

  // Points the fixture's character and driver at the new hero, so Height(), Peak() and the tests'
  // driver settings apply to the one made last.
  GameObject* Character(Vector3 at, bool withAnimator = true) {
    GameObject* go = scene().CreateGameObject("Hero");
    go->transform()->SetPosition(at);
    auto* capsule = go->AddComponent<CapsuleCollider>();
    capsule->SetHeight(1.8f);
    capsule->SetRadius(0.35f);
    // Half of the 1.8 m height, which puts the bottom of the capsule at the object's origin. A
    // hero placed at y = 0 therefore starts standing on the ground, not sunk into it.
    capsule->SetCenter({0, 0.9f, 0});
    go->AddComponent<Rigidbody>()->SetMass(80);
    if (withAnimator) go->AddComponent<Animator>()->SetController(Locomotion());
    character = go->AddComponent<ThirdPersonCharacter>();
    // Matches layer 8, which the constructor gives to the ground. The hero is not put on that
    // layer, so its own capsule is not meant to count as ground.
    character->groundMask = 1 << 8;
    driver = go->AddComponent<Driver>();
    return go;
  }

  float Height() const { return character->transform()->Position().y; }
  // The highest the character gets over `frames`.
  float Peak(int frames) {
    // Starting from the present height means the result is not below it, even for a hero that only
    // falls. The call also moves the scene on by `frames` steps, so anything read afterwards is
    // later in time.
    float peak = Height();
    for (int i = 0; i < frames; ++i) {
      Step();
      peak = std::max(peak, Height());
    }
    return peak;
  }

  // Null until Character() or a test body sets them, so Height() and Peak() need a character
  // first.
  ThirdPersonCharacter* character = nullptr;
  Driver* driver = nullptr;
};

TEST_F(CharacterTest, RunsAndWalksAlongItsMoveAndTellsTheAnimator) {
  GameObject* hero = Character({0, 0, 0});
  // Ten steps, 0.2 s, let the hero settle and find the ground before it is asked to move.
  Step(10);
  ASSERT_TRUE(character->IsGrounded());
  driver->move = {0, 0, 1};
  Step(50);
  const float run = hero->transform()->Position().z;
  EXPECT_GT(run, 0.8f * character->moveSpeed);  // about a second at full speed
  EXPECT_NEAR(hero->transform()->Position().x, 0, 0.05f);
  EXPECT_NEAR(Height(), 0, 0.05f);
  EXPECT_TRUE(character->IsGrounded());
  EXPECT_NEAR(hero->GetComponent<Animator>()->GetFloat("Forward"), 1, 0.05f);

  driver->move = {0, 0, 0.5f};
  Step(50);
  const float walk = hero->transform()->Position().z - run;
  // Fifty steps are one second, so the distance in metres equals the speed: half the stick gives
  // half of moveSpeed. The margin of 0.5 m leaves room for slowing down from the run.
  EXPECT_NEAR(walk, 0.5f * character->moveSpeed, 0.5f);
  EXPECT_NEAR(hero->GetComponent<Animator>()->GetFloat("Forward"), 0.5f, 0.05f);

  driver->move = {};
  Step(25);
  EXPECT_NEAR(hero->GetComponent<Rigidbody>()->Velocity().Magnitude(), 0, 0.05f);
}

TEST_F(CharacterTest, TurnsTowardTheMoveBeforeRunningThatWay) {
  GameObject* hero = Character({0, 0, 0});
  Step(10);
  // The hero starts out facing +Z, so a move along +X asks for a quarter turn. Turn is read after
  // two steps, while most of that turn is still ahead.
  driver->move = {1, 0, 0};
  Step(2);
  EXPECT_GT(hero->GetComponent<Animator>()->GetFloat("Turn"), 0.1f);  // turning right
  Step(60);
  // A dot product above 0.99 means the heading is within about 8 degrees of +X.
  EXPECT_GT(Vector3::Dot(hero->transform()->Forward(), Vector3::right()), 0.99f);
  EXPECT_GT(hero->transform()->Position().x, 2.0f);
  EXPECT_NEAR(hero->transform()->Up().y, 1, 1e-4f);  // the capsule never tips over
}

struct JumpCase {
  const char* name;
  float startHeight;  // above the ground
  bool attacking;     // in a state other than "Grounded"
  // Without an Animator there is no state to hold a jump back, so the ground alone decides: such a
  // hero jumps at height 0 and not at height 3.
  bool withAnimator;
  bool jumps;
};

class CharacterJumpTest : public CharacterTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(CharacterJumpTest, JumpsOnlyFromTheGround) {
  const JumpCase& c = GetParam();
  Character({0, c.startHeight, 0}, c.withAnimator);
  character->JumpPower = 6;
  // Heroes that start in the air skip the settling, so they are still falling when the jump is
  // asked for.
  if (c.startHeight == 0) Step(10);
  if (c.attacking) {
    character->GetComponent<Animator>()->SetTrigger("Attack");
    // Gives the animator time to take the Attack transition. The state has no way out, so it still
    // holds when the jump is asked for.
    Step(2);
  }
  const float before = Height();
  // Held for a single step, so the peak measured below comes from one jump and not from a second
  // one after landing.
  driver->jump = true;
  Step();
  driver->jump = false;
  const float peak = Peak(40);
  if (c.jumps) {
    EXPECT_GT(peak - before, 0.8f) << c.name;  // v²/2g with the doubled gravity: 0.92 m
  } else {
    // A falling hero can only lose height, and one held back on the ground may shift a little as
    // it rests, hence 2 cm and not exactly zero.
    EXPECT_LT(peak - before, 0.02f) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterJumpTest,
    ::testing::Values(JumpCase{"OnTheGround", 0, false, true, true},
                      JumpCase{"OnTheGroundWithoutAnimator", 0, false, false, true},
                      JumpCase{"Falling", 3, false, true, false},
                      JumpCase{"FallingWithoutAnimator", 3, false, false, false},
                      JumpCase{"AttackingOnTheGround", 0, true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CharacterTest, AJumpHeldInTheAirGivesNoSecondLift) {
  GameObject* hero = Character({0, 0, 0});
  Step(10);
  // Left pressed for the rest of the test, so the character is asked to jump again on each step of
  // its flight.
  driver->jump = true;
  Step(2);
  ASSERT_FALSE(character->IsGrounded());
  float last = hero->GetComponent<Rigidbody>()->Velocity().y;
  ASSERT_GT(last, 4);
  // The height limit ends the loop if the hero misses the ground and falls on, which would
  // otherwise keep the test running for ever.
  while (!character->IsGrounded() && Height() > -1) {
    Step();
    const float vy = hero->GetComponent<Rigidbody>()->Velocity().y;
    // The landing step is left out: contact brings the speed from well below zero back to about
    // zero, which would look like a second lift.
    if (!character->IsGrounded()) {
      EXPECT_LT(vy, last + 1e-3f);
    }
    last = vy;
  }
}

TEST_F(CharacterTest, AnExplosionThrowsItAndItRecovers) {
  GameObject* hero = Character({0, 0, 0});
  Step(10);
  // The blast centre lies at x = -2, so the push goes towards +X. An impulse of 1200 on 80 kg is
  // at most 15 m/s, before any loss with distance. The driver goes on asking for a zero move
  // meanwhile, and that must not cancel the throw.
  hero->GetComponent<Rigidbody>()->AddExplosionForce(1200, {-2, 0.5f, 0}, 10, 1,
                                                     ForceMode::Impulse);
  const float peak = Peak(15);
  // Read after Peak() has run its 15 steps, so this is the place reached 0.3 s after the blast.
  // The last check then shows that the hero did not slide back from there.
  const float thrown = hero->transform()->Position().x;
  EXPECT_GT(peak, 0.3f);    // lifted off the ground
  EXPECT_GT(thrown, 1.0f);  // and away from the blast
  Step(150);
  EXPECT_TRUE(character->IsGrounded());
  EXPECT_NEAR(hero->GetComponent<Rigidbody>()->Velocity().Magnitude(), 0, 0.05f);
  EXPECT_GT(hero->transform()->Position().x, thrown);
}

TEST_F(CharacterTest, GroundedOnlyObjectsShowOnlyOnTheGround) {
  GameObject* buttons = scene().CreateGameObject("KickButton");
  // Dropped from 4 m, so three steps later it is still in the air. Even at plain gravity the fall
  // takes about 0.9 s, or 45 steps, which the 60 steps below cover.
  Character({0, 4, 0});
  character->groundedOnly.push_back(buttons);
  Step(3);
  EXPECT_FALSE(buttons->ActiveSelf());
  Step(60);
  ASSERT_TRUE(character->IsGrounded());
  EXPECT_TRUE(buttons->ActiveSelf());
  driver->jump = true;
  Step(3);
  EXPECT_FALSE(buttons->ActiveSelf());
}

TEST_F(CharacterTest, ANaNMoveIsLoggedOnceAndTheLastMoveGoesOn) {
  GameObject* hero = Character({0, 0, 0});
  Step(10);
  driver->move = {0, 0, 1};
  Step(25);
  const float before = hero->transform()->Position().z;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // One bad component spoils the whole vector: the valid z of 1 is not used by itself, and the
  // earlier move stays in force.
  driver->move = {nan, 0, 1};
  Step(25);
  // The strafing path gets a bad value too. The single log line expected below covers both this
  // call and the 25 steps of bad moves before it.
  character->StrafeMotion(nan, 1);
  EXPECT_TRUE(hero->transform()->Position().IsFinite());
  EXPECT_GT(hero->transform()->Position().z, before + 2);
  EXPECT_EQ(log.Count("ThirdPersonCharacter on \"Hero\" was asked to move by a value that is not "
                      "a number"),
            1u);
  // No step runs after the bad strafe, so this reads what the call itself left in the animator. A
  // NaN let in here would spread through later smoothing.
  EXPECT_TRUE(std::isfinite(hero->GetComponent<Animator>()->GetFloat("StrafeForward")));
}

TEST_F(CharacterTest, WithoutAnAnimatorItSaysSoOnceAndStillWalks) {
  GameObject* hero = Character({0, 0, 0}, false);
  driver->move = {0, 0, 1};
  Step(60);
  EXPECT_GT(hero->transform()->Position().z, 3);
  // The character has run for 60 steps by now, so a count of one shows that the message is not
  // repeated while the Animator stays absent.
  EXPECT_EQ(log.Count("ThirdPersonCharacter on \"Hero\" has no Animator"), 1u);
}

struct MissingCase {
  const char* name;
  bool body;
  bool capsule;
  const char* line;
};

class CharacterMissingTest : public CharacterTest,
                             public ::testing::WithParamInterface<MissingCase> {};

TEST_P(CharacterMissingTest, WithoutItsBodyOrCapsuleItSaysSoOnceAndStaysPut) {
  const MissingCase& c = GetParam();
  // Built by hand because Character() adds both the body and the capsule, and each case here
  // leaves one of them out.
  GameObject* go = scene().CreateGameObject("Hero");
  go->transform()->SetPosition({0, 0, 0});
  if (c.capsule) go->AddComponent<CapsuleCollider>()->SetCenter({0, 1, 0});
  // Without a capsule nothing would hold the body up, so gravity is switched off to keep it from
  // falling during the 30 steps.
  if (c.body) go->AddComponent<Rigidbody>()->SetUseGravity(false);
  character = go->AddComponent<ThirdPersonCharacter>();
  driver = go->AddComponent<Driver>();
  driver->move = {0, 0, 1};
  driver->jump = true;
  Step(30);
  EXPECT_NEAR(go->transform()->Position().z, 0, 1e-4f) << c.name;
  EXPECT_FALSE(character->IsGrounded()) << c.name;
  EXPECT_EQ(log.Count(c.line), 1u) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CharacterMissingTest,
    ::testing::Values(MissingCase{"NoBody", false, true,
                                  "ThirdPersonCharacter on \"Hero\" has no Rigidbody"},
                      MissingCase{"NoCapsule", true, false,
                                  "ThirdPersonCharacter on \"Hero\" has no CapsuleCollider"}),
    [](const auto& info) { return std::string(info.param.name); });

// Aiming, the character steps sideways and backwards on its own axes at a walk, facing the way
// it faced.
TEST_F(CharacterTest, StrafingCarriesTheCharacterAlongItsOwnAxesKeepingItsHeading) {
  GameObject* hero = Character({0, 0, 0});
  // The driver would call Move with a zero vector on each physics step and compete with the
  // StrafeMotion calls below.
  driver->SetEnabled(false);
  // Turned to face +X so that the hero's own axes differ from the world's: its right is now -Z.
  // Strafing along world axes by mistake would fail the checks.
  hero->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
  Step(10);
  const Vector3 facing = hero->transform()->Forward();
  const struct {
    float turn, forward;
    // Worked out once, before any motion. These directions stay valid for the second leg because
    // the heading is checked at the end of the first.
    Vector3 along;
  } steps[] = {{1, 0, hero->transform()->Right()}, {0, -1, -facing}};
  const float walk = character->moveSpeed * character->strafeSpeed;
  for (const auto& step : steps) {
    const Vector3 start = hero->transform()->Position();
    for (int i = 0; i < 50; ++i) {
      character->StrafeMotion(step.turn, step.forward);
      Step();
    }
    const Vector3 moved = hero->transform()->Position() - start;
    EXPECT_NEAR(Vector3::Dot(moved, step.along), walk, 0.3f) << "a second at a walk";
    // What is left of the motion once the part along the expected direction is taken away, that
    // is, the sideways drift. The second leg starts with speed left from the first, so some drift
    // is allowed.
    EXPECT_NEAR((moved - step.along * Vector3::Dot(moved, step.along)).Magnitude(), 0, 0.25f);
    EXPECT_GT(Vector3::Dot(hero->transform()->Forward(), facing), 0.9999f);
  }
  for (int i = 0; i < 25; ++i) {
    character->StrafeMotion(0, 0);
    Step();
  }
  EXPECT_LT(hero->GetComponent<Rigidbody>()->Velocity().Magnitude(), 0.05f) << "and stops";
}

TEST_F(CharacterTest, StrafeAndResetDriveTheirFloatsWithoutTurning) {
  GameObject* hero = Character({0, 0, 0});
  Step(10);
  auto* animator = hero->GetComponent<Animator>();
  // The driver stays enabled here with a zero move, so the strafe floats have to reach their
  // values while Move is being called as well.
  for (int i = 0; i < 30; ++i) {
    character->StrafeMotion(0.8f, -0.5f);
    Step();
  }
  EXPECT_NEAR(animator->GetFloat("StrafeTurn"), 0.8f, 0.02f);
  EXPECT_NEAR(animator->GetFloat("StrafeForward"), -0.5f, 0.02f);
  EXPECT_GT(Vector3::Dot(hero->transform()->Forward(), Vector3::forward()), 0.9999f);
  // A move that is both forward and to the side gives Forward and Turn something to be reset from.
  driver->move = {0.3f, 0, 1};
  Step(20);
  driver->move = {};
  // Stops Move from writing Forward and Turn, so the return to zero below is the work of
  // ResetAnimator.
  driver->SetEnabled(false);
  for (int i = 0; i < 30; ++i) {
    character->ResetAnimator();
    Step();
  }
  EXPECT_NEAR(animator->GetFloat("Forward"), 0, 0.02f);
  EXPECT_NEAR(animator->GetFloat("Turn"), 0, 0.02f);
}

TEST_F(CharacterTest, SprintDoublesOrHalvesTheStickOnlyWhenAllowed) {
  Character({0, 0, 0});
  // A stick of 0.8 becomes 1.6 when sprinting and 0.4 when not, and stays 0.8 once sprinting is
  // not allowed. The 1.6 shows that the result is not cut to length 1. Doubling and halving are
  // exact in floating point, so equality is a fair test.
  const Vector3 stick{0, 0, 0.8f};
  EXPECT_EQ(character->SprintScaled(stick, true), stick * 2);
  EXPECT_EQ(character->SprintScaled(stick, false), stick * 0.5f);
  character->CanUseSprint = false;
  EXPECT_EQ(character->SprintScaled(stick, true), stick);
}

// ---- cameras ----

class FollowCameraTest : public EngineTest {
 protected:
  FollowCameraTest() {
    subject = scene().CreateGameObject("Subject")->transform();
    // Away from the origin, so a camera that placed itself relative to the world and not the
    // target would be caught.
    subject->SetPosition({10, 0, 10});
    camera = scene().CreateGameObject("Camera")->AddComponent<FollowCamera>();
    camera->target = subject;
  }
  Transform* subject = nullptr;
  FollowCamera* camera = nullptr;
};

TEST_F(FollowCameraTest, SettlesBehindAndAboveAMovingTargetLookingAtIt) {
  // Gets the camera's first frame over before it is moved, so it must come back by following and
  // not by its initial placing.
  Step();
  camera->transform()->SetPosition({-40, 20, 0});  // knocked far away
  for (int i = 0; i < 150; ++i) {
    subject->SetPosition(subject->Position() + Vector3{0, 0, 0.02f});  // 1 m/s along +Z
    Step();
  }
  const Vector3 at = camera->transform()->Position();
  const Vector3 desired = camera->DesiredPosition();
  // Smooth damp trails a steady target speed by about the damping time.
  EXPECT_LT((at - desired).Magnitude(), 0.4f);
  // The target does not move along X or Y, so there is no lag there and the margin is tight. Along
  // Z the lag is allowed for with 0.4 m.
  EXPECT_NEAR(at.x, 10, 0.05f);
  EXPECT_NEAR(at.y, camera->height, 0.05f);
  EXPECT_NEAR(subject->Position().z - at.z, camera->distance, 0.4f);
  const Vector3 toLook = Vector3::Normalize(subject->Position() + camera->offset - at);
  EXPECT_GT(Vector3::Dot(camera->transform()->Forward(), toLook), 0.9999f);
}

TEST_F(FollowCameraTest, TurnsWithTheTargetAndStopsWhenFollowIsOff) {
  Step();
  subject->SetEulerAngles({0, 90, 0});  // now faces +X
  Step(200);
  // Behind a target that faces +X is the -X side, hence 10 - distance, with z level with the
  // target.
  EXPECT_LT((camera->transform()->Position() - Vector3{10 - camera->distance, camera->height, 10})
                .Magnitude(),
            0.05f);
  camera->follow = false;
  const Vector3 parked = camera->transform()->Position();
  subject->SetPosition({50, 0, 50});
  Step(50);
  // Exact equality, because a camera that is not following should not be moved at all, not even by
  // a rounding error.
  EXPECT_EQ(camera->transform()->Position(), parked);
}

TEST_F(FollowCameraTest, ALostTargetIsLoggedOnceAndTheCameraStays) {
  Step();
  const Vector3 parked = camera->transform()->Position();
  // Destroyed at once, so the target is already gone on the next step. The fixture's `subject`
  // must not be used after this.
  scene().DestroyImmediate(*subject->gameObject());
  Step(5);
  EXPECT_EQ(camera->transform()->Position(), parked);
  EXPECT_EQ(log.Count("FollowCamera on \"Camera\" has no target"), 1u);
}

TEST_F(CharacterTest, OrbitCameraPullsInFrontOfAWall) {
  GameObject* hero = Character({0, 0, 0});
  hero->SetLayer(10);
  auto* orbit = scene().CreateGameObject("Rig")->AddComponent<OrbitCamera>();
  orbit->target = hero->transform();
  // Every layer but 10, the hero's. Otherwise the hero's own capsule could count as an obstacle
  // and pull the camera in.
  orbit->obstacleMask = ~(1 << 10);
  // Level, so the camera sits straight behind the hero and its z is simply minus the distance.
  orbit->pitch = 0;
  Step(30);
  EXPECT_NEAR(orbit->CurrentDistance(), orbit->distance, 0.01f);
  EXPECT_NEAR(orbit->transform()->Position().z, -orbit->distance, 0.05f);
  GameObject* wall = scene().CreateGameObject("Wall");
  // At z = -3 and 0.5 m thick, the wall has its near face at -2.75. It spans y from -1 to 4, so it
  // cuts the line from the hero to the camera.
  wall->transform()->SetPosition({0, 1.5f, -3});
  wall->AddComponent<BoxCollider>()->SetSize({10, 5, 0.5f});
  Step(2);
  EXPECT_GT(orbit->transform()->Position().z, -2.75f);  // in front of the wall
  EXPECT_LT(orbit->transform()->Position().z, 0);
}

TEST_F(CharacterTest, OrbitCameraTurnsWithTheLookAxesWithinItsPitchLimits) {
  GameObject* hero = Character({0, 0, 0});
  auto* orbit = scene().CreateGameObject("Rig")->AddComponent<OrbitCamera>();
  orbit->target = hero->transform();
  orbit->sensitivity = 3;
  orbit->pitch = 10;
  Step(30);
  // 30 units times the sensitivity of 3 make 90 degrees of yaw.
  TouchInput::AddAxisDelta("Mouse X", 30);  // a quarter turn to the right
  Step();
  EXPECT_NEAR(orbit->yaw, 90, 1e-3f);
  Step(30);
  // Now looking along +X at the hero, from its -X side.
  EXPECT_GT(Vector3::Dot(orbit->transform()->Forward(), Vector3::right()), 0.95f);
  EXPECT_LT(orbit->transform()->Position().x, -5);
  // With the sensitivity of 3 this asks for 300 degrees, so pitch has to stop at exactly maxPitch.
  TouchInput::AddAxisDelta("Mouse Y", -100);  // far past the top limit
  Step();
  EXPECT_EQ(orbit->pitch, orbit->maxPitch);
  // Yaw adds up over time, so a NaN accepted once would stay in it for good. The input must be
  // dropped and the 90 degrees kept.
  TouchInput::AddAxisDelta("Mouse X", std::numeric_limits<float>::quiet_NaN());
  Step();
  EXPECT_NEAR(orbit->yaw, 90, 1e-3f);
}

}  // namespace
}  // namespace iron::testing
