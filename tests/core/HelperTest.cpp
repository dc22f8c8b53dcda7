// The shared helpers: the named-descendant search, the real-time countdown and the progress
// effects of daily rewards.
#include <gtest/gtest.h>

#include <cmath>

#include "CoreTestSupport.h"
#include "core/Helper.h"
#include "platform/ui/Text.h"

namespace iron {
namespace {

class HelperTest : public testing::CoreTest {
 protected:
  // The new object becomes the parent's last child, so the order of the calls sets the order of
  // the search.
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
    // Starting from a default record means that the values returned come from the file and not
    // from changes still in memory.
    SaveData::Instance = std::make_unique<SaveData>();
    SaveLoad::LoadProgress();
    return *SaveData::Instance;
  }
};

// The search matches the starting object itself, then follows each child to the bottom before the
// next. Frame comes first under the card, so the text inside it wins over the one directly on the
// card, although that one is nearer. Names must match in case, and a null start gives null.
TEST_F(HelperTest, FindChildSearchesDepthFirstThroughInactiveObjects) {
  GameObject* card = scene().CreateGameObject("Day Card");
  GameObject* frame = Child(card, "Frame");
  GameObject* deep = Child(frame, "Text Reward");
  GameObject* shallow = Child(card, "Text Reward");
  GameObject* hidden = Child(Child(card, "Hidden"), "Image Reward");
  // Only the parent is switched off; the image below it is inactive through it and must still be
  // found.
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
  // FullRecord locks the characters from index 3 up, so both 5 and its neighbour 6 start locked.
  ASSERT_TRUE(SaveData::Instance->players[5].Locked);
  Helper::UnlockCurrentPlayer(5);
  const SaveData saved = Reloaded();
  EXPECT_FALSE(saved.players[5].Locked);
  EXPECT_TRUE(saved.players[6].Locked);
}

TEST_F(HelperTest, UnlockCurrentPlayerOutsideTheSavedCharactersChangesNothing) {
  // The record holds characters 0 to 7, so these are the nearest indexes outside on either side.
  for (int index : {-1, 8}) {
    StartWith(FullRecord());
    const std::string before = SaveText();
    // Clears what the setup and the previous index logged, so that the one warning belongs to this
    // call.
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
  // A small count puts the two cases on either side of it. The level becomes the larger of the two
  // numbers: 3 rises to 40, while 45 stays.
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

// No record exists here, so each of the three calls logs one error, and none of them may create a
// save file.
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
  // Both valid texts, the earliest date included, parse without a log line. The warnings counted
  // below therefore come from the bad texts, one for each.
  EXPECT_TRUE(log.Lines().empty());
  for (const char* bad : {"", "yesterday", "13/45/2026 99:00:00 PM"}) {
    EXPECT_EQ(DailyRewardsSaveableData::ParseTime(bad), DailyRewardsSaveableData::EarliestTime());
  }
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 3u);
}

// Gives the countdown a script to run on, so that a test can count or stop its coroutines.
class CountdownPanel : public Script {};

class CountdownTest : public testing::CoreTest {
 protected:
  static constexpr std::int64_t kNow = 1'790'000'000;  // a fixed wall clock
  CountdownTest() {
    Clock::SetUtcOffsetForTests(3600);
    // The clock reads the field on every call, so moving the time only takes a change to now. The
    // lambda holds this fixture, and the base destructor resets the clock.
    Clock::SetSource([this] { return now; });
    GameObject* go = scene().CreateGameObject("Daily Rewards");
    panel = go->AddComponent<CountdownPanel>();
    text = scene().CreateGameObject("Time Due", go->transform())->AddComponent<Text>();
  }
  // Places the start in the past by the test clock, so the seconds left are the whole minutes
  // times 60 less startedSecondsAgo.
  CoroutineHandle Start(std::int64_t startedSecondsAgo, float minutes) {
    return Helper::StartRealtimeCountdown(*panel, Clock::Now().AddSeconds(-startedSecondsAgo),
                                          minutes, "COME BACK IN {0} FOR YOUR NEXT REWARD", text,
                                          [this] { ++ended; });
  }
  // One second of real time, in frames, while the wall clock moves with it.
  void OneSecond() {
    Step(50);
    now += 1;
  }

