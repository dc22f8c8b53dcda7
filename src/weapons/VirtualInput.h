// The registry of on-screen weapon buttons by name, polled by the form weapons. A name also
// reads the engine's touch-input button of the same name, so desktop keys fire the same
// weapons. Unknown names and buttons gone with their scene read false.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace iron {

class VirtualButton;

class VirtualInput {
 public:
  // The last button registered under a name wins.
  static void Register(std::string_view name, VirtualButton* button);
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  // Forgets every button (a test's fresh start).
  static void Clear();

 private:
  static VirtualButton* Find(std::string_view name);
  static std::vector<std::pair<std::string, Ref<VirtualButton>>>& Buttons();
};

}  // namespace iron
