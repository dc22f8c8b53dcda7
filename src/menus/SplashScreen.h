// The first screen's preparation: time and sound on, the screen kept awake at 60 frames a
// second, the save loaded once for the process, and a loading bar that fills in WaitTime
// seconds while the loading panel is up.
#pragma once

#include "core/Scenes.h"
#include "platform/core/Script.h"

namespace iron {

class Image;

class SplashScreen : public Script {
 public:
  static constexpr int kTargetFrameRate = 60;

  Scenes NextScene = Scenes::MainMenu;
  Ref<GameObject> LoadingPanel;
  float WaitTime = 6;
  Ref<Image> fillImage;

  void Start() override;
  void Update() override;
  const MethodTable& Methods() const override;

  // The timed move to NextScene, for the scene to start.
  void StartGame();
  void InitializeGame();

 private:
  Coroutine MoveToNextScene();
};

}  // namespace iron