  std::int64_t now = kNow;
  CountdownPanel* panel = nullptr;
  Text* text = nullptr;
  int ended = 0;
};

// 1440 minutes are 86400 seconds, and an hour has passed, so 82800 are left. The first text
// already has one second taken off: 82799, or 22:59:59. The wall clock stands still in this test,
// so the later texts come from counting frame time and not from reading the clock again.
TEST_F(CountdownTest, ADayStartedAnHourAgoShowsTwentyTwoFiftyNineFiftyNineFirst) {
  Start(3600, 1440);
  EXPECT_TRUE(log.Contains("82800 total seconds..."));
  EXPECT_EQ(text->text, "COME BACK IN 22:59:59 FOR YOUR NEXT REWARD");
  // The text holds for 49 frames and changes on the 50th, which completes the second.
  Step(49);
  EXPECT_EQ(text->text, "COME BACK IN 22:59:59 FOR YOUR NEXT REWARD");
  Step(1);
  EXPECT_EQ(text->text, "COME BACK IN 22:59:58 FOR YOUR NEXT REWARD");
  Step(50);
  EXPECT_EQ(text->text, "COME BACK IN 22:59:57 FOR YOUR NEXT REWARD");
  EXPECT_EQ(ended, 0);
}

TEST_F(CountdownTest, CountsInRealTimeWhileTheGameIsStopped) {
  Time::SetTimeScale(0);
  Start(0, 60);
  EXPECT_EQ(text->text, "COME BACK IN 0:59:59 FOR YOUR NEXT REWARD");
  OneSecond();
  EXPECT_EQ(text->text, "COME BACK IN 0:59:58 FOR YOUR NEXT REWARD");
}

// 1.9 minutes count as 1, so 60 less 58 leaves two seconds. The text shows 0:0:1 at once and 0:0:0
// a second later, and the callback waits for that last second to pass.
TEST_F(CountdownTest, EndsAfterTheLastSecondAndCallsBackOnce) {
  Start(58, 1.9f);  // whole minutes only: two seconds are left
  EXPECT_EQ(text->text, "COME BACK IN 0:0:1 FOR YOUR NEXT REWARD");
  OneSecond();
  EXPECT_EQ(text->text, "COME BACK IN 0:0:0 FOR YOUR NEXT REWARD");
  EXPECT_EQ(ended, 0);
  OneSecond();
  EXPECT_EQ(ended, 1);
  OneSecond();
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(panel->RunningCoroutineCount(), 0u);
}

TEST_F(CountdownTest, AnOverdueOrUnreadableStartEndsAtOnce) {
  // Two days have passed of a one-day wait, so nothing is left. The callback runs inside the call,
  // before any frame, and no text is written.
  Start(2 * 86400, 1440);
  EXPECT_EQ(ended, 1);
  EXPECT_TRUE(text->text.empty());
  Helper::StartRealtimeCountdown(*panel, "not a date", 1440, "{0}", text, [this] { ++ended; });
  Helper::StartRealtimeCountdown(*panel, std::string_view("1/1/0001 12:00:00 AM"), 1440, "{0}",
                                 text, [this] { ++ended; });
  Helper::StartRealtimeCountdown(*panel, Clock::Now(), std::nanf(""), "{0}", text,
                                 [this] { ++ended; });
  // One end from Start and one from each of the three direct calls: text that is no date, the
  // earliest date, and a length that is not a number.
  EXPECT_EQ(ended, 4);
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 2u);
}

TEST_F(CountdownTest, StoppingThePanelsSequencesStopsTheCountdown) {
  Start(0, 10);
  panel->StopAllCoroutines();
  const std::string shown = text->text;
  // Three seconds would have changed the text three times if the countdown were still running.
  for (int i = 0; i < 3; ++i) OneSecond();
  EXPECT_EQ(text->text, shown);
}

TEST_F(CountdownTest, WithoutATextTheCountdownStillRunsToItsEnd) {
  // A null text costs one warning but must not keep the callback from running.
  Helper::StartRealtimeCountdown(*panel, Clock::Now(), 0.05f, "{0}", nullptr, [this] { ++ended; });
  EXPECT_EQ(log.Lines(LogLevel::Warning).size(), 1u);
  EXPECT_EQ(ended, 1) << "0.05 minutes is no whole minute";
}

// The seconds are split into hours, minutes and seconds, and whole days are dropped: 86461 is a
// day and 61 seconds and gives 0:1:1. A wait longer than a day therefore shows only its part below
// 24 hours. Every {0} in the pattern is filled in.
TEST(CountdownText, HoursMinutesAndSecondsWithoutLeadingZeros) {
  EXPECT_EQ(Helper::CountdownText("{0}", 82799), "22:59:59");
  EXPECT_EQ(Helper::CountdownText("{0}", 3605), "1:0:5");
  EXPECT_EQ(Helper::CountdownText("{0}", 86400 + 61), "0:1:1") << "the hours part of a day";
  EXPECT_EQ(Helper::CountdownText("in {0} or {0}!", 7), "in 0:0:7 or 0:0:7!");
  EXPECT_EQ(Helper::CountdownText("no slot", 7), "no slot");
}

}  // namespace
}  // namespace iron
