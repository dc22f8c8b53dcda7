// Where the game asks for ads: panel callers, enable/disable bindings, the offer wall and the
// house advert.
#include <gtest/gtest.h>

#include "ads/AdsCallingSample.h"
#include "ads/EnableDisableEventHandler.h"
#include "ads/OfferWall.h"
#include "ads/QuorvelSDK.h"
#include "ads/RandomAd.h"
#include "ads/StoreLink.h"
#include "core/GameManager.h"
#include "platform/core/Scene.h"
#include "platform/services/Application.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

// Drives the components that ask for ads through scene events and direct calls, then judges them
// by log lines, active flags, running coroutines and opened links. GameManager state and
// QuorvelSDK::Instance outlive a single test, so the fixture resets the manager on both sides of
// each test and clears Instance at the end. A test that needs the wrapper adds it to its own
// scene.
class AdPlacementTest : public testing::EngineTest {
 protected:
  AdPlacementTest() { GameManager::ResetForTests(); }
  ~AdPlacementTest() override {
    QuorvelSDK::Instance = nullptr;
    GameManager::ResetForTests();
  }
};

TEST_F(AdPlacementTest, CallerPanelAsksForTheMRecEachTimeItAppearsAndNeverHidesIt) {
  scene().CreateGameObject("Ads")->AddComponent<QuorvelSDK>();
  GameObject* panel = scene().CreateGameObject("Panel");
  panel->AddComponent<AdsCallingSample>();
  // Adding the component to an active panel already counted as one appearance. Going off and on
  // again makes the second, hence two requests, and the switch-off in between must log no hide.
  panel->SetActive(false);
  panel->SetActive(true);
  EXPECT_EQ(log.Count("Show MREC..."), 2u);
  EXPECT_EQ(log.Count("Hide MREC..."), 0u);
}

TEST_F(AdPlacementTest, CallerWithoutAWrapperDoesNothing) {
  auto* caller = scene().CreateGameObject("Panel")->AddComponent<AdsCallingSample>();
  caller->ShowInterstitial();
  caller->RewardedAdReward();
  // The wrapper writes this line itself when an interstitial isn't ready, so its absence shows
  // that the call ended before reaching any wrapper.
  EXPECT_FALSE(log.Contains("Ad not ready Interstitial..."));
  EXPECT_TRUE(log.Contains("Rewarded ad reward callback"));
}

TEST_F(AdPlacementTest, EnableDisableHandlerRaisesItsEvents) {
  GameObject* panel = scene().CreateGameObject("Panel");
  // The panel is off before the handler is added, so no enable event can fire before the listeners
  // are attached.
  panel->SetActive(false);
  auto* handler = panel->AddComponent<EnableDisableEventHandler>();
  std::vector<std::string> heard;
  handler->onEnableEvent.AddListener([&] { heard.push_back("enable"); });
  handler->onDisableEvent.AddListener([&] { heard.push_back("disable"); });
  panel->SetActive(true);
  panel->SetActive(false);
  EXPECT_EQ(heard, (std::vector<std::string>{"enable", "disable"}));
}

TEST_F(AdPlacementTest, CompletedOfferHidesLaterOfferWallsForTheRun) {
  GameObject* offer = scene().CreateGameObject("Offer");
  auto* wall = scene().CreateGameObject("Wall")->AddComponent<OfferWall>();
  wall->OfferWall1 = offer;
  Step();
  EXPECT_FALSE(offer->ActiveSelf());
  EXPECT_EQ(wall->RunningCoroutineCount(), 1u);
  // Shown by hand, so that the hiding checked after the video completes is a real change and not
  // the state left by the first frame.
  offer->SetActive(true);
  wall->RewardedVideoCompleted();
  EXPECT_TRUE(GameManager::Instance().SessionAd);
  EXPECT_FALSE(offer->ActiveSelf());

  // A second wall in the same run finds SessionAd set: it hides its offer and leaves no coroutine
  // running to bring it back.
  GameObject* laterOffer = scene().CreateGameObject("Offer2");
  auto* later = scene().CreateGameObject("Wall2")->AddComponent<OfferWall>();
  later->OfferWall1 = laterOffer;
  Step();
  EXPECT_FALSE(laterOffer->ActiveSelf());
  EXPECT_EQ(later->RunningCoroutineCount(), 0u);
}

TEST_F(AdPlacementTest, HouseAdvertShowsExactlyOneButtonEachWayAboutHalfTheTime) {
  int showsA = 0;
  constexpr int kRuns = 400;
  for (int i = 0; i < kRuns; ++i) {
    GameObject* a = scene().CreateGameObject("A");
    GameObject* b = scene().CreateGameObject("B");
    auto* ad = scene().CreateGameObject("Ad")->AddComponent<RandomAd>();
    ad->PromoButtonA = a;
    ad->PromoButtonB = b;
    Step();
    ASSERT_NE(a->ActiveSelf(), b->ActiveSelf());
    EXPECT_EQ(a->ActiveSelf(), ad->RandNum == 1);
    showsA += a->ActiveSelf() ? 1 : 0;
    DestroyImmediate(a);
    DestroyImmediate(b);
    DestroyImmediate(ad->gameObject());
  }
  // An even pick over 400 runs gives 200 on average with a standard deviation of 10, so the limits
  // of 160 and 240 lie four deviations out and chance alone almost never fails this.
  EXPECT_GT(showsA, kRuns * 4 / 10);
  EXPECT_LT(showsA, kRuns * 6 / 10);
}

TEST_F(AdPlacementTest, HouseAdvertOpensItsStorePage) {
  auto* ad = scene().CreateGameObject("Ad")->AddComponent<RandomAd>();
  ad->PromoButtonAClick();
  ASSERT_FALSE(Application::OpenedUrls().empty());
  EXPECT_EQ(Application::OpenedUrls().back(), StoreLink::Prefix() + ad->PromoBundleA);
}

TEST_F(AdPlacementTest, StoreLinkRefusesOddBundleIds) {
  EXPECT_EQ(StoreLink::ForBundle("com.example.game"), StoreLink::Prefix() + "com.example.game");
  // An empty id, a query separator, a space, a path step and a trailing newline each yield an
  // empty link instead of a store address.
  for (const char* bad : {"", "com.x&y=1", "a b", "../x", "id\n"}) {
    EXPECT_EQ(StoreLink::ForBundle(bad), "") << bad;
  }
}

}  // namespace
}  // namespace iron
