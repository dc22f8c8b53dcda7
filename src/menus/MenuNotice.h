// A short line at the foot of a menu screen that tells the player something did not work (a
// link that could not be opened, a purchase that could not be paid), shown for a few seconds
// of real time. One per screen; with none, the line is only logged.
#pragma once

#include <string>

#include "platform/core/Script.h"

namespace iron {

class Text;

class MenuNotice : public Script {
 public:
  static constexpr float kShownSeconds = 3.5f;

  Ref<Text> line;
  // What shows and hides with the line (its band); the line's own object when unset.
  Ref<GameObject> shown;

  // Logs the message and shows it on the screen's notice, if it has one.
  static void Show(const std::string& message);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Display(const std::string& message);
  GameObject* Shown() const;

  float shownFor_ = 0;
};

}  // namespace iron
