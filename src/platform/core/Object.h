// The base of everything a Ref can point at (game objects and components): owns a registry
// slot for its whole life, and a copy gets a slot of its own.
#pragma once

#include "platform/core/ObjectRegistry.h"

namespace iron {

class Component;
class GameObject;

class Object {
 public:
  Object() : handle_(ObjectRegistry::Get().Add(this)) {}
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { Release(); }

  ObjectHandle Handle() const { return handle_; }
  // True until the object is destroyed (its Refs read null from then on).
  bool IsAlive() const { return !handle_.IsNull(); }
  // Which of the two kinds of object this is, without a run-time type search.
  virtual GameObject* AsGameObject() { return nullptr; }
  virtual Component* AsComponent() { return nullptr; }
  const GameObject* AsGameObject() const { return const_cast<Object*>(this)->AsGameObject(); }
  const Component* AsComponent() const { return const_cast<Object*>(this)->AsComponent(); }

 protected:
  // Empties every Ref to this object; the memory itself goes later.
  void Release() {
    ObjectRegistry::Get().Remove(handle_);
    handle_ = {};
  }

 private:
  ObjectHandle handle_;
  friend class World;
};

}  // namespace iron
