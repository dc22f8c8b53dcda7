// Date-time text in the current culture's default form ("12/23/2026 1:05:09 PM" in en-US), as the
// game writes time stamps into saves and reads them back. The culture comes from LC_ALL, LC_TIME
// or LANG; en-US when none is set, it is "C"/"POSIX", or it is not one we know.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/Clock.h"

namespace iron {

class DateTimeText {
 public:
  // To the second; milliseconds are not written.
  static std::string Format(const DateTime& time);
  // The culture's form, or ISO "yyyy-MM-dd HH:mm:ss" (or with 'T'). Surrounding spaces are
  // ignored. nullopt for anything else, or for a date or time that does not exist; never throws.
  static std::optional<DateTime> Parse(std::string_view text);

  // The culture in use ("en-US", "de-DE", ..., "invariant").
  static std::string CurrentCulture();
  // The culture for a locale name such as "de_DE.UTF-8" or "fr_CA"; en-US when unknown.
  static std::string CultureForLocale(std::string_view locale);
  // Fixes the culture ("en-GB", "invariant", ...) whatever the locale settings; an empty name
  // goes back to them. Returns false (and changes nothing) for a culture we don't know.
  static bool SetCultureForTests(std::string_view name);
};

}  // namespace iron
