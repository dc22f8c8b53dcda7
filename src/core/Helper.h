// Small utilities the screens share: finding a named descendant, a real-time countdown shown
// in a text, and the progress effects that daily rewards grant.
#pragma once

#include <string_view>

namespace iron {

class GameObject;

class Helper {
 public:
  // `parent` itself or its first descendant, inactive ones included, in depth-first order,
  // whose name is exactly `name`; null when there is none.
  static GameObject* FindChild(const GameObject* parent, std::string_view name);

  // Progress effects; each saves at once. A character index the record does not hold is
  // logged and changes nothing.
  static void UnlockCurrentPlayer(int index);
  static void Remove_Ads();
  static void UnlockEverything();
};

}  // namespace iron
