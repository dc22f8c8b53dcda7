/*
 * Builds the whole ad interface once, hidden, and then copies the network's state into it in each
 * LateUpdate. Taps go the other way: the buttons only call AdMediation, and the panels change when
 * the next sync reads the result. The presenter keeps no ad state of its own beyond the unit
 * identifiers its banner and rectangle last stood for.
 */
#include "platform/packages/AdPresenter.h"

#include <cmath>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/packages/AdMediation.h"
#include "platform/ui/UiBuilder.h"

namespace iron {

namespace {

constexpr const char* kObjectName = "Ad Network Views";

// Calls SetActive only on a real change, so the syncs can call this every frame. An empty
// reference is skipped.
void Show(const Ref<Image>& image, bool shown) {
  if (image && image->gameObject()->ActiveSelf() != shown) image->gameObject()->SetActive(shown);
}

std::string FormatTitle(AdFormat format) {
  return std::string(AdFormatName(format)) + " ad";
}

}  // namespace

AdPresenter* AdPresenter::CreateInActiveScene() {
  return SceneManager::GetActiveScene().CreateGameObject(kObjectName)->AddComponent<AdPresenter>();
}

void AdPresenter::Awake() { BuildViews(); }

void AdPresenter::BuildViews() {
  Scene& scene = *gameObject()->scene();
  Canvas* canvas = UiBuilder::CreateCanvas(scene, "Ad Canvas", kSortingOrder);
  // The canvas hangs under this object, so the views belong to it and not to the scene's root.
  canvas->transform()->SetParent(transform(), false);
  canvas_ = canvas;
  Transform* root = canvas->transform();

  Image* card = UiBuilder::CreatePanel(root, "Ad Card", UiLayout::Fill(), Color(0.05f, 0.05f, 0.1f, 1));
  card_ = card;
  cardTitle_ = UiBuilder::CreateText(card->transform(), "Title",
                                     UiLayout::At(UiLayout::Center, {0, 120}, {1400, 160}), "", 72);
  countdown_ = UiBuilder::CreateText(card->transform(), "Countdown",
                                     UiLayout::At(UiLayout::Center, {0, -40}, {1000, 80}), "", 40,
                                     Text::Anchor::MiddleCenter, Color(0.8f, 0.8f, 0.85f));
  Button* close = UiBuilder::CreateButton(card->transform(), "Close",
                                          UiLayout::At(UiLayout::TopRight, {-40, -40}, {220, 90}),
                                          "CLOSE", Color::Hex(0x444455));
  close->onClick.AddListener(this, [] { AdMediation::Get().CloseFullScreenAd(); });
  close_ = close;
  // The card panel is itself a button, and ClickFullScreenAd does not look at the countdown, so a
  // tap on the card counts while the ad cannot be closed yet.
  Button* body = card->gameObject()->AddComponent<Button>();
  body->onClick.AddListener(this, [] { AdMediation::Get().ClickFullScreenAd(); });

  banner_ = UiBuilder::CreatePanel(root, "Banner Ad", UiLayout::At(UiLayout::Top, {0, 0}, {728, 90}),
                                   Color::black());
  UiBuilder::CreateText(banner_->transform(), "Label", UiLayout::Fill(), "Advertisement", 32);
  // bannerUnit_ is read at the tap, not when the listener is added, when it is still empty; the
  // click goes to the unit of the latest sync.
  banner_->gameObject()->AddComponent<Button>()->onClick.AddListener(this, [this] {
    AdMediation::Get().ClickAdView(AdFormat::Banner, bannerUnit_);
  });
  mrec_ = UiBuilder::CreatePanel(root, "MRec Ad",
                                 UiLayout::At(UiLayout::BottomRight, {0, 0}, {300, 250}),
                                 Color::Hex(0x2b2b3a));
  UiBuilder::CreateText(mrec_->transform(), "Label", UiLayout::Fill(), "Advertisement", 28);
  mrec_->gameObject()->AddComponent<Button>()->onClick.AddListener(this, [this] {
    AdMediation::Get().ClickAdView(AdFormat::MRec, mrecUnit_);
  });

  debugger_ = UiBuilder::CreatePanel(root, "Mediation Debugger",
                                     UiLayout::At(UiLayout::Center, {0, 0}, {1200, 800}),
                                     Color(0.1f, 0.1f, 0.12f, 1));
  debuggerText_ = UiBuilder::CreateText(debugger_->transform(), "Lines",
                                        UiLayout::Fill(40), "", 30, Text::Anchor::UpperLeft);
  Button* hide = UiBuilder::CreateButton(debugger_->transform(), "Hide",
                                         UiLayout::At(UiLayout::BottomRight, {-30, 30}, {220, 80}),
                                         "CLOSE");
  hide->onClick.AddListener(this, [] { AdMediation::Get().HideMediationDebugger(); });
  // Everything starts hidden, so the placeholder texts do not appear before a sync has filled
  // them.
  Show(card_, false);
  Show(banner_, false);
  Show(mrec_, false);
  Show(debugger_, false);
}

void AdPresenter::LateUpdate() {
  SyncCard();
  SyncAdViews();
  SyncDebugger();
}

void AdPresenter::SyncCard() {
  const auto& shown = AdMediation::Get().FullScreenAd();
  Show(card_, shown.has_value());
  if (!shown || !card_) return;
  cardTitle_->text = FormatTitle(shown->format);
  // Rounded up, so 4.2 seconds left reads "Close in 5" and the last fraction of a second reads 1.
  // Zero never appears, because CanClose is true by then and the other text is used.
  const int secondsLeft = static_cast<int>(std::ceil(shown->SecondsLeft()));
  countdown_->text = shown->CanClose() ? "You can close the ad now"
                                       : "Close in " + std::to_string(secondsLeft);
  // CloseFullScreenAd tests the same CanClose, so the button is enabled just when the network
  // would accept the close.
  close_->interactable = shown->CanClose();
}

// There is one panel for each of the two formats. With several views of one format, the last one
// created decides both the visibility and the unit that receives clicks. A view that is shown but
// not loaded yet stays off screen.
void AdPresenter::SyncAdViews() {
  bool bannerShown = false, mrecShown = false;
  for (const AdView& view : AdMediation::Get().AdViews()) {
    const bool visible = view.visible && view.loaded;
    if (view.format == AdFormat::Banner) {
      bannerShown = visible;
      bannerUnit_ = view.adUnitId;
      // An alpha of 0 is the default and means no background was chosen, so the panel keeps the
      // colour it has.
      if (banner_ && view.background.a > 0) banner_->color = view.background;
    } else if (view.format == AdFormat::MRec) {
      mrecShown = visible;
      mrecUnit_ = view.adUnitId;
    }
  }
  Show(banner_, bannerShown);
  Show(mrec_, mrecShown);
}

void AdPresenter::SyncDebugger() {
  const bool shown = AdMediation::Get().IsMediationDebuggerShown();
  Show(debugger_, shown);
  // While open, the text is rebuilt on every sync, so a unit going from loading to ready shows
  // without reopening the panel.
  if (!shown || !debuggerText_) return;
  std::string text = "Mediation debugger\n\n";
  for (const std::string& line : AdMediation::Get().DebuggerLines()) text += line + "\n";
  debuggerText_->text = text;
}

}  // namespace iron
