// Runs a call-in so that an exception escaping it is logged with the component and object
// name and the frame goes on.
#pragma once

#include <exception>
#include <string_view>

namespace iron {

class Component;

void LogCallinFailure(const Component& component, std::string_view callin, std::string_view what);

template <class F>
void GuardCallin(const Component& component, std::string_view callin, F&& call) {
  try {
    call();
  } catch (const std::exception& e) {
    LogCallinFailure(component, callin, e.what());
  } catch (...) {
    LogCallinFailure(component, callin, "unknown exception");
  }
}

}  // namespace iron
