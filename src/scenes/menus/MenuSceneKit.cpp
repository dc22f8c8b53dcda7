/*
 * Builds the camera, canvas, dialogs, titles and buttons from which the menu scenes are put
 * together. A scene calls Screen first, because the canvas it returns is the parent handed to the
 * other pieces. Dialog and LoadingPanel return panels that are switched off, to be activated later
 * by a Toggle button or a script. Action and Toggle both go through Framed, so the look of their
 * buttons is set in one place. The kit keeps no state of its own; callers hold on to the pointers
 * they need.
 */
#include "scenes/menus/MenuSceneKit.h"

#include "ads/QuorvelSDK.h"
#include "menus/MenuNotice.h"
#include "menus/MenuPanel.h"
#include "platform/core/Scene.h"
#include "platform/core/Script.h"
#include "platform/render/Camera.h"
#include "scenes/kit/IconKit.h"

namespace iron {

Transform* MenuSceneKit::Screen(Scene& scene, const std::string& name, bool backdrop) {
  // Other code looks the camera up by this exact name, as the main menu does to make it drift.
  GameObject* view = scene.CreateGameObject("Main Camera");
  view->SetTag(Camera::kMainCameraTag);
  view->transform()->SetPosition({0, 1.4f, -8});
  // Has to follow SetPosition, since the direction is worked out from where the camera stands.
  // From height 1.4 to height 1 over 8 units it looks down by about 3 degrees.
  view->transform()->LookAt(Vector3(0, 1, 0));
  auto* camera = view->AddComponent<Camera>();
  camera->backgroundColor = kBackdrop;
  Canvas* canvas = UiBuilder::CreateCanvas(scene, name + " Canvas");
  // Made as the canvas's first child, so whatever a scene adds later is drawn over it.
  if (backdrop) UiBuilder::CreatePanel(canvas->transform(), "Backdrop", UiLayout::Fill(), kBackdrop);
  return canvas->transform();
}

void MenuSceneKit::AddAds(Scene& scene) { scene.CreateGameObject("Ads")->AddComponent<QuorvelSDK>(); }

void MenuSceneKit::AddNotice(Scene& scene, Transform* canvas) {
  Image* band = UiBuilder::CreatePanel(canvas, "Notice", UiLayout::At(UiLayout::Bottom, {0, 24}, {1500, 64}),
                                       {0.55f, 0.12f, 0.1f, 0.95f});
  // The band lies across the foot of the screen, so it and its text both ignore the pointer;
  // otherwise they would block buttons beneath them.
  band->raycastTarget = false;
  Text* text = UiBuilder::CreateText(band->transform(), "Notice Text", UiLayout::Fill(8), "", 32);
  text->raycastTarget = false;
  // The script lives on an object of its own, so it stays active while the band it shows and hides
  // is off.
  auto* notice = scene.CreateGameObject("MenuNotice")->AddComponent<MenuNotice>();
  notice->line = text;
  notice->shown = band->gameObject();
}

// Returns the panel and passes the bar out through `fill`, overwriting what the caller had there.
// The bar starts empty.
GameObject* MenuSceneKit::LoadingPanel(Transform* canvas, Image*& fill) {
  Image* panel = UiBuilder::CreatePanel(canvas, "LoadingPanel", UiLayout::Fill(), kBackdrop);
  UiBuilder::CreateText(panel->transform(), "Title", UiLayout::At(UiLayout::Center, {0, 80}, {900, 120}),
                        "LOADING...", 72);
  fill = UiBuilder::CreateBar(panel->transform(), "LoadingBar",
                              UiLayout::At(UiLayout::Center, {0, -60}, {900, 40}), kAccent, kQuiet, 0);
  panel->gameObject()->AddComponent<MenuPanel>();
  panel->gameObject()->SetActive(false);
  return panel->gameObject();
}

// The returned object is the full-screen dim, not the card, so switching it off hides the whole
// dialog. Content belongs on the card, which CardOf finds.
GameObject* MenuSceneKit::Dialog(Transform* canvas, const std::string& name, const std::string& title,
                                 Vector2 cardSize) {
  Image* dim = UiBuilder::CreatePanel(canvas, name, UiLayout::Fill(), kDim);
  Image* card = UiBuilder::CreatePanel(dim->transform(), "Card",
                                       UiLayout::At(UiLayout::Center, {0, 0}, cardSize), kCard);
  // The title is 40 narrower than the card: a card 1600 wide gets a title of 1560.
  UiBuilder::CreateText(card->transform(), "Title",
                        UiLayout::At(UiLayout::Top, {0, -60}, {cardSize.x - 40, 90}), title, 56);
  dim->gameObject()->AddComponent<MenuPanel>()->card = card->rectTransform();
  dim->gameObject()->SetActive(false);
  return dim->gameObject();
}

// Depends on the child name set in Dialog, so it is meant only for panels made there.
Transform* MenuSceneKit::CardOf(GameObject* dialog) { return dialog->transform()->Find("Card"); }

namespace {

Text* Balance(Transform* canvas, const std::string& name, Vector2 position, const std::string& icon) {
  RectTransform* group =
      UiBuilder::CreateGroup(canvas, name, UiLayout::At(UiLayout::TopRight, position, {260, 70}));
  IconKit::Create(group->transform(), icon, UiLayout::At(UiLayout::Left, {0, 0}, {56, 56}));
  return UiBuilder::CreateText(group->transform(), "Amount",
                               UiLayout::At(UiLayout::Right, {0, 0}, {190, 70}), "0", 44,
                               Text::Anchor::MiddleLeft);
}

}  // namespace

// Only the front text is returned. Changing its words later leaves the shadow and the underline as
// they were built.
Text* MenuSceneKit::Title(Transform* canvas, const std::string& text, const UiLayout& layout, int fontSize) {
  RectTransform* group = UiBuilder::CreateGroup(canvas, "Title", layout);
  // The shadow grows with the letters: at size 120 it lies 6 to the right and 6 down. It is
  // created before the front text so that it is drawn behind it.
  const float shadow = static_cast<float>(fontSize) * 0.05f;
  Text* back = UiBuilder::CreateText(group->transform(), "Shadow", UiLayout::Fill(), text, fontSize,
                                     Text::Anchor::MiddleCenter, {0, 0, 0, 0.6f});
  back->rectTransform()->SetAnchoredPosition({shadow, -shadow});
  Text* front = UiBuilder::CreateText(group->transform(), "Text", UiLayout::Fill(), text, fontSize);
  for (Text* t : {back, front}) t->fontStyle = Text::Style::Bold, t->raycastTarget = false;
  // An estimate of half the font size per character, not a measurement: "IRONSHIFT" at 120 gives 9
  // * 120 * 0.5 = 540. It counts bytes, so letters outside ASCII would make the line longer.
  const float width = static_cast<float>(text.size()) * static_cast<float>(fontSize) * 0.5f;
  UiBuilder::CreatePanel(group->transform(), "Underline", UiLayout::At(UiLayout::Bottom, {0, -4}, {width, 8}), kAccent)
      ->raycastTarget = false;
  return front;
}

MenuSceneKit::BalanceTexts MenuSceneKit::Balances(Transform* canvas) {
  // The order must match the fields of BalanceTexts, coins first. The groups are 260 wide and 280
  // apart, which leaves 20 between them.
  return {Balance(canvas, "Coins", {-420, -60}, "Coin"), Balance(canvas, "Gems", {-140, -60}, "Gem")};
}

Button* MenuSceneKit::Framed(Transform* parent, const std::string& name, const UiLayout& layout,
                             const std::string& label, Color color) {
  Button* button = UiBuilder::CreateButton(parent, name, layout, label, color);
  // A brighter, bolder rim than the HUD's buttons: the menus' buttons are their whole face.
  if (auto* face = button->GetComponent<Image>()) {
    face->outline = 0.06f;
    face->outlineColor = kRimColor;
  }
  // The label is held as a more general type, so it is cast first, and a label that is not a Text
  // keeps its style.
  if (auto* text = ComponentCast<Text>(button->label.get())) text->fontStyle = Text::Style::Bold;
  return button;
}

// The label also names the object, so "PLAY" becomes "PLAY Button". The method is given by name,
// which means the compiler does not notice a misspelt or renamed one.
Button* MenuSceneKit::Action(Transform* parent, const std::string& label, const UiLayout& layout,
                             Script* target, Name method, Color color) {
  Button* button = Framed(parent, label + " Button", layout, label, color);
  button->AddMethodListener(target, method);
  return button;
}

Button* MenuSceneKit::Toggle(Transform* parent, const std::string& label, const UiLayout& layout,
                             GameObject* target, bool show, Color color) {
  Button* button = Framed(parent, label + " Button", layout, label, color);
  Ref<GameObject> shown(target);
  // `show` is fixed when the button is built, so one button either opens or closes and never
  // alternates. The target is tested at each click because it may be gone by then.
  button->onClick.AddListener([shown, show] {
    if (GameObject* go = shown.get()) go->SetActive(show);
  });
  return button;
}

}  // namespace iron
