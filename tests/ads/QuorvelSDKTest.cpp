// The ad wrapper against the simulated network: consent, start-up, loading with back-off,
// showing, rewards and the fixed log lines.
#include <gtest/gtest.h>

#include <cmath>

#include "ads/AdSettings.h"
#include "ads/QuorvelSDK.h"
#include "platform/core/Scene.h"
#include "platform/services/StoredSettings.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

// Runs the ad wrapper against the simulated network, with game time moved on by Step, and reads
// the results from the network's state and the log. A usual test calls StartAds, shows an ad,
// steps past its countdown and closes it, since closing is what triggers the reload. Loads are
// instant and always filled unless a test queues scriptedLoadResults, so failures happen only
// where they are scripted. QuorvelSDK::Instance is static and is cleared after each test.
class QuorvelSDKTest : public testing::EngineTest {
 protected:
  QuorvelSDKTest() {
    // At 50 frames a second this is 5 frames, so the 10 frames in StartAds carry the wrapper past
    // start-up.
    network().settings.initializationDelay = 0.1f;
    network().settings.loadLatency = 0.0f;
    // The countdown lasts 25 frames; tests step 30 before closing an ad.
    network().settings.fullScreenDuration = 0.5f;
    network().settings.fillRate = 1.0f;
    sdk = scene().CreateGameObject("Ads")->AddComponent<QuorvelSDK>();
    // Stores each line with its game time, which the back-off tests need to measure the gaps
    // between loads.
    timedSink = Debug::AddSink([this](LogLevel, const std::string& line) {
      timedLines.emplace_back(Time::time(), line);
    });
  }
  ~QuorvelSDKTest() override {
    // The sink captures this, so it must go before the fixture does.
    Debug::RemoveSink(timedSink);
    QuorvelSDK::Instance = nullptr;
  }
  AdMediation& network() { return AdMediation::Get(); }
  void StartAds() {
    sdk->InitializeAds();
    Step(10);
  }
  // Matches whole lines only and returns the times in the order they were logged, so neighbouring
  // entries can be subtracted.
  std::vector<float> TimesOf(const std::string& line) const {
    std::vector<float> out;
    for (const auto& [t, l] : timedLines) {
      if (l == line) out.push_back(t);
    }
    return out;
  }

  // A plain pointer to a component on a scene object; it dangles once a test destroys that object.
  QuorvelSDK* sdk = nullptr;
  int timedSink = 0;
  std::vector<std::pair<float, std::string>> timedLines;
};

TEST_F(QuorvelSDKTest, KeyAndUnitsComeFromTheSettingsFile) {
  EXPECT_EQ(sdk->SdkKey.size(), 86u);
  EXPECT_EQ(sdk->SdkKey, AdSettings::Get().sdkKey);
  EXPECT_FALSE(sdk->InterstitialAdUnitId.empty());
  EXPECT_EQ(QuorvelSDK::Instance.get(), sdk);
}

TEST_F(QuorvelSDKTest, ConsentFollowsTheStoredDecision) {
  struct Case {
    bool stored;
    int value;
    bool consent;
  };
  // No stored decision counts as a refusal, just like a stored 0; only the stored 1 gives consent.
  // Do-not-sell is the opposite in each case.
  for (const Case c : {Case{false, 0, false}, Case{true, 0, false}, Case{true, 1, true}}) {
    StoredSettings::DeleteKey("HSA");
    if (c.stored) StoredSettings::SetInt("HSA", c.value);
    sdk->InitializeAds();
    EXPECT_EQ(network().HasUserConsent(), c.consent);
    EXPECT_EQ(network().IsDoNotSell(), !c.consent);
  }
}

