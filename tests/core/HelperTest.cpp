// The shared helpers: the named-descendant search and the progress effects of daily rewards.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "core/Helper.h"

namespace iron {
namespace {

class HelperTest : public testing::CoreTest {
 protected:
  GameObject* Child(GameObject* parent, std::string name) {
    return scene().CreateGameObject(std::move(name), parent->transform());
  }
  // Progress as a started session has it, saved.
  void StartWith(SaveData record) {
    SaveData::Instance = std::make_unique<SaveData>(std::move(record));
    ASSERT_TRUE(SaveLoad::SaveProgress());
  }
  // What the next start of the game reads from the file.
  SaveData Reloaded() {
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    return *SaveData::Instance;
  }
};

TEST_F(HelperTest, FindChildSearchesDepthFirstThroughInactiveObjects) {
  GameObject* card = scene().CreateGameObject("Day Card");
  GameObject* frame = Child(card, "Frame");
  GameObject* deep = Child(frame, "Text Reward");
  GameObject* shallow = Child(card, "Text Reward");
  GameObject* hidden = Child(Child(card, "Hidden"), "Image Reward");
  hidden->transform()->Parent()->gameObject()->SetActive(false);

  EXPECT_EQ(Helper::FindChild(card, "Text Reward"), deep) << "depth first, not breadth first";
  EXPECT_NE(Helper::FindChild(card, "Text Reward"), shallow);
  EXPECT_EQ(Helper::FindChild(card, "Image Reward"), hidden);
  EXPECT_EQ(Helper::FindChild(card, "Day Card"), card);
  EXPECT_EQ(Helper::FindChild(card, "text reward"), nullptr);
  EXPECT_EQ(Helper::FindChild(frame, "Image Reward"), nullptr) << "only below the parent";
  EXPECT_EQ(Helper::FindChild(nullptr, "Frame"), nullptr);
}

TEST_F(HelperTest, UnlockCurrentPlayerUnlocksOneSavedCharacter) {
  StartWith(FullRecord());
  ASSERT_TRUE(SaveData::Instance->players[5].Locked);
  Helper::UnlockCurrentPlayer(5);
  const SaveData saved = Reloaded();
  EXPECT_FALSE(saved.players[5].Locked);
  EXPECT_TRUE(saved.players[6].Locked);
}

TEST_F(HelperTest, UnlockCurrentPlayerOutsideTheSavedCharactersChangesNothing) {
  for (int index : {-1, 8}) {
    StartWith(FullRecord());
    const std::string before = SaveText();
    log.Clear();
    Helper::UnlockCurrentPlayer(index);
    EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
    EXPECT_EQ(SaveText(), before);
  }
}

TEST_F(HelperTest, RemoveAdsIsSaved) {
  StartWith(SaveData{});
  Helper::Remove_Ads();
  EXPECT_TRUE(Reloaded().RemoveAds);
}

TEST_F(HelperTest, UnlockEverythingOpensAllLevelsAndCharacters) {
  struct Case {
    int level;
    int expected;
  };
  GameManager::totalLevelsCount = 40;
  // A player already beyond the count keeps the levels opened.
  for (const Case c : {Case{3, 40}, Case{45, 45}}) {
    SaveData record = FullRecord();
    record.Level = c.level;
    StartWith(record);
    Helper::UnlockEverything();
    const SaveData saved = Reloaded();
    EXPECT_EQ(saved.Level, c.expected);
    EXPECT_TRUE(saved.RemoveAds);
    for (const auto& player : saved.players) EXPECT_FALSE(player.Locked) << player.Name;
  }
}

TEST_F(HelperTest, EffectsBeforeTheSessionStartedAreLogged) {
  Helper::Remove_Ads();
  Helper::UnlockEverything();
  Helper::UnlockCurrentPlayer(0);
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 3u);
  EXPECT_FALSE(std::filesystem::exists(SavePath()));
}

TEST_F(HelperTest, ClaimTimeTextStartsAtTheEarliestDateAndBadTextCountsAsIt) {
  const DailyRewardsSaveableData fresh;
  EXPECT_EQ(fresh.lastRewardClaimTime, "1/1/0001 12:00:00 AM");
  EXPECT_EQ(DailyRewardsSaveableData::ParseTime(fresh.lastRewardClaimTime),
            DailyRewardsSaveableData::EarliestTime());
  EXPECT_EQ(DailyRewardsSaveableData::ParseTime("3/14/2026 9:26:53 PM"),
            *DateTime::FromFields(2026, 3, 14, 21, 26, 53));
  EXPECT_TRUE(log.Lines().empty());
  for (const char* bad : {"", "yesterday", "13/45/2026 99:00:00 PM"}) {
    EXPECT_EQ(DailyRewardsSaveableData::ParseTime(bad), DailyRewardsSaveableData::EarliestTime());
  }
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 3u);
}

}  // namespace
}  // namespace iron
