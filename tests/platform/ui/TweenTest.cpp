// Tweens: easing over game time, completion, replacement, freezing at time scale 0 and ending
// with their target.
#include <gtest/gtest.h>

#include <limits>

#include "UiTestSupport.h"
#include "platform/core/Time.h"
#include "platform/ui/Tween.h"
#include "platform/ui/TweenSystem.h"
#include "platform/core/Script.h"

namespace iron {
namespace {

using testing::UiTest;

class TweenTest : public UiTest {
 protected:
  TweenTest() {
    // The bar starts empty, so a tween of its fill to 1 passes through its eased value directly: a
    // fill of 0.75 means an eased value of 0.75.
    image = UiBuilder::CreatePanel(root(), "Bar", UiLayout::Fill(), Color::white());
    image->type = Image::Type::Filled;
    image->SetFillAmount(0);
  }
  // Counts the tweens still held by this scene's system, which lets tests check that finished ones
  // are removed and not just idle.
  std::size_t Running() { return scene().GetSystem<TweenSystem>().ActiveCount(); }

  Image* image = nullptr;
};

struct EaseCase {
  Ease ease;
  float half;  // value at t = 0.5
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

// Both ends must be exact so that a tween lands on its target. An input of 2 stands for a frame
// that overshoots the duration and must give 1.
TEST_P(EaseTest, RunsFromZeroToOneThroughTheKnownMidpoint) {
  const EaseCase c = GetParam();
  EXPECT_FLOAT_EQ(EaseValue(c.ease, 0), 0);
  EXPECT_NEAR(EaseValue(c.ease, 0.5f), c.half, 1e-5);
  EXPECT_FLOAT_EQ(EaseValue(c.ease, 1), 1);
  EXPECT_FLOAT_EQ(EaseValue(c.ease, 2), 1);  // clamped
}

// The midpoints follow from the curves: 0.5 squared is 0.25 and cubed is 0.125, the Out forms are
// one minus those, and OutSine gives the sine of 45 degrees.
INSTANTIATE_TEST_SUITE_P(
    Eases, EaseTest,
    ::testing::Values(EaseCase{Ease::Linear, 0.5f}, EaseCase{Ease::InQuad, 0.25f},
                      EaseCase{Ease::OutQuad, 0.75f}, EaseCase{Ease::InOutQuad, 0.5f},
                      EaseCase{Ease::InCubic, 0.125f}, EaseCase{Ease::OutCubic, 0.875f},
                      EaseCase{Ease::OutSine, 0.70710678f}));

TEST_F(TweenTest, FillAtHalfItsTimeFollowsOutQuadAndCompletesOnce) {
  int completed = 0;
  // No ease is set here, so the expected 0.75 at half time also fixes OutQuad as the default.
  Tween::FillAmount(*image, 1, 1).OnComplete([&] { ++completed; });
  Step(25);  // 0.5 s
  EXPECT_NEAR(image->FillAmount(), 0.75f, 1e-4);
  // 25 + 24 steps of 0.02 s make 0.98 s, one frame short of the end; the next Step completes it.
  // The ten after that would expose a repeated callback.
  Step(24);
  EXPECT_EQ(completed, 0);
  Step();
  EXPECT_FLOAT_EQ(image->FillAmount(), 1);
  EXPECT_EQ(completed, 1);
  Step(10);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Running(), 0u);
}

TEST_F(TweenTest, MadeDuringAFrameStartsOnTheNext) {
  class Starter : public Script {
   public:
    Ref<Image> target;
    void Start() override { Tween::FillAmount(*target, 1, 0.1f).SetEase(Ease::Linear); }
  };
  // Start runs inside the first Step, so the tween is born mid-frame and the fill must still be 0
  // afterwards. The second Step advances it by 0.02 s of 0.1 s, which is 0.2. The target is
  // assigned before stepping because Start reads it.
  auto* starter = scene().CreateGameObject("Starter")->AddComponent<Starter>();
  starter->target = image;
  Step();
  EXPECT_FLOAT_EQ(image->FillAmount(), 0);
  Step();
  EXPECT_NEAR(image->FillAmount(), 0.2f, 1e-5);
}

TEST_F(TweenTest, FadeChangesOnlyTheAlpha) {
  image->color = Color(0.2f, 0.4f, 0.6f, 1);
  Tween::Fade(*image, 0, 0.5f).SetEase(Ease::Linear);
  // Ten steps are 0.2 s of 0.5 s, so alpha has gone 40% of the way from 1 to 0 and stands at 0.6.
  Step(10);
  EXPECT_NEAR(image->color.a, 0.6f, 1e-4);
  EXPECT_EQ(image->color.r, 0.2f);
  EXPECT_EQ(image->color.b, 0.6f);
}

TEST_F(TweenTest, FrozenAtTimeScaleZeroUnlessItRunsOnRealTime) {
  Image* menu = UiBuilder::CreatePanel(root(), "Pause", UiLayout::Fill(), Color::white());
  Tween::FillAmount(*image, 1, 1);
  Tween::Fade(*menu, 0, 0.2f).SetEase(Ease::Linear).SetUnscaledTime();
  Time::SetTimeScale(0);
  // 0.4 s of real time pass: enough for the unscaled 0.2 s fade to finish, while the fill stays at
  // 0. After the scale returns, 25 steps give the ordinary half-time value, so none of the frozen
  // time was counted.
  Step(20);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0);
  EXPECT_NEAR(menu->color.a, 0, 1e-5);
  Time::SetTimeScale(1);
  Step(25);
  EXPECT_NEAR(image->FillAmount(), 0.75f, 1e-4);
}

TEST_F(TweenTest, KilledWithItsImageWithoutCallingBack) {
  bool completed = false;
  const Tween tween = Tween::FillAmount(*image, 1, 1).OnComplete([&] { completed = true; });
  Step(10);
  Destroy(image->gameObject());
  Step();
  EXPECT_FALSE(tween.IsActive());
  // 1.2 s is more than the tween's whole duration, so a completion that was merely delayed would
  // show up. The empty log shows that losing the image is not treated as an error.
  Step(60);
  EXPECT_FALSE(completed);
  EXPECT_EQ(Running(), 0u);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(TweenTest, ValueTweenEndsWithItsOwner) {
  GameObject* owner = scene().CreateGameObject("Owner");
  float shown = 0;
  int calls = 0;
  // The owner only ties the tween to a lifetime; the value goes to the callback, which would keep
  // counting if the tween outlived it.
  Tween::Value(owner, 0, 100, 1, [&](float v) { shown = v, ++calls; });
  Step(5);
  EXPECT_GT(shown, 0);
  Destroy(owner);
  Step();
  // The count is taken after the Step that follows Destroy, so a last call within that frame is
  // allowed.
  const int before = calls;
  Step(5);
  EXPECT_EQ(calls, before);
}

TEST_F(TweenTest, ANewTweenOnTheSamePropertyReplacesTheRunningOne) {
  bool firstCompleted = false;
  Tween first = Tween::FillAmount(*image, 1, 1).OnComplete([&] { firstCompleted = true; });
  Step(10);
  const Tween second = Tween::FillAmount(*image, 0, 0.2f).SetEase(Ease::Linear);
  Tween::Fade(*image, 0.5f, 0.2f);  // another property: both run
  // The first tween is already inactive before any Step: the replacement happens when the second
  // is created, and without calling its completion.
  EXPECT_FALSE(first.IsActive());
  Step(10);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0);
  EXPECT_FLOAT_EQ(image->color.a, 0.5f);
  EXPECT_FALSE(firstCompleted);
  EXPECT_FALSE(second.IsActive());
}

TEST_F(TweenTest, ValueTweensReplaceEachOtherOnlyWithTheSameKey) {
  GameObject* owner = scene().CreateGameObject("Owner");
  float a = 0, b = 0;
  Tween::Value(
      owner, 0, 1, 1, [&](float v) { a = v; }, "Score");
  Tween::Value(owner, 0, 1, 1, [&](float v) { b = v; });
  // Running from 5 to 5 makes every value it writes 5, which the replaced tween, limited to 0 to
  // 1, could not have written. The tween without a key is left alone, hence two running.
  const Tween again = Tween::Value(
      owner, 5, 5, 1, [&](float v) { a = v; }, "Score");
  Step();
  EXPECT_FLOAT_EQ(a, 5);
  EXPECT_GT(b, 0);
  EXPECT_EQ(Running(), 2u);
  (void)again;
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
  int stage = 0;
  // The inner tween is created on the same property while the outer one is completing. It must not
  // be removed along with it, and it needs five more steps for its own 0.1 s.
  Tween::FillAmount(*image, 1, 0.1f).OnComplete([&] {
    stage = 1;
    Tween::FillAmount(*image, 0, 0.1f).OnComplete([&] { stage = 2; });
  });
  Step(5);
  EXPECT_EQ(stage, 1);
  Step(5);
  EXPECT_EQ(stage, 2);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  bool completed = false;
  Tween tween = Tween::FillAmount(*image, 0.8f, 5).OnComplete([&] { completed = true; });
  Step();
  // After one frame of a 5 s tween, Kill(true) writes the end value and calls the completion at
  // once, with no further Step.
  tween.Kill(true);
  EXPECT_FLOAT_EQ(image->FillAmount(), 0.8f);
  EXPECT_TRUE(completed);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, ACallbackThatThrowsIsLoggedAndEndsOnlyItsTween) {
  // A duration of 0.02 s is a single step, so the callback throws early, while the other tween
  // still has frames to run. That one has a null owner and must reach 1 regardless.
  Tween::FillAmount(*image, 1, 0.02f).OnComplete([] { throw MissingReferenceError("gone"); });
  float other = 0;
  Tween::Value(nullptr, 0, 1, 0.1f, [&](float v) { other = v; });
  Step(10);
  EXPECT_TRUE(log.Contains("a tween's completion of Image on 'Bar' failed: gone"));
  EXPECT_FLOAT_EQ(other, 1);
}

TEST_F(TweenTest, NonFiniteTargetsAreRefused) {
  // The NaN is caught at creation: the caller gets an inactive handle and a log line, and no tween
  // starts.
  const Tween t = Tween::FillAmount(*image, std::numeric_limits<float>::quiet_NaN(), 1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_TRUE(log.Contains("was refused"));
}

}  // namespace
}  // namespace iron
