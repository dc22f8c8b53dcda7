#include "player/PlayerHealthManager.h"

#include <climits>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/services/Debug.h"
#include "player/Handler.h"

namespace iron {

namespace {

void HurtPlayer(const GameObject& form, float damage) {
  Handler* handler = Handler::Instance.get();
  if (handler == nullptr) {
    Debug::LogWarning("PlayerHealthManager on " + form.name +
                      ": no gameplay controller in the scene, so a hit of " +
                      std::to_string(damage) + " is not counted");
    return;
  }
  handler->TakeDamage(damage);
}

}  // namespace

void PlayerHealthManager::RecieveDamage(float damage) { HurtPlayer(*gameObject(), damage); }

void PlayerHealthManager::GetDamage(int damageValue) {
  // The form stays in play: hiding it would leave the level with no form and no end. The hit
  // goes to the shared health, whose empty bar loses the level.
  playerHealth = damageValue > 0 && playerHealth < INT_MIN + damageValue ? INT_MIN
                                                                         : playerHealth - damageValue;
  HurtPlayer(*gameObject(), static_cast<float>(damageValue));
}

const MethodTable& PlayerHealthManager::Methods() const {
  static const MethodTable table{
      {Method<&PlayerHealthManager::RecieveDamage>("RecieveDamage"),
       Method<&PlayerHealthManager::GetDamage>("GetDamage")},
      &Script::Methods()};
  return table;
}

}  // namespace iron
