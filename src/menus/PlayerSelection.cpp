/*
 * Runs the character-selection screen around one index, `current`: moving redraws that character's
 * stats, lock state and saved colour, and play hands the index to GameManager before the next
 * scene loads. Lock flags exist twice, in the scene (Players and their customizers) and in the
 * save's list. Start copies the saved flags into the scene; a purchase changes the scene first and
 * then rebuilds the saved list from it. The chosen colour is kept in the saved list, and a rebuild
 * carries it over.
 */
#include "menus/PlayerSelection.h"

#include <string>

#include "core/GameManager.h"
#include "core/Progress.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "menus/MenuFlow.h"
#include "menus/MenuNotice.h"
#include "menus/PlayerCustomizer.h"
#include "platform/core/SceneManager.h"
#include "platform/services/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace iron {

namespace {

void Fill(const Ref<Image>& bar, float amount) {
  if (Image* image = bar.get()) image->SetFillAmount(amount);
}

void Show(const Ref<Image>& image, bool shown) {
  if (Image* i = image.get()) i->gameObject()->SetActive(shown);
}

void Show(const Ref<Button>& button, bool shown) {
  if (Button* b = button.get()) b->gameObject()->SetActive(shown);
}

// The text of the object's `index`-th child, or null when it has no such child or text.
Text* ChildText(GameObject* object, std::size_t index) {
  if (object == nullptr) return nullptr;
  const auto& children = object->transform()->Children();
  if (index >= children.size()) return nullptr;
  return children[index]->gameObject()->GetComponentInChildren<Text>(true);
}

}  // namespace

const MethodTable& PlayerSelection::Methods() const {
  static const MethodTable table{{Method<&PlayerSelection::Previous>("Previous"),
                                  Method<&PlayerSelection::Next>("Next"),
                                  Method<&PlayerSelection::SetColor>("SetColor"),
                                  Method<&PlayerSelection::PlayLevels>("PlayLevels"),
                                  Method<&PlayerSelection::BackBtn>("BackBtn")},
                                 &Script::Methods()};
  return table;
}

bool PlayerSelection::HasCharacter(int index) const {
  return index >= 0 && index < static_cast<int>(Players.size());
}

PlayerCustomizer* PlayerSelection::CustomizerOf(const PlayerAttributes& player) const {
  GameObject* preview = player.PlayerObject.get();
  PlayerCustomizer* customizer =
      preview != nullptr ? preview->GetComponentInChildren<PlayerCustomizer>(true) : nullptr;
  if (customizer == nullptr) {
    Debug::LogWarning("PlayerSelection: the character '" + player.Name +
                      "' has no preview with a PlayerCustomizer");
  }
  return customizer;
}

void PlayerSelection::InitializeGame() { MenuFlow::StartSession(); }

void PlayerSelection::Start() {
  MenuFlow::ResumeTimeAndSound();
  Fill(Selection_UI.FillBar, 0);
  MenuFlow::SetActive(Selection_UI.LoadingScreen, false);
  InitializeGame();
  if (Players.empty()) {
    Debug::LogError("PlayerSelection: no characters are set in the scene");
    return;
  }
  const SaveData& progress = *SaveData::Instance;
  // The saved unlocks are read first in every case: a save from a build with fewer
  // characters keeps what the player bought and only gains the new ones.
  LocalLoadSavedPlayersData();
  // With 3 saved entries and 5 characters, the load above fills the first 3, then this writes all
  // 5, the last two with their scene locks and colour 0. A list that is already long enough is not
  // rewritten.
  if (progress.players.size() < Players.size()) LocalSavePlayersData();
  UpdateUI();
  SetColor(SavedColor(current));
}