TEST_F(QuorvelSDKTest, ReadySdkSetsUpTheFormatsAndNeverLogsTheKey) {
  StartAds();
  EXPECT_TRUE(log.Contains("Loading Interstitial..."));
  EXPECT_TRUE(log.Contains("Loading Rewarded Ad..."));
  EXPECT_TRUE(log.Contains("Interstitial loaded"));
  EXPECT_TRUE(log.Contains("Rewarded ad loaded"));
  EXPECT_TRUE(log.Contains("Banner ad loaded"));
  EXPECT_TRUE(log.Contains("MRec ad loaded"));
  EXPECT_FALSE(log.Contains("Loading Rewarded Interstitial..."));
  EXPECT_FALSE(log.Contains(sdk->SdkKey));
  ASSERT_EQ(network().AdViews().size(), 2u);
  // The banner is created first and the MRec second, an order the later visibility checks rely on
  // when they index the views.
  EXPECT_EQ(network().AdViews()[0].position, AdViewPosition::TopCenter);
  EXPECT_EQ(network().AdViews()[0].background, Color(0, 0, 0, 1));
  EXPECT_EQ(network().AdViews()[1].position, AdViewPosition::BottomRight);
  EXPECT_FALSE(network().AdViews()[0].visible);
}

TEST_F(QuorvelSDKTest, ShowBeforeReadyLogsNotReadyAndGrantsNothing) {
  int rewards = 0;
  sdk->OnRewardedAdReward.AddListener([&] { ++rewards; });
  sdk->ShowRewardedAd();
  sdk->ShowInterstitial();
  EXPECT_TRUE(log.Contains("Rewarded Ad not ready..."));
  EXPECT_TRUE(log.Contains("Ad not ready Interstitial..."));
  EXPECT_FALSE(network().FullScreenAd().has_value());
  EXPECT_EQ(rewards, 0);
}

TEST_F(QuorvelSDKTest, ClosingAnInterstitialReloadsAtOnce) {
  StartAds();
  sdk->ShowInterstitial();
  ASSERT_TRUE(network().FullScreenAd().has_value());
  EXPECT_FALSE(network().CloseFullScreenAd());  // the countdown still runs
  Step(30);
  // Cleared after the wait, so the first two lines can only come from closing the ad. More may
  // follow, since the reload completes without latency.
  log.Clear();
  EXPECT_TRUE(network().CloseFullScreenAd());
  ASSERT_GE(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[0], "Interstitial dismissed");
  EXPECT_EQ(log.Lines()[1], "Loading Interstitial...");
}

TEST_F(QuorvelSDKTest, RewardIsRaisedOncePerGrantBeforeItsLogLine) {
  StartAds();
  // The listener and the log sink append to one list, which makes their relative order visible.
  std::vector<std::string> order;
  sdk->OnRewardedAdReward.AddListener([&] { order.push_back("reward event"); });
  const int sink = Debug::AddSink([&](LogLevel, const std::string& line) {
    if (line == "Rewarded ad received reward") order.push_back(line);
  });
  sdk->ShowRewardedAd();
  Step(30);
  network().CloseFullScreenAd();
  // The sink holds a reference to the local list, so it has to be removed before the test returns.
  Debug::RemoveSink(sink);
  EXPECT_EQ(order, (std::vector<std::string>{"reward event", "Rewarded ad received reward"}));
}

