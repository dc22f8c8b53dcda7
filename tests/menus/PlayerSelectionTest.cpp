// The character-selection screen: the saved character list, unlocks by coins and by level,
// colour previews and purchases, arrows, and the start of play.
#include <gtest/gtest.h>

#include "MenusTestSupport.h"
#include "menus/PlayerCustomizer.h"
#include "menus/PlayerSelection.h"
#include "platform/core/SceneManager.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace iron {
namespace {

// Describes a cast in a few values and turns it into a working selection screen. Screen gives each
// Character a model with a PlayerCustomizer, a mesh on the common body material and a
// PlayerAttributes entry, then wakes the screen. Coins pay for characters, Germs pay for colours,
// and Level opens characters that have a levelRequired. StartWith writes a save before the screen
// exists, while Reopen drops the session so that the next screen depends on what was stored.
// SaveData::Instance and the body material are shared by the screens of a test.
struct Character {
  int cashPrice = 0;
  bool locked = false;
  // -1 means no level condition, so a locked character with it is sold for its cashPrice.
  int levelRequired = -1;
  std::vector<int> colourPrices = {0, 50};  // 0: owned from the start
};

class PlayerSelectionTest : public testing::MenusTest {
 protected:
  PlayerSelectionTest() { body = std::make_shared<Material>("Body"); }

  // The screen wakes only after the last character is in Players, so it sees the whole cast and a
  // complete Selection_UI at once.
  PlayerSelection* Screen(const std::vector<Character>& characters) {
    GameObject* go = Asleep("Player Selection");
    auto* screen = go->AddComponent<PlayerSelection>();
    PlayerSelection::Selection_Elements& ui = screen->Selection_UI;
    ui.LoadingScreen = scene().CreateGameObject("Loading", go->transform());
    ui.FillBar = AddImage("Fill", go);
    ui.lockedIndicator = AddImage("Lock", go);
    ui.availableCashText = AddText("Cash", go);
    ui.availableGermsText = AddText("Germs", go);
    ui.Speed_Bar = AddImage("Speed", go);
    ui.Handling_Bar = AddImage("Handling", go);
    ui.Acceleration_Bar = AddImage("Acceleration", go);
    ui.InfoText = AddText("Info", go);
    ui.PlayLevelsBtn = AddButton("Play", go);
    ui.NextBtn = scene().CreateGameObject("Next", go->transform());
    ui.PrevBtn = scene().CreateGameObject("Prev", go->transform());
    ui.buyBtn = AddButton("Buy", go);
    GameObject* colorBuy = scene().CreateGameObject("Color Buy", go->transform());
    // Title comes before Price because the tests read the price as child 1.
    AddText("Title", colorBuy);
    AddText("Price", colorBuy);
    ui.colorBuy = colorBuy;
    for (std::size_t i = 0; i < characters.size(); ++i) {
      const Character& c = characters[i];
      GameObject* model = scene().CreateGameObject("Model " + std::to_string(i), go->transform());
      auto* customizer = model->AddComponent<PlayerCustomizer>();
      for (std::size_t k = 0; k < c.colourPrices.size(); ++k) {
        // The red part grows by 0.1 with k, so the colours of one character differ and can be told
        // apart. A price above 0 also marks the colour as locked: prices {0, 40} give one owned
        // and one for sale.
        customizer->colors.push_back({Color(0.1f * static_cast<float>(k), 0.5f, 0.2f, 1),
                                      c.colourPrices[k], c.colourPrices[k] > 0});
      }
      GameObject* part = scene().CreateGameObject("Body", model->transform());
      // Every model gets the same material object, which lets a test see whether a colour change
      // reached the shared one or stayed on the model.
      part->AddComponent<MeshRenderer>()->SetSharedMaterial(body);
      PlayerSelection::PlayerAttributes player;
      player.Name = "Character " + std::to_string(i);
      player.Info = "Reach level " + std::to_string(c.levelRequired);
      player.PlayerObject = model;
      player.Speed = 180;
      player.Handling = 50;
      player.Acceleration = 150;
      player.Locked = c.locked;
      player.cashPrice = c.cashPrice;
      player.LevelRequired = c.levelRequired;
      screen->Players.push_back(player);
    }
    Wake(go);
    Step();
    return screen;
  }
  // The session must be running before the balances are set, and they are saved at once so that
  // they outlast a reset of the manager.
  void StartWith(int coins, int germs, int level = 1) {
    GameManager::Instance().StartSession();
    SaveData::Instance->Coins = coins;
    SaveData::Instance->Germs = germs;
    SaveData::Instance->Level = level;
    SaveLoad::SaveProgress();
  }
  // The screen as the next launch shows it.
  PlayerSelection* Reopen(const std::vector<Character>& characters) {
    // Dropping the manager makes the new screen rely on the save and not on values still in
    // memory.
    GameManager::ResetForTests();
    return Screen(characters);
  }
  static bool Shown(const Ref<Button>& b) { return b->gameObject()->ActiveSelf(); }
  static bool Shown(const Ref<Image>& i) { return i->gameObject()->ActiveSelf(); }
  static Color Main(const Material& m) { return m.GetColor(Material::kMainColor); }

