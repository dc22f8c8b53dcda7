/*
 * Changes the balances and character locks in the loaded save record and requests a save after
 * each change that goes through. The add, spend and unlock functions get the record through Record
 * first and return false when nothing was applied. An Action held around several such calls puts
 * off their saves until it ends.
 */
#include "core/Progress.h"

#include <cstdint>
#include <limits>
#include <string>

#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

// Works on the record's own field through the reference, so the new balance is in place before the
// save. A balance equal to the price is enough and leaves 0.
bool Spend(int& balance, int price, std::string_view what, std::string_view who) {
  // Subtracting a negative price would add to the balance: 10 with a price of -5 would become 15.
  if (price < 0) {
    Debug::LogWarning(std::string(who) + ": a price of " + std::to_string(price) + " " +
                      std::string(what) + " was refused");
    return false;
  }
  if (balance < price) return false;
  balance -= price;
  SaveLoad::SaveProgress();
  return true;
}

}  // namespace

// Each hold must be matched by one release, which is why Action can't be copied: a copy's
// destructor would release a hold that was never taken.
Progress::Action::Action() { SaveLoad::HoldSaves(); }
Progress::Action::~Action() { SaveLoad::ReleaseSaves(); }

int Progress::Saturated(int balance, int amount) {
  // Added in 64 bits because int overflow is undefined: 2147483000 + 1000 makes 2147484000, which
  // is then held at 2147483647.
  const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

SaveData* Progress::Record(std::string_view who) {
  SaveData* record = SaveData::Instance.get();
  if (record == nullptr) {
    Debug::LogError(std::string(who) + ": no save record is loaded, so the change can't be kept");
  }
  return record;
}

bool Progress::AddCoins(int amount, std::string_view who) {
  SaveData* record = Record(who);
  if (record == nullptr) return false;
  record->Coins = Saturated(record->Coins, amount);
  SaveLoad::SaveProgress();
  return true;
}

bool Progress::AddGems(int amount, std::string_view who) {
  SaveData* record = Record(who);
  if (record == nullptr) return false;
  record->Germs = Saturated(record->Germs, amount);
  SaveLoad::SaveProgress();
  return true;
}

bool Progress::SpendCoins(int price, std::string_view who) {
  SaveData* record = Record(who);
  // The null test must stay on the left, as Spend is handed a reference into the record.
  return record != nullptr && Spend(record->Coins, price, "coins", who);
}

bool Progress::SpendGems(int price, std::string_view who) {
  SaveData* record = Record(who);
  return record != nullptr && Spend(record->Germs, price, "gems", who);
}

bool Progress::UnlockCharacter(int index, std::string_view who) {
  SaveData* record = Record(who);
  if (record == nullptr) return false;
  if (index < 0 || index >= static_cast<int>(record->players.size())) {
    Debug::LogWarning(std::string(who) + ": there is no saved character " +
                      std::to_string(index) + " (" + std::to_string(record->players.size()) +
                      " saved)");
    return false;
  }
  record->players[static_cast<std::size_t>(index)].Locked = false;
  SaveLoad::SaveProgress();
  return true;
}

}  // namespace iron