TEST_F(QuorvelSDKTest, FailedLoadsBackOffAndASuccessRestartsTheSequence) {
  // Only the rewarded video asks the network for ads; the others have no unit.
  sdk->InterstitialAdUnitId.clear();
  sdk->BannerAdUnitId.clear();
  sdk->MRecAdUnitId.clear();
  for (int i = 0; i < 7; ++i) network().scriptedLoadResults.push_back(AdErrorCode::NoFill);
  // An empty error means a successful load. The queue is thus seven failures, a success, and one
  // more failure kept for the reload after the ad is shown.
  network().scriptedLoadResults.push_back(std::nullopt);
  network().scriptedLoadResults.push_back(AdErrorCode::NetworkError);
  sdk->InitializeAds();
  // The seven waits add up to 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 s, so all of them fit.
  Step(50 * 200);  // 200 s of game time at 50 frames a second
  std::vector<float> loads = TimesOf("Loading Rewarded Ad...");
  // The first load plus one retry for each of the seven failures; the eighth succeeds and ends the
  // sequence.
  ASSERT_EQ(loads.size(), 8u);
  const float expected[] = {2, 4, 8, 16, 32, 64, 64};
  for (int i = 0; i < 7; ++i) {
    EXPECT_NEAR(loads[i + 1] - loads[i], expected[i], 0.05f) << "after failure " << i + 1;
  }
  EXPECT_TRUE(log.Contains("Rewarded ad failed to load with error code: NoFill"));
  EXPECT_EQ(sdk->rewardedRetryAttempt, 0);

  // Shown and closed, it reloads at once; that load fails and waits 2 s again.
  sdk->ShowRewardedAd();
  Step(30);
  network().CloseFullScreenAd();
  Step(50 * 3);
  loads = TimesOf("Loading Rewarded Ad...");
  // Closing adds the ninth load, which fails, and its retry is the tenth. The gap is 2 s and not
  // 64 because the success set the attempt count back to 0.
  ASSERT_EQ(loads.size(), 10u);
  EXPECT_NEAR(loads[9] - loads[8], 2.0f, 0.05f);
  EXPECT_TRUE(log.Contains("Rewarded ad failed to load with error code: NetworkError"));
}

TEST_F(QuorvelSDKTest, BackOffDelayTable) {
  // The delay doubles from 1 s and stays at 64 from the sixth attempt on. The count is raised
  // before the wait, so the first failure waits RetryDelay(1) = 2 s.
  const float expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
  for (int n = 0; n < 9; ++n) EXPECT_FLOAT_EQ(QuorvelSDK::RetryDelay(n), expected[n]);
}

TEST_F(QuorvelSDKTest, BackOffWaitsInGameTime) {
  network().scriptedLoadResults = {AdErrorCode::NoFill, AdErrorCode::NoFill,
                                   AdErrorCode::NoFill, AdErrorCode::NoFill};
  StartAds();
  const std::size_t loadsBefore = TimesOf("Loading Interstitial...").size();
  Time::SetTimeScale(0);
  // 500 frames would be 10 s at normal speed, well past the first 2 s wait, yet with time stopped
  // no retry may come due.
  Step(500);
  EXPECT_EQ(TimesOf("Loading Interstitial...").size(), loadsBefore);
  Time::SetTimeScale(1);
}

TEST_F(QuorvelSDKTest, BannerAndMRecLogAfterTheCall) {
  StartAds();
  sdk->ShowBannerAd();
  EXPECT_TRUE(network().AdViews()[0].visible);
  sdk->HideBannerAd();
  sdk->ShowMRecAd();
  sdk->HideMRecAd();
  for (const char* line : {"Show Banner...", "Hide Banner...", "Show MREC...", "Hide MREC..."}) {
    EXPECT_TRUE(log.Contains(line)) << line;
  }
  EXPECT_FALSE(network().AdViews()[1].visible);
}

TEST_F(QuorvelSDKTest, AWrapperFromALaterSceneTakesOverTheHandlers) {
  StartAds();
  DestroyImmediate(sdk->gameObject());
  auto* next = scene().CreateGameObject("Ads2")->AddComponent<QuorvelSDK>();
  EXPECT_EQ(QuorvelSDK::Instance.get(), next);
  // Nothing initializes the network again here: it still holds the interstitial loaded under the
  // first wrapper, and the new one can show it.
  next->ShowInterstitial();
  Step(30);
  // With the earlier lines gone, the loading line can only come from the new wrapper answering the
  // close.
  log.Clear();
  network().CloseFullScreenAd();
  EXPECT_TRUE(log.Contains("Loading Interstitial..."));
}

}  // namespace
}  // namespace iron
