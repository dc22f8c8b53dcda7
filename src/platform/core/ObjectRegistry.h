// Slots for every live engine object: a handle (index plus generation) resolves to the object
// only while that object lives, which is what makes Ref<T> safe to keep across frames.
#pragma once

#include <cstdint>
#include <vector>

namespace iron {

class Object;

struct ObjectHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // zero means "none"

  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const ObjectHandle&) const = default;
};

class ObjectRegistry {
 public:
  static ObjectRegistry& Get();

  ObjectHandle Add(Object* object);
  void Remove(ObjectHandle handle);
  Object* Resolve(ObjectHandle handle) const {
    if (handle.generation == 0 || handle.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.object : nullptr;
  }
  std::size_t LiveCount() const { return slots_.size() - free_.size(); }

 private:
  struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 0;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

}  // namespace iron
