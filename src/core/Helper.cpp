#include "core/Helper.h"

#include <algorithm>
#include <string>

#include "core/GameManager.h"
#include "core/SaveData.h"
#include "core/SaveLoad.h"
#include "platform/core/GameObject.h"
#include "platform/services/Debug.h"

namespace iron {

namespace {

// The current record, or null (logged) when no screen has started the session yet.
SaveData* Progress(const char* caller) {
  if (!SaveData::Instance) {
    Debug::LogError(std::string("Helper.") + caller + ": progress has not been loaded yet");
  }
  return SaveData::Instance.get();
}

}  // namespace

GameObject* Helper::FindChild(const GameObject* parent, std::string_view name) {
  if (parent == nullptr) return nullptr;
  if (parent->name == name) return const_cast<GameObject*>(parent);
  for (Transform* child : parent->transform()->Children()) {
    if (GameObject* found = FindChild(child->gameObject(), name)) return found;
  }
  return nullptr;
}

void Helper::UnlockCurrentPlayer(int index) {
  SaveData* progress = Progress("UnlockCurrentPlayer");
  if (progress == nullptr) return;
  if (index < 0 || index >= static_cast<int>(progress->players.size())) {
    Debug::LogWarning("Helper.UnlockCurrentPlayer: there is no saved character " +
                      std::to_string(index) + " (" + std::to_string(progress->players.size()) +
                      " saved)");
    return;
  }
  progress->players[static_cast<std::size_t>(index)].Locked = false;
  SaveLoad::SaveProgress();
}

void Helper::Remove_Ads() {
  SaveData* progress = Progress("Remove_Ads");
  if (progress == nullptr) return;
  progress->RemoveAds = true;
  SaveLoad::SaveProgress();
}

void Helper::UnlockEverything() {
  SaveData* progress = Progress("UnlockEverything");
  if (progress == nullptr) return;
  // Unlocking everything never takes away levels a player has already opened beyond the count.
  progress->Level = std::max(progress->Level, GameManager::totalLevelsCount);
  for (PlayerSaveableAttributes& player : progress->players) player.Locked = false;
  progress->RemoveAds = true;
  SaveLoad::SaveProgress();
}

}  // namespace iron