// Builds the new list beside the old one, because `before` refers to the live list and its
// SelectedColor values are still needed. Locks are read from the scene, so callers must change
// those first. The result has one entry per character, in the same order.
void PlayerSelection::LocalSavePlayersData() {
  const std::vector<PlayerSaveableAttributes>& before = SaveData::Instance->players;
  std::vector<PlayerSaveableAttributes> saved;
  saved.reserve(Players.size());
  for (const PlayerAttributes& player : Players) {
    PlayerSaveableAttributes entry;
    const std::size_t i = saved.size();
    entry.Name = player.Name;
    // Without a customizer the entry is still added, with no colours, so later characters keep
    // their index; loading such an entry leaves the colour locks alone.
    if (const PlayerCustomizer* customizer = CustomizerOf(player)) {
      for (const PlayerCustomizer::BodyColor& body : customizer->colors)
        entry.colors.push_back(body.isLocked);
    }
    // Each character keeps the colour it was last seen wearing.
    entry.SelectedColor = i < before.size() ? before[i].SelectedColor : 0;
    entry.Locked = player.Locked;
    saved.push_back(std::move(entry));
  }
  SaveData::Instance->players = std::move(saved);
  SaveLoad::SaveProgress();
}

// Copies the part both lists share: 3 saved entries for 5 characters set the first 3 and leave the
// scene's locks on the other 2. Colours within a character follow the same rule.
void PlayerSelection::LocalLoadSavedPlayersData() {
  const std::vector<PlayerSaveableAttributes>& saved = SaveData::Instance->players;
  for (std::size_t i = 0; i < saved.size() && i < Players.size(); ++i) {
    Players[i].Locked = saved[i].Locked;
    PlayerCustomizer* customizer = CustomizerOf(Players[i]);
    if (customizer == nullptr) continue;
    for (std::size_t j = 0; j < saved[i].colors.size() && j < customizer->colors.size(); ++j)
      customizer->colors[j].isLocked = saved[i].colors[j];
  }
}

void PlayerSelection::UpdateUI() {
  if (!HasCharacter(current)) return;
  PlayerAttributes& player = Players[static_cast<std::size_t>(current)];
  MenuFlow::ShowBalances(Selection_UI.availableCashText, Selection_UI.availableGermsText);
  for (const PlayerAttributes& other : Players) MenuFlow::SetActive(other.PlayerObject, false);
  MenuFlow::SetActive(player.PlayerObject, true);
  // A Speed of 180 against kFullSpeed 360 fills half the bar.
  Fill(Selection_UI.Speed_Bar, static_cast<float>(player.Speed) / kFullSpeed);
  Fill(Selection_UI.Handling_Bar, static_cast<float>(player.Handling) / kFullHandling);
  Fill(Selection_UI.Acceleration_Bar, static_cast<float>(player.Acceleration) / kFullAcceleration);
  // Cleared before ShowLockState, which writes this text only for a character still waiting for a
  // level; otherwise the last character's text would stay.
  MenuFlow::SetText(Selection_UI.InfoText, "");
  MenuFlow::SetText(Selection_UI.nameText, player.Name);
  // The mark follows the colour this character wears now.
  if (const PlayerCustomizer* customizer = CustomizerOf(player)) {
    // -1 equals no mark's index, so if no colour matches, MarkColor hides them all. Of several
    // entries with the same colour the last one is marked.
    int worn = -1;
    for (std::size_t i = 0; i < customizer->colors.size(); ++i) {
      if (customizer->colors[i].color == customizer->setAbleColor) worn = static_cast<int>(i);
    }
    MarkColor(worn);
  }
  ShowLockState(player);
  ShowArrows();
}

