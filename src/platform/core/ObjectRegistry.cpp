#include "platform/core/ObjectRegistry.h"

namespace iron {

ObjectRegistry& ObjectRegistry::Get() {
  static ObjectRegistry registry;
  return registry;
}

ObjectHandle ObjectRegistry::Add(Object* object) {
  if (!free_.empty()) {
    const std::uint32_t index = free_.back();
    free_.pop_back();
    Slot& slot = slots_[index];
    slot.object = object;
    return {index, slot.generation};
  }
  slots_.push_back({object, 1});
  return {static_cast<std::uint32_t>(slots_.size() - 1), 1};
}

void ObjectRegistry::Remove(ObjectHandle handle) {
  if (Resolve(handle) == nullptr) return;
  Slot& slot = slots_[handle.index];
  slot.object = nullptr;
  // 32 bits of generations: a slot would have to be reused four billion times to wrap.
  slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
  free_.push_back(handle.index);
}

}  // namespace iron
