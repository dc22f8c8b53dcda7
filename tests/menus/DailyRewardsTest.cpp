// The daily-rewards panel: the first reward due at once, one claim a day by the wall clock,
// claimed days over restarts, payments, and what happens past the last card.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "MenusTestSupport.h"
#include "menus/DailyRewards.h"

namespace iron {
namespace {

using Type = DailyRewards::RewardType;

// A reward in short form. The player index matters only to PLAYER rewards, and the name isn't
// shown for the types that have a fixed text.
struct Card {
  Type type;
  float amount;
  std::string name;
  int player = 0;
};

class DailyRewardsTest : public testing::MenusTest {
 protected:
  // A panel on a fresh scene object, as a menu scene holds it; woken (set up) at once.
  DailyRewards* Panel(const std::vector<Card>& cards) {
    // The object stays asleep until every field is filled, because waking it runs the setup that
    // reads the cards and widgets.
    GameObject* go = Asleep("Daily Rewards");
    auto* panel = go->AddComponent<DailyRewards>();
    for (std::size_t i = 0; i < cards.size(); ++i) {
      DailyRewards::Orv_RewardItem item;
      item.day = "Day " + std::to_string(i + 1);
      item.rewardName = cards[i].name;
      item.rewardType = cards[i].type;
      item.rewardAmount = cards[i].amount;
      item.playerIndexToUnlock = cards[i].player;
      GameObject* card = scene().CreateGameObject("Card " + std::to_string(i + 1), go->transform());
      card->AddComponent<Image>();
      // The parts of a card are found by these child names, so they must stay as the panel and the
      // helpers below look them up.
      AddText("Text Day", card);
      AddImage("Image Reward", card);
      AddText("Text Reward", card);
      AddText("Text State", card);
      item.rewardUiObject = card;
      panel->rewards.push_back(item);
    }
    GameObject* rewardsPanel = scene().CreateGameObject("Rewards Panel", go->transform());
    // Both inner panels start hidden, so a test that finds one active knows that setup or a claim
    // opened it.
    rewardsPanel->SetActive(false);
    panel->dailyRewardsPanel = rewardsPanel;
    GameObject* collect = scene().CreateGameObject("Collect Panel", go->transform());
    AddImage("Image Reward", collect);
    AddText("Text Info", collect);
    collect->SetActive(false);
    panel->rewardCollectPanel = collect;
    panel->timeDueText = AddText("Time Due", go);
    panel->claimBtn = AddButton("Claim", go);
    Wake(go);
    return panel;
  }
  static std::vector<Card> Week() {
    return {{Type::COINS, 100, "Coins"}, {Type::GERMS, 5, "Gems"}, {Type::COINS, 300, "Coins"}};
  }
  // The panel as the next launch sets it up, at `when`.
  DailyRewards* Relaunch(std::int64_t when, const std::vector<Card>& cards = Week()) {
    // The clock is moved before the panel is made, since setup decides whether a reward is due.
    // The reset drops the session in memory, so the new panel works from the saved record. The
    // earlier panel isn't destroyed here.
    now = when;
    GameManager::ResetForTests();
    return Panel(cards);
  }
  // Days count from 0 here, while the card texts count from 1: day 0 is the card marked "DAY 1".
  static std::string CardText(const DailyRewards& panel, int day, const char* part) {
    GameObject* card = panel.rewards[static_cast<std::size_t>(day)].rewardUiObject.get();
    return card->transform()->Find(part)->gameObject()->GetComponent<Text>()->text;
  }
};

TEST_F(DailyRewardsTest, FirstRunMakesTheRecordWithTheFirstRewardDueAtOnce) {
  DailyRewards* panel = Panel(Week());

  ASSERT_TRUE(SaveData::Instance->dailyRewardsData.has_value());
  EXPECT_EQ(SaveData::Instance->dailyRewardsData->rewards.size(), 3u);
  EXPECT_TRUE(panel->IsRewardAvailable());
  EXPECT_EQ(panel->CurrentRewardDay(), 0);
  EXPECT_TRUE(panel->claimBtn->interactable);
  EXPECT_EQ(panel->timeDueText->text, "CLAIM YOUR REWARD!");
  EXPECT_TRUE(panel->dailyRewardsPanel->ActiveSelf());
  EXPECT_TRUE(log.Contains("  --- isRewardAvailable = True"));
  // Copied before the restart, so that the stored record is compared with what memory held until
  // then.
  const auto inMemory = SaveData::Instance->dailyRewardsData;
  EXPECT_EQ(Restarted().dailyRewardsData, inMemory) << "saved at once";
}

TEST_F(DailyRewardsTest, CardsShowTheirDayAndReward) {
  // One card of each kind: currency shows amount and name with the fraction kept, a player shows
  // only its name, and the last three ignore the name "x" for a fixed text. Day labels come out in
  // capitals.
  DailyRewards* panel = Panel({{Type::COINS, 150.5f, "Coins"},
                               {Type::PLAYER, 0, "Titan", 1},
                               {Type::ALL_PLAYERS, 0, "x"},
                               {Type::REMOVE_ADS, 0, "x"},
                               {Type::UNLOCK_EVERYTHING, 0, "x"}});
  const char* expected[] = {"150.5 Coins", "Titan", "ALL PLAYERS", "REMOVE ADS", "UNLOCK EVERYTHING"};
  for (int day = 0; day < 5; ++day) {
    EXPECT_EQ(CardText(*panel, day, "Text Day"), "DAY " + std::to_string(day + 1));
    EXPECT_EQ(CardText(*panel, day, "Text Reward"), expected[day]);
  }
}

TEST_F(DailyRewardsTest, NextRewardIsDueADayAfterTheClaimToTheSecond) {
  now = At(2026, 3, 10, 10, 0, 0);
  Panel(Week())->ClaimReward();

  struct Case {
    std::int64_t when;
    bool available;
  };
  // The claim was at 10:00:00 on the 10th. A minute short of a day isn't enough, and exactly a day
  // is. The last two put the clock at the claim itself and a day before it: setting it back must
  // not open a reward. No case claims, so they all measure from the same claim, and merely seeing
  // a reward due must not change the later answers.
  for (const Case c : {Case{At(2026, 3, 11, 9, 59, 0), false}, Case{At(2026, 3, 11, 10, 0, 0), true},
                       Case{At(2026, 3, 10, 10, 0, 0), false}, Case{At(2026, 3, 9, 10, 0, 0), false}}) {
    DailyRewards* panel = Relaunch(c.when);
    EXPECT_EQ(panel->IsRewardAvailable(), c.available) << c.when;
    EXPECT_EQ(panel->claimBtn->interactable, c.available);
    // Removed at once so that panels from earlier cases don't pile up in the scene.
    DestroyImmediate(panel->gameObject());
  }
}

TEST_F(DailyRewardsTest, WaitingPanelCountsDownInRealTime) {
  now = At(2026, 3, 10, 10, 0, 0);
  Panel(Week())->ClaimReward();
  DailyRewards* panel = Relaunch(At(2026, 3, 11, 9, 59, 0));

  // At 9:59:00 there are 60 seconds left, which is what the log gives, while the line has already
  // counted the first one off and reads 59. The parts aren't padded with zeros.
  EXPECT_TRUE(log.Contains("60 total seconds..."));
  EXPECT_EQ(panel->timeDueText->text, "COME BACK IN 0:0:59 FOR YOUR NEXT REWARD");
  Step(50);  // one second of real time
  EXPECT_EQ(panel->timeDueText->text, "COME BACK IN 0:0:58 FOR YOUR NEXT REWARD");
}

TEST_F(DailyRewardsTest, DayIndexCarriesOverRestarts) {
  DailyRewards* panel = Panel(Week());
  panel->ClaimReward();
  // A whole day is 86400 seconds, counted from the claim just made, so the next reward is due
  // exactly now.
  panel = Relaunch(now + 86400);
  EXPECT_EQ(panel->CurrentRewardDay(), 1);
  panel->ClaimReward();
  panel = Relaunch(now + 86400);

  EXPECT_EQ(panel->CurrentRewardDay(), 2);
  EXPECT_TRUE(panel->rewards[0].claimed);
  EXPECT_TRUE(panel->rewards[1].claimed);
  EXPECT_FALSE(panel->rewards[2].claimed);
  // Day one paid 100 coins and day two 5 gems. The 300 coins of day three aren't claimed yet, so
  // they must not show here.
  EXPECT_EQ(SaveData::Instance->Coins, 100);
  EXPECT_EQ(SaveData::Instance->Germs, 5);
}

TEST_F(DailyRewardsTest, AmountsArePaidInWholeUnitsCutTowardZero) {
  struct Case {
    Type type;
    float amount;
    int coins, germs;
    const char* info;
  };
  // The payment drops the fraction while the message keeps it: 150.7 pays 150. NaN pays nothing,
  // and 3e9, more than an int can hold, is capped at the largest int. The gem message says "Coins"
  // because every card here bears that name. A null info means the message isn't checked.
  const Case cases[] = {{Type::COINS, 150.7f, 150, 0, "You've Got 150.7 Coins"},
                        {Type::GERMS, 20.99f, 0, 20, "You've Got 20.99 Coins"},
                        {Type::COINS, std::nanf(""), 0, 0, "You've Got NaN Coins"},
                        {Type::COINS, 3e9f, std::numeric_limits<int>::max(), 0, nullptr}};
  for (const Case& c : cases) {
    // Both the session and the stored progress are cleared, or the next case would find its only
    // day claimed and coins already in hand.
    GameManager::ResetForTests();
    SaveLoad::DeleteProgress();
    DailyRewards* panel = Panel({{c.type, c.amount, "Coins"}});
    panel->ClaimReward();
    EXPECT_EQ(SaveData::Instance->Coins, c.coins) << c.amount;
    EXPECT_EQ(SaveData::Instance->Germs, c.germs) << c.amount;
    if (c.info) {
      EXPECT_EQ(panel->rewardCollectPanel->transform()->Find("Text Info")->gameObject()
                    ->GetComponent<Text>()->text, c.info);
    }
    DestroyImmediate(panel->gameObject());
  }
}

// The claim is checked first on the panel and then through a restart, which shows that coins,
// claimed mark and time were written by the claim itself, with no save call from the test. The
// time is stored year first, to the second.
TEST_F(DailyRewardsTest, ClaimSavesMarksTheDayAndRaisesTheEvent) {
  DailyRewards* panel = Panel(Week());
  int raised = 0;
  panel->OnRewardClaim.AddListener([&] { ++raised; });
  panel->ClaimReward();

  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(panel->claimBtn->interactable);
  EXPECT_TRUE(panel->rewardCollectPanel->ActiveSelf());
  const SaveData saved = Restarted();
  EXPECT_EQ(saved.Coins, 100);
  EXPECT_TRUE(saved.dailyRewardsData->rewards[0].isClaimed);
  EXPECT_EQ(saved.dailyRewardsData->lastRewardClaimTime, "2026-03-10 10:00:00");
}

TEST_F(DailyRewardsTest, ClaimTimeWrittenInOneCultureReadsTheSameInAnother) {
  Panel(Week())->ClaimReward();
  DateTimeText::SetCultureForTests("de-DE");
  // An hour later, in a culture that can't read the first one's own date text.
  DailyRewards* panel = Relaunch(now + 3600);
  EXPECT_FALSE(panel->IsRewardAvailable()) << "the claim time was read as some other time";
  // The day moves on with the claim, not with the wait: the second day is already current although
  // it isn't due yet.
  EXPECT_EQ(panel->CurrentRewardDay(), 1);
}

TEST_F(DailyRewardsTest, OlderCultureTextsStillRead) {
  Panel(Week());
  // Month first: this is 10 March. Read day first it would be 3 October, later than both launches
  // below, and the second one would find nothing due. No day is marked as claimed here, so the
  // time alone decides.
  SaveData::Instance->dailyRewardsData->lastRewardClaimTime = "3/10/2026 10:00:00 AM";
  SaveLoad::SaveProgress();
  EXPECT_FALSE(Relaunch(At(2026, 3, 11, 9, 0))->IsRewardAvailable());
  EXPECT_TRUE(Relaunch(At(2026, 3, 11, 10, 0))->IsRewardAvailable());
}

TEST_F(DailyRewardsTest, AfterTheLastDayTheCardsBeginAgainWithoutPayingTwice) {
  DailyRewards* panel = Panel({{Type::COINS, 10, "Coins"}, {Type::COINS, 20, "Coins"}});
  panel->ClaimReward();
  panel = Relaunch(now + 86400, {{Type::COINS, 10, "Coins"}, {Type::COINS, 20, "Coins"}});
  panel->ClaimReward();
  // Both cards are claimed by now, so this finds no open day. The total stays at 10 + 20 = 30 and
  // a log line tells why.
  panel->ClaimReward();  // the same day again, past the last card
  EXPECT_EQ(SaveData::Instance->Coins, 30);
  EXPECT_TRUE(log.Contains("there is no open day to claim"));

  // A new round has to wait its day as well: an hour after the last claim nothing is due, even
  // with every card taken.
  panel = Relaunch(now + 3600, {{Type::COINS, 10, "Coins"}, {Type::COINS, 20, "Coins"}});
  EXPECT_FALSE(panel->IsRewardAvailable());
  // The clock had already moved an hour, so this is 25 hours after the last claim. The first card
  // is open again and pays 10 more, which makes 40.
  panel = Relaunch(now + 86400, {{Type::COINS, 10, "Coins"}, {Type::COINS, 20, "Coins"}});
  EXPECT_TRUE(panel->IsRewardAvailable());
  EXPECT_EQ(panel->CurrentRewardDay(), 0);
  panel->ClaimReward();
  EXPECT_EQ(SaveData::Instance->Coins, 40);
}

TEST_F(DailyRewardsTest, SavedDaysBeyondTheCardsAreIgnoredAndNewCardsJoinUnclaimed) {
  Panel({{Type::COINS, 10, "Coins"}, {Type::COINS, 20, "Coins"}, {Type::COINS, 30, "Coins"}});
  // Marked by hand and not claimed, so no coins are paid and the balance stays at 0 until the
  // claim below.
  SaveData::Instance->dailyRewardsData->rewards[0].isClaimed = true;
  SaveData::Instance->dailyRewardsData->rewards[1].isClaimed = true;
  SaveLoad::SaveProgress();

  // With only two cards left, both saved as claimed, the third saved day must not count as open.
  // The round starts over and the first card pays its 10.
  DailyRewards* fewer = Relaunch(now + 86400, {{Type::COINS, 10, "Coins"}, {Type::COINS, 20, "Coins"}});
  fewer->ClaimReward();
  EXPECT_EQ(SaveData::Instance->Coins, 10) << "all shown cards were claimed: a new round";

  DailyRewards* more = Relaunch(now + 86400, {{Type::COINS, 1, "Coins"}, {Type::COINS, 2, "Coins"},
                                              {Type::COINS, 3, "Coins"}, {Type::COINS, 4, "Coins"}});
  EXPECT_EQ(SaveData::Instance->dailyRewardsData->rewards.size(), 4u);
  // The new round left only the first day claimed, so with four cards the second one is current.
  // The two added days join the record unclaimed.
  EXPECT_EQ(more->CurrentRewardDay(), 1);
}

TEST_F(DailyRewardsTest, ProgressRewardsUnlockWhatTheSaveHolds) {
  // What is claimed, whether the save holds three locked players beforehand, and what the save
  // must hold afterwards.
  struct Case {
    Type type;
    int playerIndex;
    bool savedPlayers;
    std::vector<bool> lockedAfter;
    bool removeAds;
    int level;
  };
  // Player 1 of three opens just that one. Index 7 is outside the list and a save without players
  // has nothing to open, so both claims go through and change no lock. UNLOCK_EVERYTHING opens the
  // players, removes the ads and raises the level in one claim.
  const Case cases[] = {
      {Type::PLAYER, 1, true, {true, false, true}, false, 1},
      {Type::PLAYER, 7, true, {true, true, true}, false, 1},
      {Type::PLAYER, 0, false, {}, false, 1},
      {Type::ALL_PLAYERS, 0, true, {false, false, false}, false, 1},
      {Type::REMOVE_ADS, 0, true, {true, true, true}, true, 1},
      {Type::UNLOCK_EVERYTHING, 0, true, {false, false, false}, true, 150},
  };
  for (const Case& c : cases) {
    GameManager::ResetForTests();
    SaveLoad::DeleteProgress();
    // The session starts before the players are added, so that they go into the save data the
    // panel will use.
    GameManager::Instance().StartSession();
    if (c.savedPlayers) {
      for (int i = 0; i < 3; ++i) SaveData::Instance->players.push_back({"P", {}, 0, true});
    }
    DailyRewards* panel = Panel({{c.type, 0, "Reward", c.playerIndex}});
    // Counted after the panel is up, because its first setup saves the new record; only the
    // claim's own write may show in the difference.
    const long long writesBefore = SaveLoad::WriteCount();
    panel->ClaimReward();
    EXPECT_EQ(SaveLoad::WriteCount() - writesBefore, 1) << "one claim, one save";
    const SaveData saved = Restarted();
    std::vector<bool> locked;
    for (const auto& p : saved.players) locked.push_back(p.Locked);
    EXPECT_EQ(locked, c.lockedAfter) << static_cast<int>(c.type) << " " << c.playerIndex;
    EXPECT_EQ(saved.RemoveAds, c.removeAds);
    EXPECT_EQ(saved.Level, c.level);
    DestroyImmediate(panel->gameObject());
  }
}

TEST_F(DailyRewardsTest, ResetWhileThePanelIsUpStartsTheDaysOver) {
  DailyRewards* panel = Panel(Week());
  panel->ClaimReward();
  // Memory and store are both emptied before the load, so neither can bring the old claim back.
  // The panel itself stays up and still holds its own claimed marks until it is set up again.
  SaveData::Instance = std::make_unique<SaveData>();
  SaveLoad::DeleteProgress();
  SaveLoad::LoadProgress();

  panel->InitDailyRewards();
  EXPECT_TRUE(panel->IsRewardAvailable());
  EXPECT_EQ(panel->CurrentRewardDay(), 0);
  panel->ClaimReward();
  // The balance started again from 0, and the first day pays its 100 once more. A claimed mark
  // left on the panel would have given the second day's gems instead.
  EXPECT_EQ(SaveData::Instance->Coins, 100);
}

// What each card says, day by day, and the panel's line under them.
struct Marks {
  std::vector<std::string> cards;
  std::string line;
};

// Takes copies of the texts, in card order, so a snapshot keeps its values when the panel changes
// later.
Marks MarksOf(const DailyRewards& panel) {
  Marks marks;
  for (const auto& reward : panel.rewards) {
    marks.cards.push_back(reward.rewardUiObject->transform()->Find("Text State")->gameObject()->GetComponent<Text>()->text);
  }
  marks.line = panel.timeDueText->text;
  return marks;
}

TEST_F(DailyRewardsTest, EachCardShowsWhetherItIsTakenTodaysOrStillToCome) {
  now = At(2026, 3, 10, 10, 0, 0);
  DailyRewards* panel = Panel(Week());
  Marks marks = MarksOf(*panel);
  EXPECT_EQ(marks.cards, (std::vector<std::string>{"TODAY", "", ""}));
  EXPECT_EQ(marks.line, "CLAIM YOUR REWARD!");

  // Straight after the claim the day is taken and the line counts down to the next one.
  panel->ClaimReward();
  marks = MarksOf(*panel);
  EXPECT_EQ(marks.cards, (std::vector<std::string>{"CLAIMED", "NEXT", ""}));
  EXPECT_EQ(marks.line, "COME BACK IN 23:59:59 FOR YOUR NEXT REWARD");
  EXPECT_FALSE(panel->claimBtn->interactable);
  // Reads the colour at the time of the call, so the same helper serves before and after the
  // reset.
  const auto tint = [&](int day) { return panel->rewards[static_cast<std::size_t>(day)].rewardUiObject->GetComponent<Image>()->color; };
  // The taken card, the next one and the one still to come must be told apart by colour as well as
  // by text.
  EXPECT_NE(tint(0), tint(1));
  EXPECT_NE(tint(1), tint(2));

  // A reset leaves one day to claim, never two marked.
  SaveData::Instance = std::make_unique<SaveData>();
  SaveLoad::DeleteProgress();
  SaveLoad::LoadProgress();
  panel->InitDailyRewards();
  EXPECT_EQ(MarksOf(*panel).cards, (std::vector<std::string>{"TODAY", "", ""}));
  // With the first day open again, the second loses its "NEXT" look and matches the third.
  EXPECT_EQ(tint(1), tint(2));
}

TEST_F(DailyRewardsTest, DebugDayAdvanceMakesTheNextRewardDue) {
  DailyRewards* panel = Panel(Week());
  panel->isDebug = true;
  panel->ClaimReward();
  // Set up again at the same moment to show that the next reward really isn't due before the day
  // is advanced.
  panel->InitDailyRewards();
  EXPECT_FALSE(panel->IsRewardAvailable());
  // The test leaves the clock alone and doesn't repeat the setup, so the call itself has to make
  // the reward due.
  panel->AdvanceOneDay();
  EXPECT_TRUE(panel->IsRewardAvailable());
  EXPECT_EQ(panel->CurrentRewardDay(), 1);
}

}  // namespace
}  // namespace iron
