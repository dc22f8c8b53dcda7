// The menu tests' fixture: a fresh engine and session with no save record, a fixed culture and
// clock, no ad wrapper left from an earlier test, and small builders for screen pieces.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "ads/QuorvelSDK.h"
#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "platform/core/Scene.h"
#include "platform/services/Clock.h"
#include "platform/services/DateTimeText.h"
#include "platform/services/StoredSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace iron::testing {

class MenusTest : public EngineTest {
 protected:
  MenusTest() {
    GameManager::ResetForTests();
    QuorvelSDK::Instance = nullptr;
    DateTimeText::SetCultureForTests("en-US");
    Clock::SetUtcOffsetForTests(0);
    Clock::SetSource([this] { return now; });
  }
  ~MenusTest() override {
    GameManager::ResetForTests();
    QuorvelSDK::Instance = nullptr;
    DateTimeText::SetCultureForTests("");
    Clock::ResetForTests();
  }

  // An object that wakes only when the test has set its components up and calls Wake.
  GameObject* Asleep(std::string name, GameObject* parent = nullptr) {
    GameObject* go = scene().CreateGameObject(std::move(name), parent ? parent->transform() : nullptr);
    go->SetActive(false);
    return go;
  }
  static void Wake(GameObject* go) { go->SetActive(true); }

  Text* AddText(std::string name, GameObject* parent = nullptr) {
    return scene().CreateGameObject(std::move(name), parent ? parent->transform() : nullptr)
        ->AddComponent<Text>();
  }
  Image* AddImage(std::string name, GameObject* parent = nullptr) {
    return scene().CreateGameObject(std::move(name), parent ? parent->transform() : nullptr)
        ->AddComponent<Image>();
  }
  // A button with a label child.
  Button* AddButton(std::string name, GameObject* parent = nullptr) {
    GameObject* go = scene().CreateGameObject(std::move(name), parent ? parent->transform() : nullptr);
    AddText("Text", go);
    return go->AddComponent<Button>();
  }

  // The save as a new process would find it.
  SaveData Restarted() {
    GameManager::ResetForTests();
    GameManager::Instance().StartSession();
    return *SaveData::Instance;
  }

  static std::int64_t At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime::FromFields(year, month, day, hour, minute, second)->epochSeconds;
  }

  std::int64_t now = At(2026, 3, 10, 10, 0, 0);
};

}  // namespace iron::testing
