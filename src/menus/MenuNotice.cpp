#include "menus/MenuNotice.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/services/Debug.h"
#include "platform/ui/Text.h"

namespace iron {

namespace {
Ref<MenuNotice>& Current() {
  static Ref<MenuNotice> current;
  return current;
}
}  // namespace

void MenuNotice::Show(const std::string& message) {
  Debug::LogWarning(message);
  if (MenuNotice* notice = Current().get()) notice->Display(message);
}

GameObject* MenuNotice::Shown() const {
  if (GameObject* band = shown.get()) return band;
  Text* text = line.get();
  return text != nullptr ? text->gameObject() : nullptr;
}

void MenuNotice::Awake() { Current() = Ref<MenuNotice>(this); }

void MenuNotice::Start() {
  // Hidden until there is something to say (unless something was said while the screen was built).
  GameObject* band = Shown();
  if (band != nullptr && line && line->text.empty()) band->SetActive(false);
}

void MenuNotice::Display(const std::string& message) {
  Text* text = line.get();
  GameObject* band = Shown();
  if (text == nullptr || band == nullptr) return;
  text->text = message;
  band->SetActive(true);
  band->transform()->SetAsLastSibling();
  shownFor_ = 0;
}

void MenuNotice::Update() {
  // The desktop's opener reports its failure after the click, once it has given up.
  if (!Application::TakeFailedOpens().empty()) {
    Show("The link could not be opened: no web browser on this computer took it");
  }
  GameObject* band = Shown();
  if (band == nullptr || !band->ActiveSelf()) return;
  shownFor_ += Time::UnscaledDeltaTime();
  if (shownFor_ >= kShownSeconds) band->SetActive(false);
}

}  // namespace iron
