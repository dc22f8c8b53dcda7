// The base of everything a Ref can point at (game objects and components): owns a registry
// slot for its whole life, and a copy gets a slot of its own.
#pragma once

#include "platform/core/ObjectRegistry.h"

namespace iron {

class Object {
 public:
  Object() : handle_(ObjectRegistry::Get().Add(this)) {}
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { Release(); }

  ObjectHandle Handle() const { return handle_; }
  // True until the object is destroyed (its Refs read null from then on).
  bool IsAlive() const { return !handle_.IsNull(); }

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
