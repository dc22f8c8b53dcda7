// Progress: the one way the player's coins, gems and unlocks change. Each change checks that a
// save record is loaded (one log line and nothing changes without one), saturates instead of
// wrapping round, and reaches the save file once per player action: inside an Action every
// change, and every SaveLoad::SaveProgress of the code it calls, waits for the action to end,
// which writes the file once if anything asked for a save.
#pragma once

#include <string_view>

namespace iron {

class SaveData;

class Progress {
 public:
  // One player action (a purchase, a claimed reward). Actions nest; the outermost one saves.
  class Action {
   public:
    Action();
    ~Action();
    Action(const Action&) = delete;
    Action& operator=(const Action&) = delete;
  };

  // `who` names the caller in the log line given when no record is loaded.
  static bool AddCoins(int amount, std::string_view who);
  static bool AddGems(int amount, std::string_view who);
  // False, with nothing taken, when the balance is short of the price.
  static bool SpendCoins(int price, std::string_view who);
  static bool SpendGems(int price, std::string_view who);
  // An index outside the saved characters is logged and changes nothing.
  static bool UnlockCharacter(int index, std::string_view who);

  // balance + amount, held within the range of int.
  static int Saturated(int balance, int amount);

 private:
  static SaveData* Record(std::string_view who);
};

}  // namespace iron
