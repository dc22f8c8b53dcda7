#include "menus/SplashScreen.h"

#include <cmath>

#include "menus/MenuFlow.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/ui/Image.h"

namespace iron {

namespace {
constexpr float kFullSlack = 1e-4f;
}  // namespace

const MethodTable& SplashScreen::Methods() const {
  static const MethodTable table{{Method<&SplashScreen::StartGame>("StartGame"),
                                  Method<&SplashScreen::InitializeGame>("InitializeGame")},
                                 &Script::Methods()};
  return table;
}

void SplashScreen::Start() {
  MenuFlow::ResumeTimeAndSound();
  if (Image* bar = fillImage.get()) bar->SetFillAmount(0);
  Application::SetSleepTimeout(SleepTimeout::NeverSleep);
  Application::SetTargetFrameRate(kTargetFrameRate);
  InitializeGame();
}

void SplashScreen::InitializeGame() { MenuFlow::StartSession(); }

void SplashScreen::Update() {
  Image* bar = fillImage.get();
  if (bar == nullptr || !LoadingPanel || !LoadingPanel->ActiveInHierarchy()) return;
  // A wait of no length (or not a number) has nothing to show: the bar is full at once.
  if (!(WaitTime > 0) || !std::isfinite(WaitTime)) {
    bar->SetFillAmount(1);
    return;
  }
  const float filled = bar->FillAmount() + Time::DeltaTime() / WaitTime;
  // Frame steps don't add up to exactly 1 in floats; a bar a hair short of full reads as full.
  bar->SetFillAmount(filled >= 1 - kFullSlack ? 1 : filled);
}

void SplashScreen::StartGame() { StartCoroutine(MoveToNextScene()); }

Coroutine SplashScreen::MoveToNextScene() {
  co_await WaitForSeconds{WaitTime * 0.5f};
  co_await WaitForSeconds{WaitTime * 0.5f};
  LoadScene(NextScene);
}

}  // namespace iron
