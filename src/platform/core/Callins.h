// Callins: the frame call-ins a script class may override, and how the engine reads which ones
// a class overrides, so only classes that do are visited for each.
#pragma once

#include <cstdint>
#include <type_traits>

namespace iron {

class Script;

enum Callin : std::uint32_t {
  kCallinStart = 1u << 0,
  kCallinFixedUpdate = 1u << 1,
  kCallinUpdate = 1u << 2,
  kCallinLateUpdate = 1u << 3,
};

// Read from the types of T's member functions: a class that does not override Update still
// has &T::Update of type void (Script::*)().
template <class T>
constexpr std::uint32_t CallinsOverriddenBy() {
  std::uint32_t mask = 0;
  if constexpr (!std::is_same_v<decltype(&T::Start), void (Script::*)()>) mask |= kCallinStart;
  if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Script::*)()>)
    mask |= kCallinFixedUpdate;
  if constexpr (!std::is_same_v<decltype(&T::Update), void (Script::*)()>) mask |= kCallinUpdate;
  if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Script::*)()>)
    mask |= kCallinLateUpdate;
  return mask;
}

}  // namespace iron
