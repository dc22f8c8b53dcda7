// The tutorial panel: messages in turn, out-of-order steps ignored, the last step completing
// an objective.
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "core/GameTutorial.h"

namespace iron {
namespace {

// Sets up one open objective, a controller to record level checks, and a hidden panel with three
// hidden messages. The tutorial's fields are filled before the first Step, because that frame
// already shows the first message.
class GameTutorialTest : public testing::CoreTest {
 protected:
  GameTutorialTest() {
    controller = AddLevelController();
    GameManager::Instance().Objectives = 1;
    GameObject* holder = scene().CreateGameObject("Tutorial");
    tutorial = holder->AddComponent<GameTutorial>();
    panel = scene().CreateGameObject("Message Panel");
    panel->SetActive(false);
    tutorial->MsgPanel = panel;
    for (int i = 1; i <= 3; ++i) {
      GameObject* message =
          scene().CreateGameObject("Message " + std::to_string(i), panel->transform());
      message->SetActive(false);
      messages.push_back(message);
      tutorial->Instruction.push_back(message);
    }
    Step();  // the tutorial's first frame
  }

  // Which of the panel and the three messages are shown.
  std::vector<bool> Shown() const {
    // ActiveSelf reads an object's own flag whatever its parent's is, so a message left on inside
    // a hidden panel would still be noticed.
    return {panel->ActiveSelf(), messages[0]->ActiveSelf(), messages[1]->ActiveSelf(),
            messages[2]->ActiveSelf()};
  }
  // Steps count from 1: step 1 finishes messages[0].
  void Report(int step) { tutorial->gameObject()->SendMessage("ShowInstruction", step); }
  // Adding a half rounds to the nearest frame, so 2.9 seconds at 50 frames a second gives 145 even
  // if the division lands just below it.
  void WaitSeconds(float seconds) { Step(static_cast<int>(seconds / kStep + 0.5f)); }

  testing::RecordingLevelController* controller = nullptr;
  GameTutorial* tutorial = nullptr;
  GameObject* panel = nullptr;
  std::vector<GameObject*> messages;
};

TEST_F(GameTutorialTest, ShowsTheFirstMessageOnTheFirstFrame) {
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false}));
}

TEST_F(GameTutorialTest, AStepOutOfOrderIsIgnored) {
  Report(2);
  Report(0);
  // Waits out the full delay, so a step accepted by mistake would have shown its effect by now.
  WaitSeconds(3);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false}));
}

TEST_F(GameTutorialTest, EachStepHidesItsMessageAndShowsTheNextThreeSecondsLater) {
  Time::SetTimeScale(0);  // the scene freezes the game while a message is read
  Report(1);
  EXPECT_EQ(Time::TimeScale(), 1.0f);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
  Report(1);  // while nothing is shown, a repeat is ignored
  Report(2);
  WaitSeconds(2.9f);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
  // 145 frames and then 5 more make the 150 of three seconds. The ignored reports must not restart
  // that delay or skip the second message.
  WaitSeconds(0.1f);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, true, false}));
  EXPECT_TRUE(controller->checks.empty());
}

TEST_F(GameTutorialTest, TheLastStepCompletesAnObjectiveThreeSecondsLater) {
  for (int step = 1; step <= 2; ++step) {
    Report(step);
    // The next step counts only once its message is on screen, so each report has to wait out the
    // delay before it.
    WaitSeconds(3);
  }
  Report(3);
  WaitSeconds(2.9f);
  EXPECT_TRUE(controller->checks.empty());
  WaitSeconds(0.1f);
  EXPECT_EQ(controller->checks.size(), 1u);
  EXPECT_EQ(GameManager::Instance().Objectives, 0);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, false}));
  Report(3);
  WaitSeconds(3);
  EXPECT_EQ(controller->checks.size(), 1u) << "done once";
}

}  // namespace
}  // namespace iron