// Settles player.Locked before drawing from it. With LevelRequired 5 the character is locked at
// Level 4 and open at Level 5, whatever flag the save held. Otherwise the flag stands, and a
// locked character gets the buy button with its price.
void PlayerSelection::ShowLockState(PlayerAttributes& player) {
  const SaveData& progress = *SaveData::Instance;
  const Selection_Elements& ui = Selection_UI;
  if (player.LevelRequired >= 1) {
    // Progress unlocks are worked out on every visit and never bought.
    player.Locked = player.LevelRequired > progress.Level;
    if (player.Locked) MenuFlow::SetText(ui.InfoText, player.Info);
    Show(ui.buyBtn, false);
  } else if (player.Locked) {
    Show(ui.buyBtn, true);
    if (Button* buy = ui.buyBtn.get()) {
      if (Text* price = buy->gameObject()->GetComponentInChildren<Text>(true))
        price->text = std::to_string(player.cashPrice);
    }
  } else {
    Show(ui.buyBtn, false);
  }
  Show(ui.lockedIndicator, player.Locked);
  Show(ui.PlayLevelsBtn, !player.Locked);
}

void PlayerSelection::MarkColor(int index) {
  for (std::size_t i = 0; i < Selection_UI.colorMarks.size(); ++i) {
    MenuFlow::SetActive(Selection_UI.colorMarks[i], static_cast<int>(i) == index);
  }
}

// With 3 characters, index 0 hides Prev and index 2 hides Next; a single character hides both.
void PlayerSelection::ShowArrows() {
  MenuFlow::SetActive(Selection_UI.PrevBtn, current != 0);
  MenuFlow::SetActive(Selection_UI.NextBtn, current != static_cast<int>(Players.size()) - 1);
}

void PlayerSelection::Previous() {
  if (current <= 0) return;
  Next(current - 1);
}

// Takes the index to show, not a number of steps, and serves Previous too.
void PlayerSelection::Next(int num) {
  if (!HasCharacter(num)) {
    Debug::LogWarning("PlayerSelection.Next: there is no character " + std::to_string(num));
    return;
  }
  // SetColor returns early for a character without a customizer, so the last character's colour
  // offer has to be hidden here.
  MenuFlow::SetActive(Selection_UI.colorBuy, false);
  current = num;
  UpdateUI();
  // The character shows the colour it will play in.
  SetColor(SavedColor(current));
}

void PlayerSelection::BuyCurrentPlayerWithCashPrice(GameObject* Panel) {
  if (!HasCharacter(current)) return;
  PlayerAttributes& player = Players[static_cast<std::size_t>(current)];
  SaveData& progress = *SaveData::Instance;
  // Characters opened by level can't be bought, even while locked.
  if (!player.Locked || player.LevelRequired >= 1) return;
  if (progress.Coins < player.cashPrice) {
    MenuNotice::Show("Not enough coins: " + player.Name + " costs " + std::to_string(player.cashPrice) +
                     ", you have " + std::to_string(progress.Coins));
    return;
  }
  Debug::Log("Current player index: " + std::to_string(current));
  // One purchase, one save: the price and the unlocked character are written together.
  Progress::Action purchase;
  if (!Progress::SpendCoins(player.cashPrice, "PlayerSelection.BuyCurrentPlayerWithCashPrice")) {
    return;
  }
  player.Locked = false;
  // The lock must be cleared before this, because the saved list is rebuilt from Players.
  LocalSavePlayersData();
  UpdateUI();
  if (Panel != nullptr) Panel->SetActive(false);
}

// Previews a colour and, when it is unlocked, also makes it the chosen one. A locked colour is
// painted and marked and its price shown, while playerColor and the save stay as they were.
void PlayerSelection::SetColor(int index) {
  if (!HasCharacter(current)) return;
  PlayerCustomizer* customizer = CustomizerOf(Players[static_cast<std::size_t>(current)]);
  const PlayerCustomizer::BodyColor* body =
      customizer != nullptr ? customizer->ColorAt(index) : nullptr;
  if (body == nullptr) return;
  // Set for locked colours too, since UnlockColor buys the colour at this index.
  currentColor = index;
  const bool locked = body->isLocked;
  customizer->ApplyBodyColor(index);
  MarkColor(index);
  if (locked) {
    MenuFlow::SetActive(Selection_UI.colorBuy, true);
    if (Text* price = ChildText(Selection_UI.colorBuy.get(), 1))
      price->text = std::to_string(body->germsPrice);
    return;
  }
  MenuFlow::SetActive(Selection_UI.colorBuy, false);
  playerColor = body->color;
  RememberColor(index);
}

