// The dragon's attacks: key F breathes fire (the breath's events hold the dragon still, hide
// the look pad and light the flame, then undo it all), key E throws a fire ball at the throw
// frame, and neither starts while the other plays; the animal's jump is asked for while J is
// held.
#include <gtest/gtest.h>

#include <memory>

#include "enemies/Dragon.h"
#include "enemies/dog.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "support/EngineFixture.h"
#include "support/VectorExpect.h"

namespace iron {
namespace {

using C = AnimatorController;

// Lengths in seconds of the two attack states. The tests scale their waits by these, so a changed
// length moves the checks with it.
constexpr float kBreath = 2.0f;
constexpr float kThrow = 1.0f;

// Every attack and the jump start from Fly and lead back to Fly when their clip has run once
// (exitTime 1). No transition joins one attack to the other, so the controller itself can never
// cut a breath short with a throw. The event names have to match the methods the dragon offers,
// since they are the link between a clip's timing and the dragon's code.
std::shared_ptr<const AnimatorController> DragonStates() {
  auto back = [](const char* from) { return C::Transition{.from = from, .to = "Fly", .exitTime = 1.0f}; };
  auto on = [](const char* trigger, const char* to) {
    return C::Transition{.from = "Fly", .to = to, .conditions = {C::Condition::If(trigger)}};
  };
  return C::Create({
      .name = "Dragon",
      .parameters = {C::Parameter::Trigger("FlyFlame"), C::Parameter::Trigger("FireBall"),
                     C::Parameter::Trigger("Jumping")},
      .states = {{.name = "Fly"},
                 {.name = "Fly Flame Attack", .length = kBreath, .loop = false,
                  .events = {{0.1f, "FireThrow"}, {0.9f, "FireThrowOff"}}},
                 {.name = "FireBall", .length = kThrow, .loop = false, .events = {{0.5f, "ThrowFireBall"}}},
                 {.name = "Jumping", .length = 0.5f, .loop = false}},
      .transitions = {on("FlyFlame", "Fly Flame Attack"), on("FireBall", "FireBall"), on("Jumping", "Jumping"),
                      back("Fly Flame Attack"), back("FireBall"), back("Jumping")},
      .defaultState = "Fly",
  });
}

// Each test gets a fresh dragon that shares its animator and body with the fixture, already one
// step into its life when the test body runs.
class DragonTest : public testing::EngineTest {
 protected:
  // The pieces are wired before the closing Step, so the dragon's first step finds them all in
  // place. The flame is created active and found inactive by the first test, which shows that the
  // dragon puts it out by itself.
  DragonTest() {
    GameObject* body = scene().CreateGameObject("Dragon");
    body->transform()->SetPosition({3, 12, -4});
    body->AddComponent<SphereCollider>();
    rb = body->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    animator = body->AddComponent<Animator>();
    animator->SetController(DragonStates());
    dragon = body->AddComponent<Dragon>();
    dragon->anim = animator;
    dragon->_Dragon = body;
    GameObject* flame = scene().CreateGameObject("Flame", body->transform());
    // The particles do not start by themselves, so isPlaying() later proves that the attack lit
    // them.
    flame->AddComponent<ParticleSystem>()->main.playOnAwake = false;
    dragon->particle = flame;
    // The template carries the tag that Balls() searches for but is not counted itself: the flame
    // test expects zero balls while it exists. A thrown copy brings the tag along.
    GameObject* ball = scene().CreateTemplate("Ball");
    ball->SetTag("Ball");
    dragon->fireBall = ball;
    GameObject* aim = scene().CreateGameObject("Aim", body->transform());
    // The tilt differs from the dragon's own unturned rotation, so a ball that took the body's
    // facing would fail the angle check.
    aim->transform()->SetLocalRotation(Quaternion::Euler(15, 30, 0));
    dragon->fireBallSpawn = aim;
    dragon->touch_TrackPad = scene().CreateGameObject("Pad");
    Step();
  }

  // Press and release go into separate steps, so the press is seen in a step of its own. A tap
  // therefore costs two steps of animation time.
  void Tap(KeyCode key) {
    Input::Queue().Push(InputEvent::Key(key, true));
    Step();
    Input::Queue().Push(InputEvent::Key(key, false));
    Step();
  }
  // Adding 0.5 before the cast rounds to the nearest whole step. Without it a quotient such as
  // 79.9999 would be cut to 79 and the wait would fall one step short.
  void StepSeconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }
  bool Playing(Name state) const { return animator->GetCurrentAnimatorStateInfo(0).IsName(state); }
  static int Balls() { return static_cast<int>(GameObject::FindGameObjectsWithTag("Ball").size()); }

