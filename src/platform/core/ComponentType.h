// Builds the engine's record of a component class the first time the class is added, and
// answers "is this component a T?" from that record, so lookups by type never walk the
// run-time type information on the frame's paths.
#pragma once

#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Callins.h"
#include "platform/core/Component.h"

namespace iron {

namespace detail {
std::string ReadableTypeName(const std::type_info& info);
std::string ReadableTypeName(const char* mangled);
std::uint32_t NextComponentTypeIndex();

// For one queried class T: for each component class (by its dense index), where the T part
// of such a component sits from its Component part, or that it has none. A class's answer is
// learnt the first time a component of it is asked about and is fixed from then on.
struct CastTable {
  static constexpr std::int32_t kUnknown = INT_MIN;
  static constexpr std::int32_t kNone = INT_MIN + 1;
  std::vector<std::int32_t> offsets;
};
template <class T>
inline CastTable castTable;

// The index of a component class, once the class is in use; lookups of a class nothing
// derives from compare it alone.
inline constexpr std::uint32_t kNoTypeIndex = ~0u;
template <class T>
inline std::uint32_t exactTypeIndex = kNoTypeIndex;

template <class T>
T* LearnCast(Component* c, std::uint32_t typeIndex) {
  std::vector<std::int32_t>& offsets = castTable<T>.offsets;
  if (typeIndex >= offsets.size()) offsets.resize(typeIndex + 1, CastTable::kUnknown);
  T* found = dynamic_cast<T*>(c);
  offsets[typeIndex] =
      found == nullptr
          ? CastTable::kNone
          : static_cast<std::int32_t>(reinterpret_cast<const char*>(found) -
                                      reinterpret_cast<const char*>(c));
  return found;
}
}  // namespace detail

template <class T>
const ComponentType& ComponentTypeOf() {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  static_assert(std::is_copy_constructible_v<T>, "components are copyable for Instantiate");
  static const ComponentType type = [] {
    ComponentType t;
    t.name = detail::ReadableTypeName(typeid(T));
    t.index = detail::NextComponentTypeIndex();
    detail::exactTypeIndex<T> = t.index;
    t.clone = [](const Component& source) -> std::unique_ptr<Component> {
      return std::make_unique<T>(static_cast<const T&>(source));
    };
    if constexpr (std::is_base_of_v<Script, T>) {
      t.isScript = true;
      t.callins = CallinsOverriddenBy<T>();
    }
    return t;
  }();
  return type;
}

// The component as a T (a component class or any interface it implements), or null, for a
// component whose type index the caller already holds (lists keep it beside the component).
template <class T>
T* ComponentCast(Component* c, std::uint32_t typeIndex) {
  using Plain = std::remove_const_t<T>;
  if constexpr (std::is_same_v<Plain, Component>) {
    return c;
  } else if constexpr (std::is_final_v<Plain> && std::is_base_of_v<Component, Plain>) {
    return typeIndex == detail::exactTypeIndex<Plain> ? static_cast<Plain*>(c) : nullptr;
  } else {
    const std::vector<std::int32_t>& offsets = detail::castTable<Plain>.offsets;
    if (typeIndex < offsets.size()) {
      const std::int32_t offset = offsets[typeIndex];
      if (offset == detail::CastTable::kNone) return nullptr;
      if (offset != detail::CastTable::kUnknown) {
        return reinterpret_cast<Plain*>(reinterpret_cast<char*>(c) + offset);
      }
    }
    return detail::LearnCast<Plain>(c, typeIndex);
  }
}

template <class T>
T* ComponentCast(Component* c) {
  if (c == nullptr) return nullptr;
  return ComponentCast<T>(c, c->TypeIndex());
}
template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<const T>(const_cast<Component*>(c));
}

}  // namespace iron
