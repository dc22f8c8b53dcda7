// The methods a script class offers to be called by name (messages, scheduled calls, animation
// events). Each class lists them once beside the class:
//
//   const MethodTable& Enemy::Methods() const {
//     static const MethodTable table{{Method<&Enemy::RecieveDamage>("RecieveDamage")},
//                                    &Script::Methods()};
//     return table;
//   }
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/core/Message.h"
#include "platform/core/Name.h"

namespace iron {

class Script;

// How an argument failed to fit, for the log line.
enum class CallResult { Called, NotFound, BadArgument };

struct MethodEntry {
  Name name;
  // Calls the method on the script; false when the argument does not fit its parameter.
  bool (*invoke)(Script& self, const MessageArg& arg) = nullptr;
};

class MethodTable {
 public:
  MethodTable() = default;
  // The base class's methods are copied in after the class's own, so a method the class
  // redefines is found first and a lookup reads one array.
  MethodTable(std::initializer_list<MethodEntry> entries, const MethodTable* base = nullptr)
      : entries_(entries) {
    if (base != nullptr) entries_.insert(entries_.end(), base->entries_.begin(), base->entries_.end());
  }

  const MethodEntry* Find(Name name) const {
    for (const MethodEntry& e : entries_) {
      if (e.name.id() == name.id()) return &e;
    }
    return nullptr;
  }
  bool empty() const { return entries_.empty(); }

 private:
  std::vector<MethodEntry> entries_;
};

namespace detail {

// Converts a message argument to a parameter type: exact types pass, an int reaches a float
// parameter converted, anything else does not fit.
template <class P>
bool ConvertArg(const MessageArg& arg, P& out) {
  using T = std::remove_cvref_t<P>;
  if (const T* exact = std::get_if<T>(&arg)) {
    out = *exact;
    return true;
  }
  if constexpr (std::is_same_v<T, float>) {
    if (const int* i = std::get_if<int>(&arg)) {
      out = static_cast<float>(*i);
      return true;
    }
  }
  return false;
}

template <auto Member>
struct MethodThunk;

template <class C, class R, R (C::*Member)()>
struct MethodThunk<Member> {
  static bool Call(Script& self, const MessageArg&) {
    (static_cast<C&>(self).*Member)();
    return true;
  }
};

template <class C, class R, class P, R (C::*Member)(P)>
struct MethodThunk<Member> {
  static bool Call(Script& self, const MessageArg& arg) {
    using T = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<T, MessageArg>) {
      (static_cast<C&>(self).*Member)(arg);
      return true;
    } else {
      T value{};
      if (!ConvertArg(arg, value)) return false;
      (static_cast<C&>(self).*Member)(value);
      return true;
    }
  }
};

}  // namespace detail

template <auto Member>
MethodEntry Method(Name name) {
  return {name, &detail::MethodThunk<Member>::Call};
}

}  // namespace iron
