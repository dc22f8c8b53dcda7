// A fight objective inside the level flow: it counts its foes off on the instruction line as
// they go down, however they go (destroyed or switched off), and completes its objective once.
#include <gtest/gtest.h>

#include "LevelTestScene.h"
#include "level/KillObjective.h"
#include "platform/ui/Text.h"

namespace iron {
namespace {

using testing::LevelSpec;
using testing::LevelTest;

class KillObjectiveTest : public LevelTest {
 protected:
  // Level 1 with two objectives; the first becomes a fight against `foes` new objects.
  KillObjective& StartFight(int foes) {
    LevelSpec level;
    level.objectives = 2;
    Play({level});
    GameObject* point = FinishPoint(1, 1);
    point->SetActive(false);
    auto* fight = point->AddComponent<KillObjective>();
    fight->Instruction = "Knock out the robots";
    for (int i = 0; i < foes; ++i) {
      GameObject* foe = scene().CreateGameObject("Foe " + std::to_string(i + 1));
      foes_.push_back(foe);
      fight->Targets.push_back(foe);
    }
    point->SetActive(true);
    Step();
    return *fight;
  }

  std::string Instruction() { return Named("Instruction Text")->GetComponent<Text>()->text; }

  std::vector<GameObject*> foes_;
};

TEST_F(KillObjectiveTest, CountsItsFoesDownHoweverTheyGoAndCompletesOnce) {
  KillObjective& fight = StartFight(3);
  EXPECT_EQ(Instruction(), "Knock out the robots (0/3)");
  EXPECT_EQ(session().Objectives, 2);

  Destroy(foes_[0]);  // gone at the end of the frame, counted on the next
  Step(2);
  EXPECT_EQ(Instruction(), "Knock out the robots (1/3)");
  foes_[1]->SetActive(false);
  Step();
  EXPECT_EQ(Instruction(), "Knock out the robots (2/3)");
  EXPECT_FALSE(fight.Reported());

  Destroy(foes_[2]);
  Step(2);
  EXPECT_TRUE(fight.Reported());
  EXPECT_EQ(session().Objectives, 1);
  EXPECT_EQ(controller().FinishCount(), 2);  // the next objective is up
  Step(5);
  EXPECT_EQ(session().Objectives, 1);
}

TEST_F(KillObjectiveTest, AFightWithNoFoesIsLoggedAndCountsAsDone) {
  KillObjective& fight = StartFight(0);
  EXPECT_TRUE(log.Contains("no foes are set"));
  EXPECT_TRUE(fight.Reported());
  EXPECT_EQ(session().Objectives, 1);
}

}  // namespace
}  // namespace iron
