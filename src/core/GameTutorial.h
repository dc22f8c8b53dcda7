// The tutorial level's message panel: shows its messages one at a time, moves on when the scene
// reports the step a message asks for, and counts as one objective once the last is done.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class GameObject;

class GameTutorial : public Script {
 public:
  static constexpr float kNextMessageDelay = 3.0f;

  std::vector<Ref<GameObject>> Instruction;  // the messages, in order
  Ref<GameObject> MsgPanel;

  void Start() override;
  // The scene reports that tutorial step `count` (1-based) has been done.
  void ShowInstruction(int count);

  const MethodTable& Methods() const override;

 private:
  Coroutine AfterStep(int count);
  void ShowMessage(int index);
  static void SetShown(const Ref<GameObject>& object, bool shown);

  bool nextMsg = false;
  int x = 0;
};

}  // namespace iron
