/*
 * Decides whether an event listener may still run, from its owner's state at the moment of the
 * call.
 */
#include "platform/core/Event.h"

#include "platform/core/GameObject.h"

namespace iron::detail {

bool ListenerOwnerAvailable(ObjectHandle owner) {
  Object* object = ObjectRegistry::Get().Resolve(owner);
  if (object == nullptr) return false;
  if (auto* go = object->AsGameObject()) return go->ActiveInHierarchy();
  if (auto* c = object->AsComponent()) {
    return c->gameObject() != nullptr && c->gameObject()->ActiveInHierarchy();
  }
  // Other objects have no active flag; existing is enough.
  return true;
}

}  // namespace iron::detail
