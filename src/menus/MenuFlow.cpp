/*
 * Small stateless helpers that the menu screens call from their Start and Update. They act on
 * global state such as the time scale, the listener, the session and the save, or on scene
 * references that may be unset.
 */
#include "menus/MenuFlow.h"

#include <charconv>
#include <cmath>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/services/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace iron {

namespace {
// The build step at which a background load has built the scene and waits to activate it.
constexpr float kBuiltProgress = 0.9f;
}  // namespace

void MenuFlow::ResumeTimeAndSound() {
  Time::SetTimeScale(1);
  AudioListener::SetPause(false);
}

void MenuFlow::StartSession() { GameManager::Instance().StartSession(); }

bool MenuFlow::BackKeyHeld() {
  // Off Android this is false even while Escape is down.
  return Application::platform() == RuntimePlatform::Android && Input::GetKey(KeyCode::Escape);
}

void MenuFlow::SetActive(const Ref<GameObject>& object, bool active) {
  if (GameObject* go = object.get()) go->SetActive(active);
}

void MenuFlow::SetText(const Ref<Text>& text, std::string value) {
  if (Text* t = text.get()) t->text = std::move(value);
}

void MenuFlow::ShowLoadProgress(const Ref<Image>& bar,
                                const std::shared_ptr<AsyncOperation>& load) {
  Image* image = bar.get();
  if (image == nullptr || !load) return;
  // Progress 0.45 fills the bar to 0.45, but 0.9 and above jump to 1, so the bar doesn't stop
  // short while the scene waits to be activated.
  image->SetFillAmount(load->progress >= kBuiltProgress ? 1.0f : load->progress);
}

std::string MenuFlow::FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  // to_chars writes no terminating zero, so the string is cut at result.ptr.
  return std::string(buffer, result.ptr);
}

void MenuFlow::ShowBalances(const Ref<Text>& coins, const Ref<Text>& germs) {
  const SaveData* progress = SaveData::Instance.get();
  // Before a save exists the texts keep what they had.
  if (progress == nullptr) return;
  SetText(coins, std::to_string(progress->Coins));
  SetText(germs, std::to_string(progress->Germs));
}

}  // namespace iron
