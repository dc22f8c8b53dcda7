// What the menu screens share: the start every screen makes (time running, sound on, the
// session loaded), the back key, showing and hiding optional scene objects, the loading bar of
// a background scene load, and the default text of a float the screens print.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/Scenes.h"
#include "platform/core/Ref.h"

namespace iron {

class GameObject;
class Image;
class Text;
struct AsyncOperation;

class MenuFlow {
 public:
  // Game time at normal speed, sound un-paused.
  static void ResumeTimeAndSound();
  // The first screen of the process loads the save; later ones reuse it.
  static void StartSession();
  // The system back key, which only the phone build has (held this frame).
  static bool BackKeyHeld();
  // Unset scene objects are skipped, so a scene without a panel still runs.
  static void SetActive(const Ref<GameObject>& object, bool active);
  static void SetText(const Ref<Text>& text, std::string value);
  // The bar shows the load's progress, and is full once the scene is built (progress 0.9).
  static void ShowLoadProgress(const Ref<Image>& bar, const std::shared_ptr<AsyncOperation>& load);
  // The shortest text that reads back as the same float ("700", "150.7").
  static std::string FloatText(float value);
  // Coins and gems of the loaded save, in the two texts.
  static void ShowBalances(const Ref<Text>& coins, const Ref<Text>& germs);
};

}  // namespace iron
