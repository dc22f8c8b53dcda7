/*
 * One trigger contact becomes at most one credit: the layer test and the controller lookup come
 * first, and only past both is the item marked taken, credited by its tag, sounded and destroyed.
 */
#include "player/PickAbleItem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/services/Debug.h"
#include "player/Handler.h"

namespace iron {

void PickAbleItem::OnTriggerEnter(Collider& other) {
  // Two colliders of one form can touch it in the same step: it pays once.
  if (taken_) return;
  // Layer n is bit n of the mask, so the default 1 << 10 admits layer 10 alone.
  if ((_Mask & (1 << other.gameObject()->Layer())) == 0) return;
  Handler* handler = Handler::Instance.get();
  if (handler == nullptr) {
    Debug::LogWarning("PickAbleItem " + gameObject()->name +
                      ": no gameplay controller in the scene; the pickup stays");
    return;
  }
  // Set only after a controller is found, so a contact without one leaves the item collectable.
  taken_ = true;
  const GameObject& item = *gameObject();
  if (item.CompareTag("Cash")) {
    handler->IncreaseCash();
  } else if (item.CompareTag("Coin")) {
    handler->IncreaseCoin();
  } else if (item.CompareTag("Germs")) {
    handler->IncreaseGerms();
  } else if (item.CompareTag("Health")) {
    handler->IncreaseHealth();
  }
  handler->PickSound();
  Destroy(gameObject());
}

}  // namespace iron
