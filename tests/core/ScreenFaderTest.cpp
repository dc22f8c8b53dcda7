// The screen fader: which fader serves a scene, fades in and out in game time, and the end of
// a fade reaching whoever waits on it.
#include <gtest/gtest.h>

#include <cmath>

#include "CoreTestSupport.h"
#include "core/ScreenFader.h"
#include "platform/ui/Image.h"

namespace iron {
namespace {

// Puts faders on game objects, advances frames with Step and reads the image's alpha and enabled
// state, where 1 covers the view and 0 clears it. A fade sets its starting alpha at once, moves it
// over the given game seconds, then runs the callback; the last argument decides whether the image
// is disabled at the end. Fades that cannot run properly must still reach the callback.
class ScreenFaderTest : public testing::CoreTest {
 protected:
  ScreenFader* MakeFader(const char* name = "Fader") {
    GameObject* go = scene().CreateGameObject(name);
    go->AddComponent<RectTransform>();
    Image* image = go->AddComponent<Image>();
    image->color = Color(0.1f, 0.2f, 0.3f, 1);
    // Added last because the fader looks for its Image as it is added; a fader without one logs an
    // error at that point.
    return go->AddComponent<ScreenFader>();
  }
  static Image& ImageOf(ScreenFader* fader) { return *fader->_image; }
};

TEST_F(ScreenFaderTest, TheFirstFaderServesTheSceneAndStartsHidden) {
  ScreenFader* first = MakeFader("First");
  ScreenFader* second = MakeFader("Second");
  EXPECT_EQ(ScreenFader::Instance.get(), first);
  EXPECT_FALSE(ImageOf(first).Enabled());
  EXPECT_FALSE(ImageOf(second).Enabled());

  DestroyImmediate(first->gameObject());
  EXPECT_FALSE(ScreenFader::Instance) << "the slot empties with its fader";
  // "Second" still exists but does not move up; the empty slot goes to the next fader made.
  MakeFader("Third");
  EXPECT_EQ(ScreenFader::Instance->gameObject()->name, "Third");
}

TEST_F(ScreenFaderTest, FadeOutClearsTheImageAndDisablesItAfterTheDuration) {
  ScreenFader* fader = MakeFader();
  int ended = 0;
  fader->FadeOut(
      1.0f, [&] { ++ended; }, true);
  Image& image = ImageOf(fader);
  EXPECT_TRUE(image.Enabled());
  EXPECT_EQ(image.color.a, 1.0f);

  // Out-quad progress at half time is 1 - 0.5 * 0.5 = 0.75, leaving an alpha of 0.25.
  Step(26);  // half way: out-quad has cleared three quarters
  EXPECT_NEAR(image.color.a, 0.25f, 0.03f);
  EXPECT_TRUE(image.Enabled());
  EXPECT_EQ(ended, 0);
  Step(25);
  EXPECT_EQ(image.color.a, 0.0f);
  EXPECT_FALSE(image.Enabled());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(image.color.r, 0.1f) << "only the alpha fades";
}

TEST_F(ScreenFaderTest, FadeInCoversTheViewAndStaysShownWhenAsked) {
  ScreenFader* fader = MakeFader();
  bool ended = false;
  fader->FadeIn(
      0.5f, [&] { ended = true; }, false);
  EXPECT_EQ(ImageOf(fader).color.a, 0.0f);
  Step(26);
  EXPECT_TRUE(ended);
  EXPECT_EQ(ImageOf(fader).color.a, 1.0f);
  EXPECT_TRUE(ImageOf(fader).Enabled());
}

TEST_F(ScreenFaderTest, AFadeWaitsWhileGameTimeIsStopped) {
  ScreenFader* fader = MakeFader();
  Time::SetTimeScale(0);
  // The callback is empty, and calling an empty std::function throws, so the end of the fade must
  // do without it.
  fader->FadeOut(0.2f, {}, true);
  Step(30);
  EXPECT_EQ(ImageOf(fader).color.a, 1.0f);
  Time::SetTimeScale(1);
  Step(12);
  EXPECT_FALSE(ImageOf(fader).Enabled());
}

TEST_F(ScreenFaderTest, UnusableFadesStillReachTheirEnd) {
  struct Case {
    float from, to, duration;
  };
  // Comparisons with NaN are false, so a plain test of elapsed time against such a duration would
  // never finish.
  for (const Case c : {Case{1, 0, std::nanf("")}, Case{1, 0, -2}, Case{std::nanf(""), 1, 1}}) {
    ScreenFader* fader = MakeFader();
    bool ended = false;
    fader->DoFade(
        c.from, c.to, c.duration, [&] { ended = true; }, true);
    Step(2);
    EXPECT_TRUE(ended) << c.from << " " << c.to << " " << c.duration;
    EXPECT_FALSE(ImageOf(fader).Enabled());
  }
  // One message per case, at either level.
  EXPECT_EQ(log.Lines(LogLevel::Warning).size() + log.Lines(LogLevel::Error).size(), 3u);
}

TEST_F(ScreenFaderTest, AFaderWithoutAnImageSaysSoAndStillCallsBack) {
  ScreenFader* fader = scene().CreateGameObject("Bare")->AddComponent<ScreenFader>();
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  bool ended = false;
  fader->FadeIn(1, [&] { ended = true; });
  // No Step has run, so the callback came from within FadeIn itself.
  EXPECT_TRUE(ended);
}

}  // namespace
}  // namespace iron
