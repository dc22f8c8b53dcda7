// The argument a message, scheduled call or animation event carries to a method by name.
#pragma once

#include <string>
#include <variant>

namespace iron {

using MessageArg = std::variant<std::monostate, bool, int, float, std::string>;

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

}  // namespace iron
