// The splash: the game's title, the consent question on the first launch, then the loading
// bar that fills while the main menu is on its way.
#include "menus/MenuLinks.h"
#include "menus/SplashScreen.h"
#include "menus/SplashScript.h"
#include "platform/core/Scene.h"
#include "scenes/menus/MenuSceneKit.h"
#include "scenes/menus/MenuScenes.h"

namespace iron {

namespace {

// Given to both scripts below, so the bar's wait and the splash script's loading delay stay the
// same length.
constexpr float kLoadingSeconds = 6;

// The buttons reach the splash script by method name, so these strings must change together with
// the names it answers to. ACCEPT and DECLINE are 380 wide and 460 apart, which leaves 80 between
// them.
GameObject* PrivacyPanel(Transform* canvas, SplashScript* splash) {
  GameObject* panel = MenuSceneKit::Dialog(canvas, "PrivacyPanel", "YOUR PRIVACY", {1200, 640});
  Transform* card = MenuSceneKit::CardOf(panel);
  UiBuilder::CreateText(card, "Question", UiLayout::At(UiLayout::Center, {0, 60}, {1080, 240}),
                        "We show ads to keep the game free. May our ad partners use your data to "
                        "show you ads that fit your interests?",
                        38);
  MenuSceneKit::Action(card, "ACCEPT", UiLayout::At(UiLayout::Bottom, {-230, 150}, {380, 100}), splash,
                       "UserAccept");
  MenuSceneKit::Action(card, "DECLINE", UiLayout::At(UiLayout::Bottom, {230, 150}, {380, 100}), splash,
                       "UserDenied", MenuSceneKit::kQuiet);
  MenuSceneKit::Action(card, "PRIVACY POLICY", UiLayout::At(UiLayout::Bottom, {0, 40}, {420, 70}), splash,
                       "PrivacyPolicy", MenuSceneKit::kQuiet);
  return panel;
}

}  // namespace

void BuildSplashScreen(Scene& scene) {
  Transform* canvas = MenuSceneKit::Screen(scene, "Splash");
  MenuSceneKit::AddAds(scene);
  MenuSceneKit::AddNotice(scene, canvas);
  UiBuilder::CreateText(canvas, "Title", UiLayout::At(UiLayout::Center, {0, 200}, {1400, 200}),
                        "IRONSHIFT", 140);

  // LoadingPanel hands the bar's image back through this pointer, so the call has to come before
  // fillImage is set.
  Image* fill = nullptr;
  GameObject* loading = MenuSceneKit::LoadingPanel(canvas, fill);

  auto* screen = scene.CreateGameObject("SplashScreen")->AddComponent<SplashScreen>();
  screen->NextScene = Scenes::MainMenu;
  screen->WaitTime = kLoadingSeconds;
  screen->LoadingPanel = loading;
  screen->fillImage = fill;

  // Shares one loading panel with the SplashScreen above. The component is made before the privacy
  // panel because that panel's buttons need it as their target; the finished panel is then stored
  // back in it.
  auto* splash = scene.CreateGameObject("SplashScript")->AddComponent<SplashScript>();
  splash->loadingDelay = kLoadingSeconds;
  splash->LoadingPanel = loading;
  splash->PrivacyPanel = PrivacyPanel(canvas, splash);
}

}  // namespace iron
