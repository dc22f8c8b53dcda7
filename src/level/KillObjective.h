// An objective won by fighting: it is done once every foe it names is down (destroyed, switched
// off, or dead by its own account), and while it runs the instruction counts them off.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace iron {

class GameObject;
class Text;

class KillObjective : public Script {
 public:
  std::vector<Ref<GameObject>> Targets;  // the foes to bring down
  std::string Instruction;               // what the objective asks, before the tally

  void OnEnable() override;
  void Update() override;

  int Down() const;
  int Required() const { return static_cast<int>(Targets.size()); }
  bool Reported() const { return reported_; }
  // True while `target` still stands: present, switched on and not dead.
  static bool Standing(const GameObject* target);

 private:
  void ShowTally(int down);

  Ref<Text> text_;  // the level's instruction line, found when the objective comes up
  int shown_ = -1;
  bool reported_ = false;
};

}  // namespace iron
