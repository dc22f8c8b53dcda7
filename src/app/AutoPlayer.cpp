#include "app/AutoPlayer.h"

#include <cctype>
#include <string_view>

#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/services/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace iron {

namespace {

constexpr float kClickInterval = 0.5f;

// "Level <n> complete" (the last level adds what it completes) or "Level <n> failed", the
// lines a level's outcome panel logs.
bool IsOutcomeLine(std::string_view line) {
  constexpr std::string_view kPrefix = "Level ";
  if (line.substr(0, kPrefix.size()) != kPrefix) return false;
  line.remove_prefix(kPrefix.size());
  std::size_t digits = 0;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  if (digits == 0) return false;
  line.remove_prefix(digits);
  return line == " failed" || line == " complete" || line.substr(0, 10) == " complete:";
}

// Active, pressable buttons of the active scene by object name.
Button* FindPressable(const std::string& objectName) {
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects()) {
    for (Button* button : root->GetComponentsInChildren<Button>()) {
      if (button->gameObject()->name != objectName) continue;
      if (button->interactable && button->IsActiveAndEnabled()) return button;
    }
  }
  return nullptr;
}

}  // namespace

std::vector<std::string> AutoPlayer::LevelPolicy() {
  // A paused game goes on; everything else a level asks is done with the keys. From the splash
  // screen it accepts, claims the day's reward, closes the notices, plays, and takes level 1.
  return {"Resume Button", "ACCEPT Button", "CLAIM Button", "OK Button", "CLOSE Button", "PLAY Button", "1"};
}

AutoPlayer::AutoPlayer(std::vector<std::string> policy) : policy_(std::move(policy)) {
  sink_ = Debug::AddSink([this](LogLevel, const std::string& line) {
    if (!outcome_ && IsOutcomeLine(line)) outcome_ = line;
  });
}

AutoPlayer::~AutoPlayer() { Debug::RemoveSink(sink_); }

bool AutoPlayer::Won() const {
  return outcome_ && outcome_->find(" complete") != std::string::npos;
}

std::string AutoPlayer::Summary() const {
  return std::to_string(bot_.Kills()) + " kills, " + std::to_string(bot_.Pickups()) + " pickups, " +
         std::to_string(bot_.Transformations()) + " transformations, " +
         std::to_string(bot_.Shots()) + " shots";
}

std::string AutoPlayer::Report(long long frames, const std::string& sceneName) const {
  const std::string after = " after " + std::to_string(frames) + " frames";
  if (!outcome_) return "autoplay: no outcome" + after + " in scene '" + sceneName + "'";
  return "autoplay: " + *outcome_ + after + ": " + Summary();
}

void AutoPlayer::BeforeFrame(float realDelta) {
  if (releasePending_) {
    // The release goes a frame after the press, as a real click does.
    Input::Queue().Push(InputEvent::MouseButton(0, false, {releaseX_, releaseY_}));
    releasePending_ = false;
    return;
  }
  if (!outcome_ && bot_.BeforeFrame(realDelta)) return;
  sinceLastClick_ += realDelta;
  if (outcome_ || sinceLastClick_ < kClickInterval) return;
  if (ClickFirstAvailable()) sinceLastClick_ = 0;
}

bool AutoPlayer::ClickFirstAvailable() {
  for (std::size_t tried = 0; tried < policy_.size(); ++tried) {
    const std::string& name = policy_[(next_ + tried) % policy_.size()];
    Button* button = FindPressable(name);
    const RectTransform* rect = button != nullptr ? button->GetComponent<RectTransform>() : nullptr;
    if (rect == nullptr) continue;
    const Vector2 at = rect->ScreenRect().Center();
    Input::Queue().Push(InputEvent::MouseMove(at));
    Input::Queue().Push(InputEvent::MouseButton(0, true, at));
    releasePending_ = true;
    releaseX_ = at.x;
    releaseY_ = at.y;
    ++clicks_;
    next_ = (next_ + tried + 1) % policy_.size();
    return true;
  }
  return false;
}

}  // namespace iron
