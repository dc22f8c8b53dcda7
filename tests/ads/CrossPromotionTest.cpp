// The promotion panel: the account's list from its XML resource, the rotation timing, the
// store link, and the shared list.
#include <gtest/gtest.h>

#include <fstream>

#include "ads/CrossPromotion.h"
#include "ads/StoreLink.h"
#include "platform/core/Scene.h"
#include "platform/services/Application.h"
#include "platform/services/Resources.h"
#include "support/EngineFixture.h"

namespace iron {
namespace {

// Builds promotion panels in code and follows them from loading the list, through rotation, to the
// link a tap opens. GetGames fills the static PromoGames, which every panel reads, while
// RepeatPromo moves one panel on through it using that panel's own index. Because the list and the
// resource root are static, the fixture resets the list before and after each test and the root
// afterwards.
class CrossPromotionTest : public testing::EngineTest {
 protected:
  CrossPromotionTest() { CrossPromotion::ResetForTests(); }
  ~CrossPromotionTest() override {
    CrossPromotion::ResetForTests();
    Resources::ResetForTests();
  }

  // The root is both the component's object and its PromotionPanel, with the banner and frame as
  // children, so switching off the root takes both styles with it. The style and references are
  // set before any frame is stepped.
  CrossPromotion* MakePanel(Promo style) {
    GameObject* root = scene().CreateGameObject("Promotion");
    auto* promo = root->AddComponent<CrossPromotion>();
    promo->PromoType = style;
    promo->PromotionPanel = root;
    promo->BannerPanel = scene().CreateGameObject("Banner", root->transform());
    promo->FramePanel = scene().CreateGameObject("Frame", root->transform());
    promo->Icon_banner = promo->BannerPanel->AddComponent<Image>();
    promo->Icon_frame = promo->FramePanel->AddComponent<Image>();
    promo->Name_banner = promo->BannerPanel->AddComponent<Text>();
    return promo;
  }
};

TEST_F(CrossPromotionTest, ListComesFromTheAccountsXmlInFileOrder) {
  CrossPromotion* promo = MakePanel(Promo::Banner);
  promo->GetGames();
  EXPECT_TRUE(CrossPromotion::Initialized);
  ASSERT_EQ(CrossPromotion::PromoGames.size(), 3u);
  EXPECT_EQ(CrossPromotion::PromoGames[0].Name, "Sky Raiders");
  EXPECT_EQ(CrossPromotion::PromoGames[0].BundleID, "com.velmora.skyraiders");
  EXPECT_EQ(CrossPromotion::PromoGames[0].AppID, "101");
  ASSERT_TRUE(CrossPromotion::PromoGames[0].Icon);
  // Loading appends and doesn't replace: a second call turns 3 entries into 6, so a caller that
  // wants the list once must check Initialized first.
  promo->GetGames();
  EXPECT_EQ(CrossPromotion::PromoGames.size(), 6u);
}

TEST_F(CrossPromotionTest, RotatesEveryFiveSecondsAfterTheFirstSecond) {
  CrossPromotion* promo = MakePanel(Promo::Banner);
  promo->GetGames();
  std::vector<std::string> shown;
  // 50 frames a second: the rotations fall at 1, 6, 11 and 16 seconds.
  for (int frame = 1; frame <= 50 * 17; ++frame) {
    Step();
    if (!promo->promoName.empty() && (shown.empty() || shown.back() != promo->promoName)) {
      shown.push_back(promo->promoName);
      // The name has just been pushed, so size() - 1 is the number of rotations before it: the
      // third name has size 3 and is due at 1 + 5 * 2 = 11 s. The tolerance of 0.03 s leaves room
      // for one 0.02 s frame.
      EXPECT_NEAR(Time::time(), 1.0f + 5.0f * static_cast<float>(shown.size() - 1), 0.03f);
    }
  }
  // With three games the fourth rotation wraps to the first. The loop ends at 17 s, before a fifth
  // rotation at 21 s.
  EXPECT_EQ(shown, (std::vector<std::string>{"Sky Raiders", "Harbor Rush", "Canyon Drift",
                                             "Sky Raiders"}));
  EXPECT_EQ(promo->Name_banner->text, "Sky Raiders");
  EXPECT_EQ(promo->promoLink, StoreLink::ForBundle("com.velmora.skyraiders"));
  EXPECT_TRUE(promo->BannerPanel->ActiveSelf());
  EXPECT_FALSE(promo->FramePanel->ActiveSelf());
}

TEST_F(CrossPromotionTest, TapBeforeTheFirstRotationOpensNothingAndAfterItOpensTheStore) {
  CrossPromotion* promo = MakePanel(Promo::Frame);
  promo->GetGames();
  Step();
  promo->OpenPromoGame();
  EXPECT_TRUE(Application::OpenedUrls().empty());
  // One frame has already run, so this reaches frame 51, or 1.02 s, just past the first rotation
  // at 1 s.
  Step(50);
  promo->OpenPromoGame();
  ASSERT_EQ(Application::OpenedUrls().size(), 1u);
  EXPECT_EQ(Application::OpenedUrls()[0], StoreLink::ForBundle("com.velmora.skyraiders"));
  EXPECT_EQ(promo->Icon_frame->sprite, CrossPromotion::PromoGames[0].Icon);
}

TEST_F(CrossPromotionTest, DisabledPromotionHidesThePanel) {
  CrossPromotion* promo = MakePanel(Promo::Banner);
  promo->EnabePromotion = false;
  // 100 frames are 2 s, beyond the moment when an enabled panel would have rotated first.
  Step(100);
  EXPECT_FALSE(promo->PromotionPanel->ActiveSelf());
  EXPECT_FALSE(promo->IsInvoking("RepeatPromo"));
}

TEST_F(CrossPromotionTest, TwoPanelsShareTheListAndKeepTheirOwnPlace) {
  CrossPromotion* first = MakePanel(Promo::Banner);
  CrossPromotion* second = MakePanel(Promo::Frame);
  // Only the first panel loads; the second finds its games in the shared list.
  first->GetGames();
  first->RepeatPromo();
  first->RepeatPromo();
  second->RepeatPromo();
  EXPECT_EQ(first->promoName, "Harbor Rush");
  EXPECT_EQ(second->promoName, "Sky Raiders");
  // The index points at the entry to show next: two rotations showed entries 0 and 1 and left 2,
  // while the other panel showed entry 0 and left 1.
  EXPECT_EQ(first->index, 2);
  EXPECT_EQ(second->index, 1);
}

TEST_F(CrossPromotionTest, MissingIconStillListsTheGameAndABrokenListListsNothing) {
  const std::filesystem::path root = DataDir() / "resources";
  std::filesystem::create_directories(root / "CrossPromotion/Developers");
  std::ofstream(root / "CrossPromotion/Developers/Tarnik.xml")
      << "<games><game><name>Lonely</name><bundleid>com.t.lonely</bundleid>"
         "<appid>9</appid></game></games>";
  // The tags are never closed, so the parser must reject the whole text.
  std::ofstream(root / "CrossPromotion/Developers/Prastel.xml") << "<games><game>";
  // The root has to change before GetGames looks up the list; the fixture's destructor puts it
  // back.
  Resources::SetRootForTests(root);
  CrossPromotion* promo = MakePanel(Promo::Banner);
  promo->Developr = Developers::Tarnik;
  promo->GetGames();
  ASSERT_EQ(CrossPromotion::PromoGames.size(), 1u);
  EXPECT_EQ(CrossPromotion::PromoGames[0].Icon, nullptr);
  promo->RepeatPromo();
  EXPECT_EQ(promo->Icon_banner->sprite, nullptr);
  EXPECT_EQ(promo->promoName, "Lonely");

  // Empties the shared list, or Tarnik's entry would still be there for the last rotation to show.
  // The panel itself keeps its promoName.
  CrossPromotion::ResetForTests();
  promo->Developr = Developers::Prastel;
  promo->GetGames();
  EXPECT_TRUE(log.Contains("Promotion list CrossPromotion/Developers/Prastel can't be read"));
  promo->RepeatPromo();  // an empty list changes nothing
  EXPECT_EQ(promo->promoName, "Lonely");
}

}  // namespace
}  // namespace iron
