// The main menu: balances, play, help, rating, other games, reset, exit with its confirmation,
// the daily-rewards panel, the promotion banner and the ad hooks.
#include <memory>
#include <string>
#include <vector>

#include "ads/CrossPromotion.h"
#include "ads/EnableDisableEventHandler.h"
#include "menus/CameraDrift.h"
#include "menus/DailyRewards.h"
#include "menus/DeveloperTools.h"
#include "menus/GameSettings.h"
#include "menus/MainMenu.h"
#include "platform/core/Scene.h"
#include "scenes/kit/IconKit.h"
#include "scenes/kit/KitPalette.h"
#include "scenes/kit/ModelKit.h"
#include "scenes/menus/MenuSceneKit.h"
#include "scenes/menus/MenuScenes.h"
#include "scenes/menus/SettingsPanel.h"

namespace iron {

namespace {


// The sprite gets only a name and a flat colour. It is returned as a pointer to const, so holders
// can share it but not change it.
std::shared_ptr<const Sprite> Solid(const std::string& name, Color color) {
  auto sprite = std::make_shared<Sprite>();
  sprite->name = name;
  sprite->color = color;
  return sprite;
}

// One row of the reward week. The names are plain pointers to string literals, so the table owns
// nothing. The last two fields have defaults, which lets rows without a character or an icon leave
// them out.
struct Day {
  DailyRewards::RewardType type;
  float amount;
  const char* name;
  Color picture;  // drawn when the day has no icon
  // Copied to the reward item whatever its type, so rows that unlock no character pass 0 along as
  // well.
  int player = 0;
  // Must be spelt exactly as an entry of kRewardIcons. Null means the day has no icon, and the
  // picture's colour is seen instead.
  const char* icon = nullptr;
};

// Alpha is zero, so a picture in this colour draws nothing and the icon over it stands alone.
constexpr Color kClear{0, 0, 0, 0};
// Each name is used twice: IconKit builds the icon from it, and ShowRewardIcon looks for a child
// called by that name plus " Icon". A day with a new icon needs its name here too, or no picture
// will hold that icon.
const char* const kRewardIcons[] = {"Coin", "Gem"};

// The reward's picture: its colour, with coin and gem icons over it (only the day's own shown).
Image* RewardPicture(Transform* parent, const UiLayout& layout, Color color) {
  Image* picture = UiBuilder::CreatePanel(parent, "Image Reward", layout, color);
  // Both icons are made at once and hidden, so changing the reward later only switches objects on
  // and off. Until ShowRewardIcon is called, just the colour is visible.
  for (const char* icon : kRewardIcons) IconKit::Create(picture->transform(), icon, UiLayout::Fill())->gameObject()->SetActive(false);
  return picture;
}

// Visits every known icon instead of only the wanted one, so the icon of an earlier reward is
// switched off too. With "Gem", the child "Coin Icon" goes off and "Gem Icon" comes on; with null
// both go off.
void ShowRewardIcon(Image* picture, const char* icon) {
  for (const char* name : kRewardIcons) {
    if (Transform* shown = picture->transform()->Find(std::string(name) + " Icon")) {
      // The null test has to come first, because building a string_view from a null pointer is
      // undefined. The view also makes the comparison one of characters and not of addresses.
      shown->gameObject()->SetActive(icon != nullptr && std::string_view(icon) == name);
    }
  }
}

// The keys shown are the ones bound now, in two columns, filled in each time help opens.
void ShowControls(Text* left, Text* right) {
  const std::vector<std::string> lines = GameSettings::Current().ControlsLines();
  // Rounded up, so the left column takes the extra line: 7 lines give half = 4, with indexes 0 to
  // 3 on the left and 4 to 6 on the right. No lines leave both columns empty.
  const std::size_t half = (lines.size() + 1) / 2;
  // The same two texts are filled at every opening, and the loop below appends, so without
  // clearing the list would grow by a copy each time.
  left->text.clear();
  right->text.clear();
  for (std::size_t i = 0; i < lines.size(); ++i) (i < half ? left : right)->text += lines[i] + "\n";
}

// Builds the help dialog hidden. Its control columns stay blank until the panel is first enabled,
// when the listener below fills them and asks the menu for its rectangle ad.
GameObject* HelpPanel(Transform* canvas, MainMenu* menu) {
  GameObject* panel = MenuSceneKit::Dialog(canvas, "HelpPanel", "HOW TO PLAY", {1600, 960});
  Transform* card = MenuSceneKit::CardOf(panel);
  UiBuilder::CreateText(card, "Help", UiLayout::At(UiLayout::Top, {0, -170}, {1480, 130}),
                        "Pick a robot, choose a level and reach its markers and its target score. Change "
                        "between robot, car and rolling animal on the way. Coins unlock robots, gems buy "
                        "body colours. Come back every day for a reward.",
                        34);
  Text* left = UiBuilder::CreateText(card, "Controls Left", UiLayout::At(UiLayout::Top, {-370, -340}, {700, 440}), "", 28,
                                     Text::Anchor::UpperLeft);
  Text* right = UiBuilder::CreateText(card, "Controls Right", UiLayout::At(UiLayout::Top, {370, -340}, {700, 440}), "", 28,
                                      Text::Anchor::UpperLeft);
  MenuSceneKit::Toggle(card, "CLOSE", UiLayout::At(UiLayout::Bottom, {0, 70}, {360, 90}), panel, false,
                       MenuSceneKit::kAccent);
  // The help card leaves room for the medium rectangle in the corner while it is up.
  auto* ads = panel->AddComponent<EnableDisableEventHandler>();
  // The listeners hold Refs and test them at each call, because the menu is a separate object from
  // the panel and may already be gone when the panel changes state.
  Ref<MainMenu> owner(menu);
  Ref<Text> leftRef(left), rightRef(right);
  ads->onEnableEvent.AddListener([owner, leftRef, rightRef] {
    if (leftRef && rightRef) ShowControls(leftRef.get(), rightRef.get());
    if (MainMenu* m = owner.get()) m->ShowMRec();
  });
  // Tied to the panel being disabled, not to the CLOSE button, so any other way of hiding the
  // panel takes the ad down as well.
  ads->onDisableEvent.AddListener([owner] {
    if (MainMenu* m = owner.get()) m->HideMRec();
  });
  return panel;
}

// YES calls the menu's Exit by name, while NO only hides the panel. The ad hangs on the panel
// being enabled, so it is requested at each opening, whichever answer follows.
GameObject* ExitPanel(Transform* canvas, MainMenu* menu) {
  GameObject* panel = MenuSceneKit::Dialog(canvas, "ExitPanel", "LEAVE THE GAME?", {1000, 460});
  Transform* card = MenuSceneKit::CardOf(panel);
  MenuSceneKit::Action(card, "YES", UiLayout::At(UiLayout::Bottom, {-200, 90}, {320, 100}), menu, "Exit");
  MenuSceneKit::Toggle(card, "NO", UiLayout::At(UiLayout::Bottom, {200, 90}, {320, 100}), panel, false);
  // Asking to leave is a natural pause: the interstitial goes there.
  auto* ads = panel->AddComponent<EnableDisableEventHandler>();
  Ref<MainMenu> owner(menu);
  ads->onEnableEvent.AddListener([owner] {
    if (MainMenu* m = owner.get()) m->ShowInterstitial();
  });
  return panel;
}

// Progress is wiped only after the player says so.
GameObject* ResetPanel(Transform* canvas, MainMenu* menu, DailyRewards* rewards) {
  GameObject* panel = MenuSceneKit::Dialog(canvas, "ResetPanel", "RESET ALL PROGRESS?", {1100, 520});
  Transform* card = MenuSceneKit::CardOf(panel);
  UiBuilder::CreateText(card, "Warning", UiLayout::At(UiLayout::Center, {0, 30}, {1000, 140}),
                        "Coins, gems, robots, colours, levels and daily rewards all start over. "
                        "This cannot be undone.",
                        34);
  Button* yes = MenuSceneKit::Action(card, "ERASE", UiLayout::At(UiLayout::Bottom, {-200, 90}, {320, 100}), menu,
                                     "ResetSaveData");
  MenuSceneKit::Toggle(card, "CANCEL", UiLayout::At(UiLayout::Bottom, {200, 90}, {320, 100}), panel, false);
  // The days start over with the rest of the progress, so the panel reads the new record.
  Ref<DailyRewards> days(rewards);
  Ref<GameObject> shown(panel);
  // A second step after ResetSaveData, which Action has already bound to the same button.
  // InitDailyRewards has to come after the wipe; run earlier, it would read the record that is
  // about to go.
  yes->onClick.AddListener([days, shown] {
    if (DailyRewards* d = days.get()) d->InitDailyRewards();
    // Action only calls its method and closes nothing, so the dialog is hidden here.
    if (GameObject* p = shown.get()) p->SetActive(false);
  });
  return panel;
}

// Builds the card for one day with its three texts blank. Only the card object is returned and
// stored, so code that fills the texts has to reach them through their child names; rename one and
// that link is lost.
GameObject* DayCard(Transform* row, int index, const Day& day) {
  Image* card = UiBuilder::CreatePanel(row, "Day " + std::to_string(index + 1),
                                       UiLayout::At(UiLayout::Left, {20.0f + 230.0f * static_cast<float>(index), 0}, {210, 300}),
                                       Color::white());
  card->color = MenuSceneKit::kQuiet;
  UiBuilder::CreateText(card->transform(), "Text Day", UiLayout::At(UiLayout::Top, {0, -30}, {200, 50}), "", 32);
  // RewardPicture returns with its icons hidden, so the day's own icon must be switched on
  // afterwards.
  ShowRewardIcon(RewardPicture(card->transform(), UiLayout::At(UiLayout::Center, {0, 10}, {110, 110}), day.picture),
                 day.icon);
  UiBuilder::CreateText(card->transform(), "Text Reward", UiLayout::At(UiLayout::Bottom, {0, 60}, {200, 60}), "", 26);
  UiBuilder::CreateText(card->transform(), "Text State", UiLayout::At(UiLayout::Bottom, {0, 20}, {200, 36}), "", 24)
      ->fontStyle = Text::Style::Bold;
  return card->gameObject();
}

// The rows are in claim order, and the position is the key: BuildDailyRewards copies row i into
// reward i, and its claim listener looks up the claimed day here again. Both use a fixed 7, so the
// table must keep at least seven rows. Rows with an icon have a clear picture, the others a solid
// colour and a zero amount.
const Day kWeek[] = {
      {DailyRewards::RewardType::COINS, 100, "Coins", kClear, 0, "Coin"},
      {DailyRewards::RewardType::GERMS, 10, "Gems", kClear, 0, "Gem"},
      {DailyRewards::RewardType::COINS, 250, "Coins", kClear, 0, "Coin"},
      {DailyRewards::RewardType::PLAYER, 0, "Roadblaze", {0.9f, 0.3f, 0.25f, 1}, 1},
      {DailyRewards::RewardType::GERMS, 25, "Gems", kClear, 0, "Gem"},
      {DailyRewards::RewardType::REMOVE_ADS, 0, "No Ads", {0.6f, 0.6f, 0.6f, 1}},
      {DailyRewards::RewardType::UNLOCK_EVERYTHING, 0, "Everything", {0.8f, 0.4f, 0.95f, 1}},
  };

// Creates the reward script together with its panels and hands it each object it works on. The
// script sits on an object of its own, so hiding the panel does not switch it off. It is returned
// because the reset dialog needs it.
DailyRewards* BuildDailyRewards(Transform* canvas, Scene& scene) {
  GameObject* holder = scene.CreateGameObject("DailyRewards", canvas);
  auto* rewards = holder->AddComponent<DailyRewards>();

  GameObject* panel = MenuSceneKit::Dialog(canvas, "DailyRewardsPanel", "DAILY REWARDS", {1700, 760});
  Transform* card = MenuSceneKit::CardOf(panel);
  RectTransform* row = UiBuilder::CreateGroup(card, "Days", UiLayout::At(UiLayout::Center, {0, 20}, {1630, 300}));
  for (int i = 0; i < 7; ++i) {
    const Day& day = kWeek[i];
    DailyRewards::Orv_RewardItem item;
    // The label is one ahead of the index: i = 3 becomes "Day 4" but stays at position 3 in the
    // list.
    item.day = "Day " + std::to_string(i + 1);
    item.rewardName = day.name;
    // Uses the same colour as the card's picture, so for coin and gem days this sprite is clear
    // too.
    item.rewardImage = Solid(std::string("Reward ") + day.name, day.picture);
    item.rewardType = day.type;
    item.rewardAmount = day.amount;
    item.playerIndexToUnlock = day.player;
    item.rewardUiObject = DayCard(row->transform(), i, day);
    // Pushed in table order, so an index into this list also fits kWeek.
    rewards->rewards.push_back(item);
  }
  rewards->timeDueText = UiBuilder::CreateText(card, "TimeDue", UiLayout::At(UiLayout::Bottom, {0, 170}, {1500, 60}), "", 36);
  rewards->claimBtn = MenuSceneKit::Action(card, "CLAIM", UiLayout::At(UiLayout::Bottom, {-200, 70}, {360, 100}),
                                           rewards, "ClaimReward");
  MenuSceneKit::Toggle(card, "CLOSE", UiLayout::At(UiLayout::Bottom, {200, 70}, {360, 100}), panel, false);
  rewards->dailyRewardsPanel = panel;

  GameObject* collect = MenuSceneKit::Dialog(canvas, "RewardCollectPanel", "REWARD!", {900, 560});
  Transform* collectCard = MenuSceneKit::CardOf(collect);
  Image* collected = RewardPicture(collectCard, UiLayout::At(UiLayout::Center, {0, 40}, {150, 150}), Color::white());
  Ref<Image> collectedRef(collected);
  Ref<DailyRewards> claimed(rewards);
  // Puts the claimed day's icon on the collect panel. After day index 1 the gem shows; after index
  // 3, which has no icon, both are switched off and the plain picture remains.
  rewards->OnRewardClaim.AddListener([collectedRef, claimed] {
    const int day = claimed ? claimed->LastClaimedDay() : -1;
    // Covers both the -1 used when the script is gone and any other index outside the table. In
    // those cases the picture keeps its last state.
    if (Image* picture = collectedRef.get(); picture != nullptr && day >= 0 && day < 7) ShowRewardIcon(picture, kWeek[day].icon);
  });
  UiBuilder::CreateText(collectCard, "Text Info", UiLayout::At(UiLayout::Center, {0, -90}, {820, 70}), "", 40);
  MenuSceneKit::Toggle(collectCard, "OK", UiLayout::At(UiLayout::Bottom, {0, 60}, {300, 90}), collect, false,
                       MenuSceneKit::kAccent);
  rewards->rewardCollectPanel = collect;

  GameObject* debug = UiBuilder::CreateGroup(canvas, "DebugPanel", UiLayout::At(UiLayout::BottomLeft, {150, 180}, {260, 90}))
                          ->gameObject();
  MenuSceneKit::Action(debug->transform(), "+1 DAY", UiLayout::Fill(), rewards, "AdvanceOneDay", MenuSceneKit::kQuiet);
  // The group starts hidden in every build of the scene; the script is told separately, through
  // isDebug, whether the developer tools are on.
  debug->SetActive(false);
  rewards->debugPanel = debug;
  rewards->isDebug = DeveloperTools::Enabled();

  Button* daily = MenuSceneKit::Framed(canvas, "Daily Button", UiLayout::At(UiLayout::TopLeft, {180, -170}, {300, 90}),
                                       "DAILY", MenuSceneKit::kQuiet);
  // The extra argument is why this button comes from Framed: Action binds a method by name but has
  // no way to pass a value to it.
  daily->AddMethodListener(rewards, "ShowDailyRewardsPanel", true);
  return rewards;
}

// Prepares two faces for the promotion, a banner with icon and name and a frame with the icon
// alone. Both fill the same group and both open the promoted game. Neither is hidden here; the
// script receives the group and both faces, so it can switch them.
void BuildPromotion(Transform* canvas, Scene& scene) {
  auto* promo = scene.CreateGameObject("CrossPromotion", canvas)->AddComponent<CrossPromotion>();
  RectTransform* panel = UiBuilder::CreateGroup(canvas, "PromotionPanel",
                                                UiLayout::At(UiLayout::BottomLeft, {230, 80}, {420, 120}));
  Image* banner = UiBuilder::CreatePanel(panel->transform(), "BannerPanel", UiLayout::Fill(), MenuSceneKit::kCard);
  promo->Icon_banner = UiBuilder::CreatePanel(banner->transform(), "Icon", UiLayout::At(UiLayout::Left, {60, 0}, {96, 96}),
                                              Color::white());
  promo->Name_banner = UiBuilder::CreateText(banner->transform(), "Name", UiLayout::At(UiLayout::Right, {-140, 0}, {260, 96}),
                                             "", 30);
  // The button is added to the banner's own object, so the whole banner area can be pressed, not
  // just the icon.
  Button* open = banner->gameObject()->AddComponent<Button>();
  open->AddMethodListener(promo, "OpenPromoGame");
  Image* frame = UiBuilder::CreatePanel(panel->transform(), "FramePanel", UiLayout::Fill(), MenuSceneKit::kCard);
  promo->Icon_frame = UiBuilder::CreatePanel(frame->transform(), "Icon", UiLayout::Fill(8), Color::white());
  frame->gameObject()->AddComponent<Button>()->AddMethodListener(promo, "OpenPromoGame");
  promo->PromotionPanel = panel->gameObject();
  promo->BannerPanel = banner->gameObject();
  promo->FramePanel = frame->gameObject();
  // The lists are read once per run; every later visit rotates the same games.
  if (!CrossPromotion::Initialized) promo->GetGames();
}

}  // namespace

// Behind the menu: the robot, in its body colour, on a street corner among blocks, with the camera
// drifting slowly about it. A light shade over it keeps the buttons readable.
void BuildBackdrop(Scene& scene, Transform* canvas) {
  ModelKit::Sun(scene);
  ModelBuilder ground(scene, "Street");
  // The slab is 0.2 thick and centred at -0.1, which puts its top at height 0, where the robot and
  // the blocks stand.
  ground.Part("Asphalt", PrimitiveType::Cube, KitPalette::Get(KitPalette::kConcrete), {0, -0.1f, 0}, {120, 0.2f, 120});
  const struct {
    Vector3 at;
    int floors;
  } blocks[] = {{{-14, 0, 12}, 7}, {{0, 0, 22}, 9}, {{14, 0, 14}, 5}, {{-22, 0, -4}, 4}, {{22, 0, -2}, 6}};
  // The nearest block, at (-14, 0, 12), is about 18 units from the robot at the origin, well
  // beyond the camera's distance of 7.
  for (const auto& block : blocks) ModelKit::Building(scene, {.position = block.at}, block.floors);
  ModelKit::Robot(scene, {.position = {0, 0, 0}, .rotation = Quaternion::Euler(0, 20, 0)});
  // Found by the name that MenuSceneKit::Screen gives it, so Screen must run first. Without a
  // match the view simply stays still.
  if (GameObject* camera = scene.Find("Main Camera")) {
    auto* drift = camera->AddComponent<CameraDrift>();
    drift->centreDegrees = 15;
    drift->distance = 7;
    drift->lookOffset = {3.2f, 1.5f, 0};
  }
  // This panel covers the whole screen, so it must let the pointer through. It is also created
  // before the buttons, which keeps it behind them.
  UiBuilder::CreatePanel(canvas, "Shade", UiLayout::Fill(), {0.05f, 0.07f, 0.12f, 0.45f})->raycastTarget = false;
}

// The order matters in places: the menu script exists before the buttons that call it, each panel
// before the button that opens it, and the backdrop's shade before everything that has to be drawn
// over it.
void BuildMainMenu(Scene& scene) {
  // No backdrop panel is asked for, since it would cover the street and the robot.
  Transform* canvas = MenuSceneKit::Screen(scene, "MainMenu", false);
  BuildBackdrop(scene, canvas);
  MenuSceneKit::AddAds(scene);
  MenuSceneKit::AddNotice(scene, canvas);
  MenuSceneKit::Title(canvas, "IRONSHIFT", UiLayout::At(UiLayout::Top, {0, -170}, {1400, 180}), 120);

  auto* menu = scene.CreateGameObject("MainMenu")->AddComponent<MainMenu>();
  menu->NextScene = Scenes::PlayerSelection;
  const MenuSceneKit::BalanceTexts balances = MenuSceneKit::Balances(canvas);
  menu->CashText = balances.coins;
  menu->GermsText = balances.gems;

  const Vector2 kButton{460, 110};
  MenuSceneKit::Action(canvas, "PLAY", UiLayout::At(UiLayout::Center, {0, 40}, {560, 140}), menu, "PlayButton");
  GameObject* help = HelpPanel(canvas, menu);
  GameObject* exit = ExitPanel(canvas, menu);
  // The button can only open the panel; the panel's own CLOSE button hides it again.
  MenuSceneKit::Toggle(canvas, "HELP", UiLayout::At(UiLayout::Center, {-250, -120}, kButton), help, true);
  MenuSceneKit::Action(canvas, "RATE US", UiLayout::At(UiLayout::Center, {250, -120}, kButton), menu, "RateUsButton",
                       MenuSceneKit::kQuiet);
  MenuSceneKit::Action(canvas, "MORE GAMES", UiLayout::At(UiLayout::Center, {-250, -250}, kButton), menu,
                       "MoreFunButton", MenuSceneKit::kQuiet);
  MenuSceneKit::Toggle(canvas, "EXIT", UiLayout::At(UiLayout::Center, {250, -250}, kButton), exit, true);
  menu->HelpPanel = help;
  menu->ExitPanel = exit;
  Button* settings = MenuSceneKit::Toggle(canvas, "SETTINGS", UiLayout::At(UiLayout::TopLeft, {180, -280}, {300, 90}),
                                          BuildSettingsPanel(canvas), true);
  // Moves the caption 32 to the right to make room for the gear at the left edge.
  settings->GetComponentInChildren<Text>(true)->rectTransform()->SetAnchoredPosition({32, 0});
  IconKit::Create(settings->transform(), "Gear", UiLayout::At(UiLayout::Left, {14, 0}, {46, 46}));

  // Built before the reset dialog, whose ERASE button has to start this script's days over.
  DailyRewards* rewards = BuildDailyRewards(canvas, scene);
  GameObject* reset = ResetPanel(canvas, menu, rewards);
  MenuSceneKit::Toggle(canvas, "RESET", UiLayout::At(UiLayout::BottomRight, {-170, 170}, {280, 80}), reset, true);
  // Without the developer tools this button is not created at all, unlike the "+1 DAY" group,
  // which always exists but starts hidden.
  if (DeveloperTools::Enabled()) {
    MenuSceneKit::Action(canvas, "ADS DEBUG", UiLayout::At(UiLayout::BottomRight, {-170, 70}, {280, 80}), menu,
                         "ShowDebugger", MenuSceneKit::kQuiet);
  }
  BuildPromotion(canvas, scene);
}

}  // namespace iron
