// Builds the engine's record of a component class the first time the class is added.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/Script.h"

namespace iron {

namespace detail {
std::string ReadableTypeName(const std::type_info& info);
std::string ReadableTypeName(const char* mangled);
}  // namespace detail

template <class T>
const ComponentType& ComponentTypeOf() {
  static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
  static_assert(std::is_copy_constructible_v<T>, "components are copyable for Instantiate");
  static const ComponentType type = [] {
    ComponentType t;
    t.name = detail::ReadableTypeName(typeid(T));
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

}  // namespace iron
