// What the player sees of the simulated ad network: the card, its countdown and close button,
// the banner and rectangle, and the debugger.
#include <gtest/gtest.h>

#include "platform/core/Scene.h"
#include "platform/packages/AdMediation.h"
#include "platform/packages/AdPresenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

// Drives the simulated ad network through its public calls, steps frames, and then looks the
// resulting views up by name in the scene, as a player would find them. The constructor sets both
// delays to zero before it initializes the network and steps twice, so each test begins after that
// start-up. Tests load or create an ad, step, show it, and step again before looking at the views,
// because the views follow the network's state across frames.
class AdPresenterTest : public testing::EngineTest {
 protected:
  AdPresenterTest() {
    network().settings.initializationDelay = 0;
    network().settings.loadLatency = 0;
    network().settings.fullScreenDuration = 1.0f;
    network().SetSdkKey("secret-key-value");
    network().InitializeSdk();
    Step(2);
  }
  AdMediation& network() { return AdMediation::Get(); }
  // Joins the two names into one path, so "Ad Card" and "Close" look up "Ad Card/Close" under the
  // canvas. Gives null if the root, the canvas or the last object is absent.
  GameObject* FindIn(const char* parent, const char* path) {
    GameObject* p = GameObject::Find("Ad Network Views");
    if (p == nullptr) return nullptr;
    Transform* canvas = p->transform()->Find("Ad Canvas");
    Transform* found = canvas != nullptr ? canvas->Find(std::string(parent) + "/" + path) : nullptr;
    return found != nullptr ? found->gameObject() : nullptr;
  }
};

TEST_F(AdPresenterTest, NothingShownMeansNoViews) {
  EXPECT_EQ(GameObject::Find("Ad Network Views"), nullptr);
}

TEST_F(AdPresenterTest, CardCountsDownThenClosesWithItsButton) {
  network().LoadAd(AdFormat::Interstitial, "unit");
  Step(2);
  network().ShowAd(AdFormat::Interstitial, "unit");
  Step(2);
  GameObject* card = FindIn("Ad Card", "Countdown");
  ASSERT_NE(card, nullptr);
  EXPECT_TRUE(card->ActiveInHierarchy());
  EXPECT_EQ(card->GetComponent<Text>()->text, "Close in 1");
  Button* close = FindIn("Ad Card", "Close")->GetComponent<Button>();
  EXPECT_FALSE(close->interactable);
  // A press while the button is not interactable must leave the ad up, which the next line checks.
  close->Press();
  EXPECT_TRUE(network().FullScreenAd().has_value());
  // Sixty frames must outlast the one-second countdown set in the constructor.
  Step(60);
  EXPECT_TRUE(close->interactable);
  close->Press();
  EXPECT_FALSE(network().FullScreenAd().has_value());
  Step();
  EXPECT_FALSE(FindIn("Ad Card", "Countdown")->ActiveInHierarchy());
}

TEST_F(AdPresenterTest, BannerAndRectangleFollowTheirViews) {
  network().CreateAdView(AdFormat::Banner, "banner", AdViewPosition::TopCenter);
  network().SetAdViewBackgroundColor(AdFormat::Banner, "banner", Color(0, 0, 0, 1));
  network().CreateAdView(AdFormat::MRec, "mrec", AdViewPosition::BottomRight);
  Step(2);
  network().ShowAdView(AdFormat::Banner, "banner");
  Step();
  GameObject* views = GameObject::Find("Ad Network Views");
  ASSERT_NE(views, nullptr);
  Transform* canvas = views->transform()->Find("Ad Canvas");
  EXPECT_TRUE(canvas->Find("Banner Ad")->gameObject()->ActiveSelf());
  // Created but not yet shown, the rectangle has its object already, only inactive.
  EXPECT_FALSE(canvas->Find("MRec Ad")->gameObject()->ActiveSelf());
  network().HideAdView(AdFormat::Banner, "banner");
  network().ShowAdView(AdFormat::MRec, "mrec");
  Step();
  EXPECT_FALSE(canvas->Find("Banner Ad")->gameObject()->ActiveSelf());
  EXPECT_TRUE(canvas->Find("MRec Ad")->gameObject()->ActiveSelf());
}

TEST_F(AdPresenterTest, DebuggerListsUnitsButNeverTheKey) {
  network().LoadAd(AdFormat::Rewarded, "rewarded-unit");
  Step(2);
  network().ShowMediationDebugger();
  Step(2);
  Text* lines = FindIn("Mediation Debugger", "Lines")->GetComponent<Text>();
  // Finding the unit first proves the text was filled in, so the missing key below is not just an
  // empty list.
  EXPECT_NE(lines->text.find("rewarded-unit': ready"), std::string::npos);
  EXPECT_EQ(lines->text.find("secret-key-value"), std::string::npos);
  FindIn("Mediation Debugger", "Hide")->GetComponent<Button>()->Press();
  EXPECT_FALSE(network().IsMediationDebuggerShown());
}

}  // namespace
}  // namespace iron
