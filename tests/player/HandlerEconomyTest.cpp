// The gameplay controller's economy and the player's health: the score target, rewards,
// pickups of each kind saved at once, the shared health bar and the loss at zero.
#include <gtest/gtest.h>

#include "platform/ui/Tween.h"
#include "player/Health.h"
#include "player/Healthmanager.h"
#include "player/PickAbleItem.h"
#include "player/PlayerHealthManager.h"
#include "player/HandlerFixture.h"
#include "support/VectorExpect.h"

namespace iron {
namespace {

using testing::HandlerTest;

// Feeds rewards, pickups and hits to the gameplay controller and the health scripts, then checks
// the score, the coins, the bar and the level's status. The controller, the game manager and the
// save record are shared singletons, so most tests take a copy of the starting balance and compare
// differences. Level number and kill lists are set before the call or first step that reads them.
// Saved reads the file back to prove that a credit was written at once, and EnableCounter counts
// how often a pop-up is switched on.
struct EnableCounter : Script {
  int* count = nullptr;
  void OnEnable() override {
    // The script may be enabled while it is being added, before the caller has had the chance to
    // set count.
    if (count != nullptr) ++*count;
  }
};

// The record as the save file holds it now.
SaveData Saved() {
  // Loading overwrites the live record, so it is copied first and put back at the end; otherwise
  // calling this helper would hide a difference between memory and file.
  SaveData in_memory = *SaveData::Instance;
  SaveLoad::LoadProgress();
  SaveData saved = *SaveData::Instance;
  *SaveData::Instance = in_memory;
  return saved;
}

TEST_F(HandlerTest, TheTargetOfLevelThreeIsReachedOnTheSixthRewardAndEndsTheLevelOnce) {
  GameManager::Instance().CurrentLevel = 3;
  // The level is set before this first step, in which the controller works out and shows the
  // target.
  Step();
  EXPECT_EQ(handler->targetScore->text, "1100");
  GameManager::Instance().Objectives = 2;
  // Five rewards of 200 make 1000. The traffic reward adds another 200, and 1200 passes the 1100.
  for (int i = 0; i < 5; ++i) handler->EnemyReward();
  Step(3);
  EXPECT_TRUE(levelController->checks.empty()) << "1000 points are short of 1100";
  handler->TrafficReward();
  // Two objectives need two frames; the other three would show any report made after the level is
  // won.
  Step(5);
  EXPECT_EQ(handler->scoreGain->text, "1200");
  // One objective a frame while any is open, then no more reports once the level is won.
  EXPECT_EQ(levelController->objectivesAtCheck, (std::vector<int>{1, 0}));
}

// The objective count must stay at 1 as well, so the score neither reports nor uses up an
// objective once the level is lost.
TEST_F(HandlerTest, ALostLevelGetsNoTaskCompleteFromTheScore) {
  GameManager::Instance().Objectives = 1;
  GameManager::Instance().GameStatus = GameManager::kLooseStatus;
  handler->score = 5000;
  Step(3);
  EXPECT_TRUE(levelController->checks.empty());
  EXPECT_EQ(GameManager::Instance().Objectives, 1);
}

TEST_F(HandlerTest, ARewardRestartsItsPopUp) {
  GameObject* popUp = Object("+200", true);
  int enables = 0;
  popUp->AddComponent<EnableCounter>()->count = &enables;
  handler->enemyKillCash = popUp;
  // Clears whatever was counted while the script was being added to an active object.
  enables = 0;
  handler->EnemyReward();
  // The pop-up was already active, and switching on an active object raises no enable event, so a
  // count of one means it was switched off and on again.
  EXPECT_EQ(enables, 1);
  EXPECT_EQ(handler->score, 200);
}

TEST_F(HandlerTest, TheKillRewardIsPaidOnceAtTheLevelsKillCount) {
  GameManager::Instance().CurrentLevel = 2;
  GameManager::Instance().Objectives = 3;
  // Levels count from one: level 2 takes the second entry, 3, since an index of 2 would lie past
  // the end.
  handler->LevelKills = {1, 3};
  handler->LevelReward = 50;
  const int before = SaveData::Instance->Coins;
  for (int i = 0; i < 6; ++i) handler->OnLevelCompleteCondition();
  // Six kills go past the count of 3, yet 100 coins, twice LevelReward, are paid a single time and
  // a single check is reported.
  EXPECT_EQ(SaveData::Instance->Coins, before + 100);
  EXPECT_EQ(Saved().Coins, before + 100);
  EXPECT_EQ(levelController->checks.size(), 1u);
}

TEST_F(HandlerTest, AKillCountPastTheLevelsListIsLoggedAndPaysNothing) {
  GameManager::Instance().CurrentLevel = 4;
  // One entry for level 4: the index must be checked against the list before it is read, and the
  // log has to name the list.
  handler->LevelKills = {1};
  handler->LevelReward = 50;
  const int before = SaveData::Instance->Coins;
  handler->OnLevelCompleteCondition();
  EXPECT_EQ(SaveData::Instance->Coins, before);
  EXPECT_TRUE(log.Contains("LevelKills"));
}

// ---- Pickups -------------------------------------------------------------------------------

struct PickupCase {
  // Decides what the pickup gives and also serves as the test's name, so it can hold only
  // characters GoogleTest allows.
  const char* tag;
  int coins, germs;
  // The expected counter texts, which are compared as they stand, while coins and germs are added
  // to the balance held before.
  int shownCoins, shownGerms;
  bool refillsHealth;
};

class PickupTest : public HandlerTest, public ::testing::WithParamInterface<PickupCase> {
 protected:
  // A pickup trigger the robot stands in once physics has stepped.
  GameObject* Pickup(const char* tag, Vector3 at) {
    GameObject* item = Object(std::string(tag) + " Pickup");
    item->SetTag(tag);
    item->transform()->SetPosition(at);
    auto* trigger = item->AddComponent<SphereCollider>();
    trigger->SetRadius(1);
    // As a trigger the sphere reports the robot standing in it without pushing it away.
    trigger->SetIsTrigger(true);
    item->AddComponent<PickAbleItem>();
    return item;
  }
};

TEST_P(PickupTest, ThePickupOfEachKindIsCreditedSavedAndGoes) {
  const PickupCase& c = GetParam();
  Step();
  // Below the full 108, so a refill shows, and so does a refill by a pickup that should give none.
  handler->CurrentHealth = 20;
  const SaveData before = *SaveData::Instance;
  // A Ref turns false when its object is destroyed; a plain pointer would be left dangling and
  // could not be tested.
  Ref<GameObject> item = Pickup(c.tag, robot->transform()->Position());
  Step(3);
  EXPECT_FALSE(item) << "the pickup is gone";
  EXPECT_EQ(SaveData::Instance->Coins, before.Coins + c.coins);
  EXPECT_EQ(SaveData::Instance->Germs, before.Germs + c.germs);
  const SaveData saved = Saved();
  EXPECT_EQ(saved.Coins, before.Coins + c.coins) << "saved at once";
  EXPECT_EQ(saved.Germs, before.Germs + c.germs);
  EXPECT_EQ(handler->coinCollected->text, std::to_string(c.shownCoins));
  EXPECT_EQ(handler->gersmCollected->text, std::to_string(c.shownGerms));
  EXPECT_FLOAT_EQ(handler->CurrentHealth, c.refillsHealth ? 108.0f : 20.0f);
}

// The untagged pickup is taken away like the others but credits nothing.
INSTANTIATE_TEST_SUITE_P(Kinds, PickupTest,
                         ::testing::Values(PickupCase{"Coin", 100, 0, 100, 0, false},
                                           PickupCase{"Cash", 100, 0, 100, 0, false},
                                           PickupCase{"Germs", 0, 50, 0, 50, false},
                                           PickupCase{"Health", 0, 0, 0, 0, true},
                                           PickupCase{"Untagged", 0, 0, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.tag); });

TEST_F(PickupTest, APickupTouchedByTwoCollidersPaysOnce) {
  GameObject* arm = Object("Arm", true, robot->transform());
  // The arm needs the player's layer too, or the pickup would ignore it and the test would see one
  // touch only. With two touches a double payment would show as 200.
  arm->SetLayer(kPlayerLayer);
  arm->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
  Step();
  const int before = SaveData::Instance->Coins;
  Pickup("Coin", robot->transform()->Position());
  Step(3);
  EXPECT_EQ(SaveData::Instance->Coins, before + 100);
}

TEST_F(PickupTest, APickupTouchedOffItsMaskStays) {
  // Takes the robot off the player layer, so the pickup's mask no longer accepts it although the
  // two overlap.
  robot->SetLayer(0);
  Step();
  Ref<GameObject> item = Pickup("Coin", robot->transform()->Position());
  Step(3);
  EXPECT_TRUE(item);
}

TEST_F(PickupTest, CashAndHealthAreCreditedBeforeThePlayerIsKnown) {
  GameObject* popUp = Object("On Health", false);
  handler->OnhealthPick = popUp;
  handler->CurrentHealth = 10;
  const int before = SaveData::Instance->Coins;
  // No step has run, so these calls must not rely on anything the controller looks up in its first
  // frame.
  handler->IncreaseCash();  // before the controller's first frame update
  handler->IncreaseHealth();
  EXPECT_EQ(SaveData::Instance->Coins, before + 100);
  EXPECT_FLOAT_EQ(handler->CurrentHealth, handler->MaxHealth);
}

// ---- Health --------------------------------------------------------------------------------

struct HitCase {
  float damage;
  bool loses;
};

class HealthEdgeTest : public HandlerTest, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HealthEdgeTest, AHitOfTheWholeBarLosesTheLevel) {
  robot->AddComponent<PlayerHealthManager>();
  Step();
  ASSERT_FLOAT_EQ(handler->MaxHealth, 108);
  handler->CurrentHealth = 108;
  // Leaves an objective open, so the level can't count as already completed when the hit arrives.
  GameManager::Instance().Objectives = 1;
  robot->SendMessage("RecieveDamage", GetParam().damage);
  // The status is an optional that stays empty until the level ends.
  EXPECT_EQ(GameManager::Instance().GameStatus.has_value(), GetParam().loses);
  // A hit of 500 takes 108 far below zero, and the bar must stop at empty.
  EXPECT_GE(handler->healthBar->FillAmount(), 0.0f);
}

// 108 takes the bar exactly to zero and loses; 107.9 leaves 0.1 and the level goes on.
INSTANTIATE_TEST_SUITE_P(Edge, HealthEdgeTest,
                         ::testing::Values(HitCase{108, true}, HitCase{107.9f, false},
                                           HitCase{500, true}));

TEST_F(HandlerTest, AMeleeHitLowersTheSharedHealthAndLosesWithTheFormInPlay) {
  auto* health = robot->AddComponent<PlayerHealthManager>();
  // Differs from the shared 40 on purpose: 40 - 25 = 15 shows the hit came off the controller's
  // health, where this field would have left 5.
  health->playerHealth = 30;
  Step();
  handler->CurrentHealth = 40;
  health->GetDamage(25);
  EXPECT_FLOAT_EQ(handler->CurrentHealth, 15);
  EXPECT_FALSE(GameManager::Instance().GameStatus);
  health->GetDamage(25);
  EXPECT_EQ(GameManager::Instance().GameStatus, GameManager::kLooseStatus);
  EXPECT_TRUE(robot->ActiveSelf()) << "the form stays in play";
}

TEST_F(HandlerTest, AHitAfterAHealthPickupShowsOnTheBar) {
  robot->AddComponent<Healthmanager>();
  Step();
  handler->CurrentHealth = 20;
  // Sets the bar to match the health by hand, so the refill has a real distance to cover.
  handler->healthBar->SetFillAmount(20.0f / 108);
  handler->IncreaseHealth();
  Step(5);
  robot->SendMessage("RecieveDamage", 54.0f);
  Step(30);  // the refill tween would have run on to full
  // The pickup restores 108 and the hit takes 54, which leaves half. The hit must end the refill,
  // or the bar would finish at full.
  EXPECT_NEAR(handler->healthBar->FillAmount(), 0.5f, 1e-4f);
}

TEST_F(HandlerTest, AnEnemyStructureExplodesOnceIntoItsWreck) {
  GameObject* tower = Object("Tower");
  tower->transform()->SetPosition({4, 0, 4});
  auto* health = tower->AddComponent<Healthmanager>();
  health->Enemy = true;
  health->MaxHealth = 100;
  health->Currenthalth = 100;
  GameObject* wreck = scene().CreateTemplate("Wreck");
  // The wreck's copy is found by this tag afterwards.
  wreck->SetTag("Props");
  health->destroyBody = wreck;
  Ref<GameObject> alive = tower;
  tower->SendMessage("RecieveDamage", 60.0f);
  EXPECT_TRUE(alive);
  // The first hit leaves 40, so this second one is the lethal one.
  tower->SendMessage("RecieveDamage", 60.0f);
  tower->SendMessage("RecieveDamage", 60.0f);  // the same frame: no second wreck
  Step();
  EXPECT_FALSE(alive);
  const auto& wrecks = GameObject::FindGameObjectsWithTag("Props");
  ASSERT_EQ(wrecks.size(), 1u);
  // The wreck appears 3 above the tower's own position of (4, 0, 4).
  testing::ExpectNear(wrecks[0]->transform()->Position(), {4, 3, 4});
}

// Unlike the other health scripts, Health takes the damage message without passing it on to the
// shared health.
TEST_F(HandlerTest, AShieldTakesNoHarm) {
  robot->AddComponent<Health>();
  Step();
  const float before = handler->CurrentHealth;
  robot->SendMessage("RecieveDamage", 50);
  EXPECT_FLOAT_EQ(handler->CurrentHealth, before);
}

}  // namespace
}  // namespace iron