  Rigidbody* rb = nullptr;
  Animator* animator = nullptr;
  Dragon* dragon = nullptr;
};

TEST_F(DragonTest, TheFlameKeyBreathesFireWhileTheDragonHangsStill) {
  EXPECT_FALSE(dragon->particle->ActiveSelf()) << "the flame is out at the start";
  Tap(KeyCode::F);
  EXPECT_TRUE(Playing(Dragon::kFlameState));
  // 0.6 s in, the breath has passed its FireThrow event and not yet reached FireThrowOff, so all
  // effects of the first must show together.
  StepSeconds(0.3f * kBreath);
  EXPECT_TRUE(rb->IsKinematic());
  EXPECT_TRUE(dragon->particle->ActiveSelf());
  EXPECT_TRUE(dragon->particle->GetComponent<ParticleSystem>()->isPlaying());
  EXPECT_FALSE(dragon->touch_TrackPad->ActiveSelf());
  // Another 1.5 s brings the wait to 2.1 s, beyond the 2 s clip, so the state is back in Fly and
  // everything the breath changed must be undone.
  StepSeconds(0.75f * kBreath);
  EXPECT_TRUE(Playing("Fly"));
  EXPECT_FALSE(rb->IsKinematic());
  EXPECT_FALSE(dragon->particle->ActiveSelf());
  EXPECT_TRUE(dragon->touch_TrackPad->ActiveSelf());
  EXPECT_EQ(Balls(), 0);
}

TEST_F(DragonTest, TheFireBallKeyThrowsOneBallFromTheDragonAlongTheSpawnsFacing) {
  Tap(KeyCode::E);
  EXPECT_TRUE(Playing(Dragon::kFireBallState));
  // 0.7 s lies past the throw event and before the end of the 1 s clip, so exactly one ball is
  // expected.
  StepSeconds(0.7f * kThrow);
  const std::vector<GameObject*>& balls = GameObject::FindGameObjectsWithTag("Ball");
  ASSERT_EQ(balls.size(), 1u);
  testing::ExpectNear(balls[0]->transform()->Position(), dragon->transform()->Position());
  EXPECT_NEAR(Quaternion::Angle(balls[0]->transform()->Rotation(), dragon->fireBallSpawn->transform()->Rotation()), 0,
              0.01f);
  EXPECT_FALSE(rb->IsKinematic()) << "a throw never holds the dragon";
}

// Two keys tapped one after the other, the state that must be playing after both, and the number
// of balls in the end.
struct Overlap {
  KeyCode first, second;
  Name playing;
  int balls;  // thrown once both are over
};

class DragonOverlapTest : public DragonTest, public ::testing::WithParamInterface<Overlap> {};

TEST_P(DragonOverlapTest, AnAttackAskedForWhileTheOtherPlaysIsIgnored) {
  const Overlap& c = GetParam();
  Tap(c.first);
  Tap(c.second);
  EXPECT_TRUE(Playing(c.playing));
  // Three seconds would be enough for both attacks in a row. With F then E, a throw that had
  // merely been put off would run after the 2 s breath and leave one ball where none is expected.
  StepSeconds(kBreath + kThrow);
  EXPECT_TRUE(Playing("Fly")) << "nothing was left waiting";
  EXPECT_EQ(Balls(), c.balls);
}

INSTANTIATE_TEST_SUITE_P(Keys, DragonOverlapTest,
                         ::testing::Values(Overlap{KeyCode::F, KeyCode::E, Dragon::kFlameState, 0},
                                           Overlap{KeyCode::E, KeyCode::F, Dragon::kFireBallState, 1}));

// The method is called directly, without the animation. The second call must stay silent as well
// as harmless, hence a count of exactly one message.
TEST_F(DragonTest, WithoutItsPiecesItSaysSoOnceAndNothingBreaks) {
  dragon->fireBall = {};
  dragon->ThrowFireBall();
  dragon->ThrowFireBall();
  EXPECT_EQ(log.Count("has no fireBall in the inspector !"), 1u);
}

TEST_F(DragonTest, TheAnimalJumpsWhileJIsHeld) {
  auto* jumper = dragon->gameObject()->AddComponent<dog>();
  // The jumping component drives the same animator as the dragon, so its trigger lands in the
  // controller built above.
  jumper->anim = animator;
  Input::Queue().Push(InputEvent::Key(KeyCode::J, true));
  Step(2);
  EXPECT_TRUE(Playing("Jumping"));
  Input::Queue().Push(InputEvent::Key(KeyCode::J, false));
  // The jump clip lasts 0.5 s, so any jump begun before the release is long over after 1.6 s. A
  // jump asked for after the release would be a failure.
  StepSeconds(1.6f);
  EXPECT_TRUE(Playing("Fly")) << "let go, it jumps no more";
}

}  // namespace
}  // namespace iron