  std::shared_ptr<Material> body;
};

TEST_F(PlayerSelectionTest, FirstVisitSavesTheCharacterListFromTheScene) {
  PlayerSelection* screen = Screen({{0, false}, {500, true, -1, {0, 40, 60}}});

  // Read back through a fresh session, so the checks cover what was written and not only what the
  // screen holds.
  const SaveData saved = Restarted();
  ASSERT_EQ(saved.players.size(), 2u);
  EXPECT_EQ(saved.players[1].Name, "Character 1");
  EXPECT_TRUE(saved.players[1].Locked);
  // The flags say locked, not owned: prices 0, 40 and 60 become false, true, true.
  EXPECT_EQ(saved.players[1].colors, (std::vector<bool>{false, true, true}));
  EXPECT_EQ(saved.players[0].SelectedColor, 0);
  // Each bar has its own scale: a speed of 180 and a handling of 50 both fill half, while an
  // acceleration of 150 fills the whole bar.
  EXPECT_FLOAT_EQ(screen->Selection_UI.Speed_Bar->FillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(screen->Selection_UI.Handling_Bar->FillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(screen->Selection_UI.Acceleration_Bar->FillAmount(), 1.0f);
}

TEST_F(PlayerSelectionTest, ProgressUnlockFollowsTheLevelReached) {
  struct Case {
    int level;
    bool locked;
  };
  // The required level is 3: level 2 is one short, level 3 is just enough and level 9 is well past
  // it.
  for (const Case c : {Case{2, true}, Case{3, false}, Case{9, false}}) {
    GameManager::ResetForTests();
    SaveLoad::DeleteProgress();
    StartWith(10000, 0, c.level);
    PlayerSelection* screen = Screen({{0, false}, {100, true, 3}});
    // Next takes the index of the character to show, not a number of steps.
    screen->Next(1);
    const auto& ui = screen->Selection_UI;
    EXPECT_EQ(screen->Players[1].Locked, c.locked) << c.level;
    EXPECT_EQ(ui.InfoText->text, c.locked ? "Reach level 3" : "");
    EXPECT_EQ(Shown(ui.lockedIndicator), c.locked);
    EXPECT_EQ(Shown(ui.PlayLevelsBtn), !c.locked);
    EXPECT_FALSE(Shown(ui.buyBtn)) << "progress unlocks are never sold";
    // Called directly although the button is hidden. The 10000 coins would cover the price of 100,
    // so an unchanged balance shows that the purchase itself refuses, whether the character is
    // still locked or already open.
    screen->BuyCurrentPlayerWithCashPrice(nullptr);
    EXPECT_EQ(SaveData::Instance->Coins, 10000);
    DestroyImmediate(screen->gameObject());
  }
}

TEST_F(PlayerSelectionTest, CoinPurchaseNeedsThePriceAndSurvivesARestart) {
  struct Case {
    int coins;
    bool bought;
    int left;
  };
  // One coin short, the exact price and a surplus: 500 - 500 leaves 0 and 800 - 500 leaves 300.
  // The loop does not clear the log, so the case that must not log the new index has to come
  // first.
  for (const Case c : {Case{499, false, 499}, Case{500, true, 0}, Case{800, true, 300}}) {
    GameManager::ResetForTests();
    SaveLoad::DeleteProgress();
    StartWith(c.coins, 0);
    PlayerSelection* screen = Screen({{0, false}, {500, true}});
    screen->Next(1);
    EXPECT_TRUE(Shown(screen->Selection_UI.buyBtn));
    EXPECT_EQ(screen->Selection_UI.buyBtn->GetComponentInChildren<Text>()->text, "500");
    // StartWith has already written a save, so only the difference from here on belongs to the
    // purchase.
    const long long writesBefore = SaveLoad::WriteCount();
    screen->BuyCurrentPlayerWithCashPrice(nullptr);
    EXPECT_EQ(SaveData::Instance->Coins, c.left);
    EXPECT_EQ(SaveLoad::WriteCount() - writesBefore, c.bought ? 1 : 0)
        << "a purchase writes its price and its character in one save";
    EXPECT_EQ(Shown(screen->Selection_UI.PlayLevelsBtn), c.bought);
    EXPECT_EQ(log.Contains("Current player index: 1"), c.bought);
    DestroyImmediate(screen->gameObject());

    // The scene list still says locked, so an unlocked character here can only come from the save.
    PlayerSelection* again = Reopen({{0, false}, {500, true}});
    EXPECT_EQ(again->Players[1].Locked, !c.bought) << c.coins;
    EXPECT_EQ(SaveData::Instance->Coins, c.left);
    DestroyImmediate(again->gameObject());
  }
}

TEST_F(PlayerSelectionTest, BoughtColourStaysBoughtForItsOwnCharacterOnly) {
  StartWith(0, 100);
  // Both characters have the same prices, so a purchase booked on the wrong one would show in the
  // flags below.
  const std::vector<Character> cast = {{0, false, -1, {0, 40, 60}}, {0, false, -1, {0, 40, 60}}};
  PlayerSelection* screen = Screen(cast);
  screen->Next(1);
  // Selecting a locked colour only previews it and opens the offer with its price; paying is the
  // separate UnlockColor call.
  screen->SetColor(2);
  EXPECT_TRUE(screen->Selection_UI.colorBuy->ActiveSelf());
  EXPECT_EQ(screen->Selection_UI.colorBuy->transform()->Children()[1]->gameObject()
                ->GetComponent<Text>()->text, "60");
  screen->UnlockColor(nullptr);
  // 100 Germs less the price of 60.
  EXPECT_EQ(SaveData::Instance->Germs, 40);
  EXPECT_FALSE(screen->Selection_UI.colorBuy->ActiveSelf());
  DestroyImmediate(screen->gameObject());

  PlayerSelection* again = Reopen(cast);
  // Collects the locked flags from the reopened model's customizer, which shows that the saved
  // flags are put back on the scene's colours.
  const auto colours = [&](int i) {
    std::vector<bool> out;
    for (const auto& c : again->Players[static_cast<std::size_t>(i)].PlayerObject
                             ->GetComponent<PlayerCustomizer>()->colors)
      out.push_back(c.isLocked);
    return out;
  };
  EXPECT_EQ(colours(0), (std::vector<bool>{false, true, true}));
  EXPECT_EQ(colours(1), (std::vector<bool>{false, true, false}));
}

TEST_F(PlayerSelectionTest, ColourWithoutEnoughGemsIsOnlyPreviewed) {
  // One Germ short of the price of 40.
  StartWith(0, 39);
  PlayerSelection* screen = Screen({{0, false, -1, {0, 40}}});
  screen->SetColor(1);
  screen->UnlockColor(nullptr);
  EXPECT_EQ(SaveData::Instance->Germs, 39);
  EXPECT_TRUE(screen->Players[0].PlayerObject->GetComponent<PlayerCustomizer>()->colors[1].isLocked);
  EXPECT_TRUE(screen->Selection_UI.colorBuy->ActiveSelf());
}

TEST_F(PlayerSelectionTest, LockedColourIsPreviewedOnTheModelOnlyAndABoughtOneEverywhere) {
  StartWith(0, 0);
  PlayerSelection* screen = Screen({{0, false, -1, {0, 40}}});
  // The preview is read through this renderer, and the shared colour through body.
  auto* renderer = screen->Players[0].PlayerObject->GetComponentInChildren<MeshRenderer>();
  auto* customizer = screen->Players[0].PlayerObject->GetComponent<PlayerCustomizer>();
  const Color owned = customizer->colors[0].color;
  EXPECT_EQ(Main(*body), owned) << "the start shows the saved colour on the shared material";
  EXPECT_EQ(PlayerSelection::playerColor, owned);

  screen->SetColor(1);
  // The renderer now shows a different colour from body, so the preview must sit on a material of
  // its own.
  EXPECT_EQ(Main(*renderer->sharedMaterials()[0]), customizer->colors[1].color);
  EXPECT_EQ(Main(*body), owned) << "a preview never reaches the shared material";
  EXPECT_EQ(PlayerSelection::playerColor, owned);
  // setAbleColor follows the preview, while playerColor stays at the colour that is owned.
  EXPECT_EQ(customizer->setAbleColor, customizer->colors[1].color);
}

TEST_F(PlayerSelectionTest, EachCharacterKeepsTheColourItLastWoreAcrossARestart) {
  StartWith(0, 100);
  const std::vector<Character> cast{{0, false, -1, {0, 40, 60}}, {0, false, -1, {0, 40}}};
  PlayerSelection* screen = Screen(cast);
  screen->SetColor(1);
  // 40 of the 100 Germs are spent, so the 60 left would also pay for the second character's
  // colour; it stays unbought only because UnlockColor is not called for it.
  screen->UnlockColor(nullptr);  // bought and worn
  screen->Next(1);
  screen->SetColor(1);  // previewed only: still for sale
  // Restarted replaces the session under the open screen, which is not used after this; Reopen
  // builds another one.
  EXPECT_EQ(Restarted().players[0].SelectedColor, 1);
  EXPECT_EQ(Restarted().players[1].SelectedColor, 0) << "a preview is not worn";

  screen = Reopen(cast);
  // Leaving and returning makes the screen apply the first character's colour again, beyond what
  // it did on opening.
  screen->Next(1);
  screen->Previous();
  EXPECT_EQ(screen->CurrentColor(), 1) << "coming back, the first character shows its colour";
  // Only colour 1 was bought, so colour 2 is still locked.
  EXPECT_EQ(Restarted().players[0].colors, (std::vector<bool>{false, false, true}));
}

TEST_F(PlayerSelectionTest, ArrowsHideAtTheEnds) {
  // Empty braces take the defaults of Character: free, unlocked and with two colours.
  PlayerSelection* screen = Screen({{}, {}, {}});
  struct Case {
    int index;
    bool prev, next;
  };
  for (const Case c : {Case{0, false, true}, Case{1, true, true}, Case{2, true, false}}) {
    screen->Next(c.index);
    EXPECT_EQ(screen->Selection_UI.PrevBtn->ActiveSelf(), c.prev) << c.index;
    EXPECT_EQ(screen->Selection_UI.NextBtn->ActiveSelf(), c.next) << c.index;
    // Exactly one model is visible at a time, the one at the current index.
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(screen->Players[static_cast<std::size_t>(i)].PlayerObject->ActiveSelf(), i == c.index);
  }
  screen->Next(0);
  screen->Previous();
  EXPECT_EQ(screen->Current(), 0) << "no character before the first";
  // Index 7 is outside a cast of three and leaves the current character as it was.
  screen->Next(7);
  EXPECT_EQ(screen->Current(), 0);
}

TEST_F(PlayerSelectionTest, SaveFromABuildWithFewerCharactersKeepsWhatWasBought) {
  StartWith(0, 0);
  // The saved entries hold a name, the locked flag of each colour, the selected colour and the
  // character's own locked flag. Here everything is already bought for two characters.
  SaveData::Instance->players = {{"Character 0", {false, false}, 0, false},
                                 {"Character 1", {false, false}, 0, false}};
  SaveLoad::SaveProgress();
  PlayerSelection* screen = Screen({{0, false}, {500, true}, {900, true}});
  // For character 1 the save wins over the scene, which lists it as locked; character 2 has no
  // saved entry and keeps the scene's state.
  EXPECT_FALSE(screen->Players[1].Locked);
  EXPECT_TRUE(screen->Players[2].Locked);
  const SaveData saved = Restarted();
  // The missing third entry is added to the save without disturbing the two that were there.
  ASSERT_EQ(saved.players.size(), 3u);
  EXPECT_FALSE(saved.players[1].Locked);
  EXPECT_EQ(saved.players[1].colors, (std::vector<bool>{false, false}));
}

TEST_F(PlayerSelectionTest, PlayKeepsTheCharacterAndLoadsTheNextScene) {
  engine().Scenes().Register("LevelSelection", 2, [](Scene&) {});
  PlayerSelection* screen = Screen({{}, {}});
  // With this set, PlayLevels shows the loading screen and waits before it changes the scene.
  screen->LoadingSequence = true;
  screen->Next(1);
  screen->PlayLevels();
  // The chosen index is handed over before the load, since the next screen takes the character
  // from here.
  EXPECT_EQ(GameManager::Instance().CurrentPlayer, 1);
  EXPECT_TRUE(screen->Selection_UI.LoadingScreen->ActiveSelf());
  Step(100);  // 2 of the 3 seconds
  EXPECT_NE(SceneManager::GetActiveScene().Name(), "LevelSelection");
  // 160 steps of 0.02 s make 3.2 s, just past the wait.
  Step(60);
  EXPECT_EQ(SceneManager::GetActiveScene().Name(), "LevelSelection");
}

}  // namespace
}  // namespace iron
