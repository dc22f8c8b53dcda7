/*
 * Recounts the fallen targets every frame instead of waiting to be told of a death, and reports
 * the task to GameManager once all are down. OnEnable finds the text line that ShowTally later
 * writes to. Update drives the rest until reported_ stops it.
 */
#include "level/KillObjective.h"

#include <algorithm>

#include "core/GameManager.h"
#include "enemies/BaseBehaviour.h"
#include "level/GameController.h"
#include "platform/core/GameObject.h"
#include "platform/services/Debug.h"
#include "platform/ui/Text.h"

namespace iron {

// A target without a BaseBehaviour stands for as long as it is active, since it has no isDead to
// read.
bool KillObjective::Standing(const GameObject* target) {
  if (target == nullptr || !target->ActiveInHierarchy()) return false;
  const BaseBehaviour* brain = target->GetComponent<BaseBehaviour>();
  return brain == nullptr || !brain->isDead;
}

int KillObjective::Down() const {
  return static_cast<int>(std::count_if(Targets.begin(), Targets.end(),
                                        [](const Ref<GameObject>& t) { return !Standing(t.get()); }));
}

void KillObjective::OnEnable() {
  // No real count is -1, so the next Update writes the tally even with none down.
  shown_ = -1;
  if (Targets.empty()) {
    Debug::LogWarning("KillObjective on '" + gameObject()->name +
                      "': no foes are set, so it counts as done at once");
  }
  const GameObject* holder = GameObject::FindWithTag(GameController::kTag);
  const GameController* controller =
      holder != nullptr ? holder->GetComponent<GameController>() : nullptr;
  text_ = controller != nullptr ? controller->Game_Elements.InstructionText : Ref<Text>();
}

void KillObjective::Update() {
  if (reported_) return;
  const int down = Down();
  if (down != shown_) ShowTally(down);
  if (down < Required()) return;
  // Set before TaskComplete and not cleared in OnEnable, so switching the objective off and on
  // does not report it twice.
  reported_ = true;
  Debug::Log("KillObjective: '" + Instruction + "' done, " + std::to_string(down) + " of " +
             std::to_string(Required()) + " down");
  GameManager::Instance().TaskComplete();
}

void KillObjective::ShowTally(int down) {
  shown_ = down;
  Text* text = text_.get();
  if (text == nullptr) return;
  text->text = Instruction + " (" + std::to_string(down) + "/" + std::to_string(Required()) + ")";
}

}  // namespace iron
