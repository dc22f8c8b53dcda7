// Progress changes: balances that saturate, spending that never goes below zero, a missing
// record that changes nothing, and one save for each player action however much it changes.
#include <gtest/gtest.h>

#include <limits>

#include "CoreTestSupport.h"
#include "core/Progress.h"

namespace iron {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Each test starts from FullRecord, loaded and saved: 4321 coins, 87 gems and 8 characters, of
// which 3 to 7 are locked. The record is a static that the base fixture leaves alone, so the
// destructor here drops it.
class ProgressTest : public testing::CoreTest {
 protected:
  ProgressTest() {
    SaveData::Instance = std::make_unique<SaveData>(FullRecord());
    SaveLoad::SaveProgress();
  }
  ~ProgressTest() override { SaveData::Instance.reset(); }
  static SaveData& Record() { return *SaveData::Instance; }
};

// Plain int addition past either limit is undefined behaviour, so the sum has to be held at the
// limit. Inside the range it is an ordinary sum and may go negative, as 3 and -5 give -2.
TEST_F(ProgressTest, SumsSaturateInsteadOfWrapping) {
  struct Case {
    int balance, amount, expected;
  };
  for (const Case c : {Case{10, 5, 15}, Case{kMax - 1, 5, kMax}, Case{kMax, kMax, kMax},
                       Case{kMin + 1, -5, kMin}, Case{3, -5, -2}}) {
    EXPECT_EQ(Progress::Saturated(c.balance, c.amount), c.expected) << c.balance << " " << c.amount;
  }
  Record().Coins = kMax - 2;
  // Only 2 of the 100 coins fit, yet the call still reports success.
  EXPECT_TRUE(Progress::AddCoins(100, "Test"));
  EXPECT_EQ(Record().Coins, kMax);
  Record().Germs = 7;
  EXPECT_TRUE(Progress::AddGems(3, "Test"));
  EXPECT_EQ(Record().Germs, 10);
}

TEST_F(ProgressTest, SpendingTakesThePriceOnlyWhenTheBalanceHoldsIt) {
  struct Case {
    int balance, price;
    bool spent;
    int left;
  };
  // A price equal to the balance is paid and leaves 0; one coin short is refused and takes
  // nothing. A price of 0 succeeds. A negative price must be refused, because subtracting -5 would
  // raise the balance from 10 to 15.
  for (const Case c : {Case{500, 500, true, 0}, Case{499, 500, false, 499}, Case{10, 0, true, 10},
                       Case{10, -5, false, 10}}) {
    Record().Coins = c.balance;
    Record().Germs = c.balance;
    EXPECT_EQ(Progress::SpendCoins(c.price, "Test"), c.spent) << c.balance << " " << c.price;
    EXPECT_EQ(Progress::SpendGems(c.price, "Test"), c.spent);
    EXPECT_EQ(Record().Coins, c.left);
    EXPECT_EQ(Record().Germs, c.left);
  }
  EXPECT_TRUE(log.Contains("Test: a price of -5 coins was refused"));
}

TEST_F(ProgressTest, WithoutARecordNothingChangesAndTheCallerIsNamed) {
  SaveData::Instance.reset();
  // Counts are compared with a starting value, as the constructor has already saved once.
  const long long writes = SaveLoad::WriteCount();
  EXPECT_FALSE(Progress::AddCoins(5, "Shop"));
  EXPECT_FALSE(Progress::UnlockCharacter(0, "Shop"));
  EXPECT_TRUE(log.Contains("Shop: no save record is loaded, so the change can't be kept"));
  EXPECT_EQ(SaveLoad::WriteCount(), writes);
}

TEST_F(ProgressTest, UnlockingAnUnknownCharacterIsLoggedAndChangesNothing) {
  const std::vector<PlayerSaveableAttributes> before = Record().players;
  // With 8 characters the last index is 7, so 8 is the first one outside.
  EXPECT_FALSE(Progress::UnlockCharacter(8, "Reward"));
  EXPECT_TRUE(log.Contains("Reward: there is no saved character 8 (8 saved)"));
  EXPECT_TRUE(Progress::UnlockCharacter(7, "Reward"));
  EXPECT_FALSE(Record().players[7].Locked);
  EXPECT_EQ(Record().players[6].Locked, before[6].Locked);
}

// An action with many changes (and nested actions inside it) writes the file once, at its end,
// with everything in it; with nothing changed it writes nothing.
TEST_F(ProgressTest, AnActionSavesOnceAtItsEnd) {
  const long long writes = SaveLoad::WriteCount();
  {
    // The save happens when the outermost action goes out of scope, so the braces decide when the
    // file is written.
    Progress::Action action;
    Progress::AddCoins(10, "Test");
    {
      Progress::Action inner;
      // The end of the inner action must not write, since the outer one is still open and a gem is
      // yet to be added.
      for (int i = 0; i < 8; ++i) Progress::UnlockCharacter(i, "Test");
    }
    EXPECT_EQ(SaveLoad::WriteCount(), writes) << "nothing written before the action ends";
    Progress::AddGems(1, "Test");
  }
  EXPECT_EQ(SaveLoad::WriteCount(), writes + 1);
  SaveData::Instance.reset();
  // A default record replaces the changed one, so the sums below can only come from the file.
  SaveData::Instance = std::make_unique<SaveData>();
  SaveLoad::LoadProgress();
  EXPECT_EQ(Record().Coins, 4321 + 10);
  EXPECT_EQ(Record().Germs, 88);
  for (const auto& player : Record().players) EXPECT_FALSE(player.Locked);
  { Progress::Action idle; }
  // The idle action ended with no change made, so the count is still one above the start.
  EXPECT_EQ(SaveLoad::WriteCount(), writes + 1);
}

}  // namespace
}  // namespace iron