void PlayerSelection::RememberColor(int index) {
  std::vector<PlayerSaveableAttributes>& saved = SaveData::Instance->players;
  const auto at = static_cast<std::size_t>(current);
  // Moving between characters reapplies their saved colour through SetColor; the equality test
  // spares a save each time.
  if (at >= saved.size() || saved[at].SelectedColor == index) return;
  saved[at].SelectedColor = index;
  SaveLoad::SaveProgress();
}

int PlayerSelection::SavedColor(int character) const {
  const std::vector<PlayerSaveableAttributes>& saved = SaveData::Instance->players;
  const auto at = static_cast<std::size_t>(character);
  return at < saved.size() ? saved[at].SelectedColor : 0;
}

void PlayerSelection::UnlockColor(GameObject* panel) {
  if (!HasCharacter(current)) return;
  PlayerCustomizer* customizer = CustomizerOf(Players[static_cast<std::size_t>(current)]);
  PlayerCustomizer::BodyColor* body =
      customizer != nullptr ? customizer->ColorAt(currentColor) : nullptr;
  if (body == nullptr) return;
  SaveData& progress = *SaveData::Instance;
  if (body->isLocked && progress.Germs < body->germsPrice) {
    MenuNotice::Show("Not enough gems: this colour costs " + std::to_string(body->germsPrice) + ", you have " +
                     std::to_string(progress.Germs));
  }
  // Covers two cases: a colour already owned is only worn again and costs nothing, and one that is
  // too expensive stays on as a preview after the notice. With a price of 50, a balance of 49
  // stops here and 50 goes on.
  if (!body->isLocked || progress.Germs < body->germsPrice) {
    customizer->ApplyBodyColor(currentColor);
    return;
  }
  // The balance, the lock and the saved colour are all changed before LocalSavePlayersData, which
  // reads locks from the customizer and colours from the old list, then saves once.
  progress.Germs -= body->germsPrice;
  body->isLocked = false;
  customizer->ApplyBodyColor(currentColor);
  // The bought colour is the one the player wears from now on.
  playerColor = body->color;
  if (current < static_cast<int>(progress.players.size())) {
    progress.players[static_cast<std::size_t>(current)].SelectedColor = currentColor;
  }
  LocalSavePlayersData();
  UpdateUI();
  MenuFlow::SetActive(Selection_UI.colorBuy, false);
  if (panel != nullptr) panel->SetActive(false);
}

void PlayerSelection::PlayLevels() {
  // loadStarted is not cleared again on this screen, so a second press can't start a second load.
  if (loadStarted || !HasCharacter(current)) return;
  loadStarted = true;
  GameManager::Instance().CurrentPlayer = current;
  StartCoroutine(LoadScene(std::string(SceneName(NextScene))));
}

// The name is taken by value because the coroutine may go on after the caller's string is gone.
Coroutine PlayerSelection::LoadScene(std::string sceneName) {
  MenuFlow::SetActive(Selection_UI.LoadingScreen, true);
  if (LoadingSequence) co_await WaitForSeconds{kLoadingWait};
  loading = SceneManager::LoadSceneAsync(sceneName);
}

// The iron:: is needed: the member LoadScene hides the free function of the same name.
void PlayerSelection::BackBtn() { iron::LoadScene(PreviousScene); }

void PlayerSelection::Update() {
  if (MenuFlow::BackKeyHeld()) BackBtn();
  MenuFlow::ShowLoadProgress(Selection_UI.FillBar, loading);
  MenuFlow::ShowBalances(Selection_UI.availableCashText, Selection_UI.availableGermsText);
}

}  // namespace iron
