// The level grid: which levels open in each mode, the target texts, the order of the buttons,
// and starting a level in the chosen character's gameplay scene.
#include <gtest/gtest.h>

#include "MenusTestSupport.h"
#include "menus/LevelSelection.h"
#include "platform/core/SceneManager.h"

namespace iron {
namespace {

// Builds a level grid under a sleeping object, wakes it once it is configured and reads the
// outcome from its buttons. AddButtonParts fixes the child order that OpenLevels and ChildText
// index: number at 0, lock at 1, target at 2. A level counts as open when its lock child is
// inactive. Tests that depend on progress start a session and set the saved level before calling
// Screen, because the buttons are already built when it returns. A test that needs a second grid
// destroys the first one before building it.
class LevelSelectionTest : public testing::MenusTest {
 protected:
  // The object stays inactive until every field is set, so the screen never wakes half configured;
  // the single step then gives it a frame before the test looks at the buttons.
  LevelSelection* Screen(int levels, bool progression, int unlockLevels, float multiple = 200,
                         GameObject* extraButton = nullptr) {
    GameObject* go = Asleep("Level Selection");
    auto* screen = go->AddComponent<LevelSelection>();
    GameObject* tmpl = scene().CreateTemplate("Level");
    AddButtonParts(tmpl);
    GameObject* grid = scene().CreateGameObject("Grid", go->transform());
    // The extra button goes under the grid before the wake, so the screen meets it as a child that
    // was already there.
    if (extraButton != nullptr) extraButton->transform()->SetParent(grid->transform());
    screen->LevelPrefab = tmpl;
    screen->ParentOfLevels = grid;
    screen->TotalLevelNumber = levels;
    screen->isLocked = progression;
    screen->unlockLevels = unlockLevels;
    screen->MultipleOfLevel = multiple;
    // The position in this list is the character index: character 0 plays in PlayA and character 1
    // in PlayB.
    screen->GameplayName = {"PlayA", "PlayB"};
    screen->LoadingPanel = scene().CreateGameObject("Loading", go->transform());
    screen->FillBar = AddImage("Fill", go);
    Wake(go);
    Step();
    return screen;
  }
  // The children must be added in this order, since the tests find them by position and not by
  // name.
  void AddButtonParts(GameObject* button) {
    button->AddComponent<Button>();
    button->AddComponent<Image>();
    AddText("Number", button);
    AddImage("Lock", button);
    AddText("Target", button);
  }
  static std::vector<int> OpenLevels(const LevelSelection& screen) {
    std::vector<int> open;
    for (std::size_t i = 0; i < screen.Buttons().size(); ++i) {
      // Child 1 is the lock mark. Button index i stands for level i + 1, so index 0 is reported as
      // level 1.
      if (!screen.Buttons()[i]->transform()->Children()[1]->gameObject()->ActiveSelf())
        open.push_back(static_cast<int>(i) + 1);
    }
    return open;
  }
  static std::string ChildText(const Button& b, int child) {
    return b.transform()->Children()[static_cast<std::size_t>(child)]->gameObject()->GetComponent<Text>()->text;
  }
};

TEST_F(LevelSelectionTest, OpenLevelsFollowTheModeAndProgress) {
  struct Case {
    bool progression;
    int savedLevel;
    int unlockLevels;
    std::vector<int> open;
  };
  // With progression on, the smaller of the saved level and unlockLevels decides: 3 with a limit
  // of 6 opens three levels, 9 with a limit of 6 opens six. With it off the saved level has no
  // effect, so 1 and 9 both open the four of the limit.
  const Case cases[] = {{true, 3, 6, {1, 2, 3}},
                        {true, 9, 6, {1, 2, 3, 4, 5, 6}},
                        {true, 1, 6, {1}},
                        {false, 1, 4, {1, 2, 3, 4}},
                        {false, 9, 4, {1, 2, 3, 4}}};
  for (const Case& c : cases) {
    // Each case begins without the manager and the progress of the one before; the session has to
    // be started before the saved level can be set through SaveData::Instance.
    GameManager::ResetForTests();
    SaveLoad::DeleteProgress();
    GameManager::Instance().StartSession();
    SaveData::Instance->Level = c.savedLevel;
    LevelSelection* screen = Screen(6, c.progression, c.unlockLevels);
    EXPECT_EQ(OpenLevels(*screen), c.open) << c.progression << " " << c.savedLevel;
    for (std::size_t i = 0; i < 6; ++i) {
      // The lock mark and the button's interactable flag have to agree for each level.
      const bool open = std::find(c.open.begin(), c.open.end(), int(i) + 1) != c.open.end();
      EXPECT_EQ(screen->Buttons()[i]->interactable, open);
    }
    EXPECT_EQ(GameManager::totalLevelsCount, c.unlockLevels);
    DestroyImmediate(screen->gameObject());
  }
}

TEST_F(LevelSelectionTest, ButtonsShowTheirNumberAndTargetScore) {
  LevelSelection* screen = Screen(4, false, 6, 200);
  // The target is 500 plus the level number times the multiple: level 1 gives 500 + 200 = 700 and
  // level 4 gives 500 + 800 = 1300.
  const char* targets[] = {"700", "900", "1100", "1300"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(ChildText(*screen->Buttons()[static_cast<std::size_t>(i)], 0), std::to_string(i + 1));
    EXPECT_EQ(ChildText(*screen->Buttons()[static_cast<std::size_t>(i)], 2), targets[i]);
  }
  DestroyImmediate(screen->gameObject());
  // 500 + 1 * 2.5 keeps its fraction in the text and is not rounded.
  EXPECT_EQ(ChildText(*Screen(1, false, 6, 2.5f)->Buttons()[0], 2), "502.5");
}

TEST_F(LevelSelectionTest, ButtonsAreOrderedByTheirNumbers) {
  GameObject* early = scene().CreateGameObject("11");
  AddButtonParts(early);
  // Button "11" is in the grid before the ten generated ones, yet must come last. The order is by
  // number: sorting the names as text would put "11" ahead of "2".
  LevelSelection* screen = Screen(10, false, 20, 200, early);
  ASSERT_EQ(screen->Buttons().size(), 11u);
  for (std::size_t i = 0; i < 11; ++i)
    EXPECT_EQ(screen->Buttons()[i]->gameObject()->name, std::to_string(i + 1));
}

TEST_F(LevelSelectionTest, NoButtonsForNoLevels) {
  EXPECT_TRUE(Screen(0, false, 6)->Buttons().empty());
}

TEST_F(LevelSelectionTest, LockedLevelDoesNothing) {
  GameManager::Instance().StartSession();
  LevelSelection* screen = Screen(6, true, 6);
  // Level 4 lies beyond the progress of a new save. It is tried through the button and then by a
  // direct call, because the direct call does not pass through the button's interactable flag and
  // LevelSelected has to refuse by itself.
  screen->Buttons()[3]->Press();
  screen->LevelSelected(4);
  EXPECT_EQ(GameManager::Instance().CurrentLevel, 1);
  EXPECT_FALSE(screen->LoadingPanel->ActiveSelf());
}

TEST_F(LevelSelectionTest, ChosenLevelLoadsTheCharactersGameplayScene) {
  int builtA = 0, builtB = 0;
  engine().Scenes().Register("PlayA", 10, [&](Scene&) { ++builtA; });
  engine().Scenes().Register("PlayB", 11, [&](Scene&) { ++builtB; });
  GameManager::Instance().StartSession();
  SaveData::Instance->Level = 3;
  GameManager::Instance().CurrentPlayer = 1;
  LevelSelection* screen = Screen(6, true, 6, 350);
  // Index 2 is level 3, the last one open at saved level 3.
  screen->Buttons()[2]->Press();

  EXPECT_EQ(GameManager::Instance().CurrentLevel, 3);
  // What is stored is the multiple itself, 350, and not the total of 500 + 3 * 350 = 1550 that the
  // button's text would follow.
  EXPECT_FLOAT_EQ(SaveData::Instance->TargetInLevel, 350);
  EXPECT_TRUE(screen->LoadingPanel->ActiveSelf());
  EXPECT_EQ(GameManager::Instance().CurrentPlayer, 0) << "cleared as soon as the load starts";
  Step(5);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "PlayB");
  EXPECT_EQ(builtA, 0);
}

TEST_F(LevelSelectionTest, CharacterWithoutAGameplaySceneFallsBackToTheFirst) {
  engine().Scenes().Register("PlayA", 10, [](Scene&) {});
  // Index 5 is past the two names in GameplayName, so the first name is used and the log says so.
  GameManager::Instance().CurrentPlayer = 5;
  LevelSelection* screen = Screen(3, false, 6);
  screen->LevelSelected(1);
  Step(5);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "PlayA");
  EXPECT_TRUE(log.Contains("character 5 has no gameplay scene"));
}

TEST_F(LevelSelectionTest, BackGoesToThePreviousScene) {
  engine().Scenes().Register("PlayerSelection", 3, [](Scene&) {});
  LevelSelection* screen = Screen(3, false, 6);
  screen->BackButton();
  EXPECT_TRUE(screen->LoadingPanel->ActiveSelf());
  Step(5);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "PlayerSelection");
}

}  // namespace
}  // namespace iron
