/*
 * Walks the player through the messages one step at a time. ShowMessage opens a message and sets
 * nextMsg and x to say which step is awaited; ShowInstruction accepts that step and hides the
 * message; AfterStep waits, then shows the next message or reports the task complete.
 */
#include "core/GameTutorial.h"

#include <string>

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/services/Debug.h"

namespace iron {

void GameTutorial::Start() {
  if (Instruction.empty()) {
    Debug::LogError("GameTutorial on '" + gameObject()->name +
                    "': no instructions have been set, so the tutorial can't be completed");
    return;
  }
  ShowMessage(0);
}

void GameTutorial::ShowInstruction(int count) {
  // After message index 0 is shown, x is 1, so only step 1 passes; repeated or out-of-turn reports
  // are dropped. This also keeps count - 1 a valid index below.
  if (!nextMsg || count != x) return;
  x = count + 1;
  Time::SetTimeScale(1);
  SetShown(MsgPanel, false);
  SetShown(Instruction[static_cast<std::size_t>(count - 1)], false);
  nextMsg = false;
  StartCoroutine(AfterStep(count));
}

Coroutine GameTutorial::AfterStep(int count) {
  co_await WaitForSeconds{kNextMessageDelay};
  // The 1-based step just done is also the 0-based index of the next message: with 3 messages,
  // step 2 shows index 2 and step 3 completes the task.
  if (count == static_cast<int>(Instruction.size())) {
    GameManager::Instance().TaskComplete();
  } else {
    ShowMessage(count);
  }
}

void GameTutorial::ShowMessage(int index) {
  SetShown(MsgPanel, true);
  SetShown(Instruction[static_cast<std::size_t>(index)], true);
  nextMsg = true;
  x = index + 1;
}

void GameTutorial::SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* go = object.get()) {
    go->SetActive(shown);
    return;
  }
  Debug::LogWarning("GameTutorial: a message or the message panel is not set in the scene");
}

const MethodTable& GameTutorial::Methods() const {
  static const MethodTable table{{Method<&GameTutorial::ShowInstruction>("ShowInstruction")},
                                 &Script::Methods()};
  return table;
}

}  // namespace iron
