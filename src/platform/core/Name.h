// Interned method and message names: literals are hashed at compile time, so calling a method
// by name in the frame compares integers and never hashes a string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace iron {

class Name {
 public:
  constexpr Name() = default;

  // From a literal: hashed while compiling.
  template <std::size_t N>
  consteval Name(const char (&text)[N]) : id_(Hash(std::string_view(text, N - 1))), text_(text) {}

  // From text known only at run time (scene data, tests): hashed once here, and counted so
  // that benchmarks can prove the frame never does this.
  explicit Name(std::string_view text);
  static Name Intern(std::string_view text) { return Name(text); }

  constexpr std::uint64_t id() const { return id_; }
  constexpr std::string_view text() const { return text_; }
  std::string str() const { return std::string(text_); }
  constexpr bool empty() const { return id_ == 0; }
  constexpr bool operator==(const Name& o) const { return id_ == o.id_; }

  // How many run-time hashes have been made since the process started.
  static std::uint64_t RuntimeHashCount();

  static constexpr std::uint64_t Hash(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : s) {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ull;
    }
    return s.empty() ? 0 : h;
  }

 private:
  std::uint64_t id_ = 0;
  std::string_view text_;
};

}  // namespace iron
