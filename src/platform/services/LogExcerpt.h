// Text that came from a file, made fit to quote in one log line: bytes that are not printable
// ASCII are shown as '?', and a long text is cut, saying how much was left out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace iron {

constexpr std::size_t kLogExcerptLength = 200;

std::string LogExcerpt(std::string_view text, std::size_t maxLength = kLogExcerptLength);

}  // namespace iron
