/*
 * Writes and reads date-time text using one pattern per culture, chosen from the locale variables
 * unless a test has fixed a culture. Formatting and parsing walk the same pattern in runs of equal
 * letters: a run of a field letter is a number or AM/PM, and any other character stands for
 * itself. Parsing tries the current culture first, then the ISO forms, and leaves the check that
 * the date exists to DateTime::FromFields. Milliseconds appear in no pattern, so they are lost
 * when a time is written and read back.
 */
#include "platform/services/DateTimeText.h"

#include <array>
#include <cstdlib>

namespace iron {

namespace {

// The default ("G") date-time pattern of each culture. Letters: d day, M month, yyyy year,
// H hour 0-23, h hour 1-12, mm minutes, ss seconds, tt AM/PM; one letter means no leading zero.
struct Culture {
  std::string_view name;
  std::string_view language;  // the culture a locale of this language falls back to
  std::string_view pattern;
};

// An empty language means that no locale falls back to the entry: en-AU gets en-US, not en-GB. The
// first entry is also the default, so its position matters.
constexpr std::array kCultures{
    Culture{"en-US", "en", "M/d/yyyy h:mm:ss tt"}, Culture{"en-GB", "", "dd/MM/yyyy HH:mm:ss"},
    Culture{"de-DE", "de", "dd.MM.yyyy HH:mm:ss"}, Culture{"fr-FR", "fr", "dd/MM/yyyy HH:mm:ss"},
    Culture{"es-ES", "es", "dd/MM/yyyy H:mm:ss"},  Culture{"it-IT", "it", "dd/MM/yyyy HH:mm:ss"},
    Culture{"pt-BR", "pt", "dd/MM/yyyy HH:mm:ss"}, Culture{"ru-RU", "ru", "dd.MM.yyyy H:mm:ss"},
    Culture{"ja-JP", "ja", "yyyy/MM/dd H:mm:ss"},  Culture{"invariant", "", "MM/dd/yyyy HH:mm:ss"},
};
constexpr const Culture& kDefaultCulture = kCultures[0];

// Accepted in every culture, since they can't be mistaken for any culture's form.
constexpr std::array<std::string_view, 2> kIsoPatterns{"yyyy-MM-dd HH:mm:ss",
                                                       "yyyy-MM-ddTHH:mm:ss"};

// The culture fixed by a test, or null to follow the locale settings.
const Culture*& CultureOverride() {
  static const Culture* culture = nullptr;
  return culture;
}

// Handles ASCII only, so the result doesn't depend on the C locale.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

const Culture* FindCulture(std::string_view name) {
  for (const Culture& culture : kCultures) {
    if (SameIgnoringCase(culture.name, name)) return &culture;
  }
  return nullptr;
}

// Drops the encoding and modifier, then tries the full name before the language: "de_AT.UTF-8"
// becomes "de-AT", matches no entry and ends at de-DE through "de". A locale such as "C" gets the
// default.
const Culture& CultureOfLocale(std::string_view locale) {
  locale = locale.substr(0, locale.find_first_of(".@"));
  std::string name(locale);
  for (char& c : name) c = c == '_' ? '-' : c;
  if (const Culture* exact = FindCulture(name); exact && exact->name != "invariant") return *exact;
  const std::string_view language = std::string_view(name).substr(0, name.find('-'));
  for (const Culture& culture : kCultures) {
    // The empty check matters for a locale like ".UTF-8", whose language is empty and would
    // otherwise match en-GB.
    if (!culture.language.empty() && SameIgnoringCase(culture.language, language)) return culture;
  }
  return kDefaultCulture;
}

// The environment is read on each call, so a changed variable takes effect at the next use.
const Culture& Current() {
  if (const Culture* fixed = CultureOverride()) return *fixed;
  // The POSIX precedence: LC_ALL over LC_TIME over LANG; an empty variable is unset.
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return CultureOfLocale(value);
  }
  return kDefaultCulture;
}

// The length of the run of `pattern[i]` starting at i.
size_t RunLength(std::string_view pattern, size_t i) {
  size_t n = 1;
  while (i + n < pattern.size() && pattern[i + n] == pattern[i]) ++n;
  return n;
}

// Case matters: the capital T in the ISO pattern is a literal, while t marks AM/PM.
bool IsField(char c) {
  return c == 'd' || c == 'M' || c == 'y' || c == 'H' || c == 'h' || c == 'm' || c == 's' ||
         c == 't';
}

// `width` is a minimum: 5 at width 2 gives "05", while 12 at width 1 is still written in full.
void AppendNumber(std::string& out, int value, size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

std::string FormatWith(std::string_view pattern, const DateTime& time) {
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    const size_t run = IsField(c) ? RunLength(pattern, i) : 1;
    switch (c) {
      case 'd': AppendNumber(out, time.day, run); break;
      case 'M': AppendNumber(out, time.month, run); break;
      case 'y': AppendNumber(out, time.year, run); break;
      case 'H': AppendNumber(out, time.hour, run); break;
      // Midnight and noon both read 12 on a twelve-hour clock; 13 becomes 1.
      case 'h': AppendNumber(out, time.hour % 12 == 0 ? 12 : time.hour % 12, run); break;
      case 'm': AppendNumber(out, time.minute, run); break;
      case 's': AppendNumber(out, time.second, run); break;
      case 't': out += time.hour < 12 ? "AM" : "PM"; break;
      default: out += c; break;
    }
    i += run;
  }
  return out;
}

// Reads `minDigits`..`maxDigits` decimal digits at `pos`.
std::optional<int> ReadNumber(std::string_view text, size_t& pos, size_t minDigits,
                              size_t maxDigits) {
  int value = 0;
  size_t digits = 0;
  // Stopping at maxDigits leaves further digits for the caller, which then fails on them as a
  // mismatch. The patterns ask for four digits at most, so the value can't overflow.
  while (digits < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
    value = value * 10 + (text[pos] - '0');
    ++pos;
    ++digits;
  }
  if (digits < minDigits) return std::nullopt;
  return value;
}

// The text must match the pattern from start to end; the first mismatch gives nullopt.
std::optional<DateTime> ParseWith(std::string_view pattern, std::string_view text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  int pm = -1;  // -1: no AM/PM read
  bool twelveHour = false;
  size_t pos = 0;
  for (size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    const size_t run = IsField(c) ? RunLength(pattern, i) : 1;
    i += run;
    if (c == 't') {
      // `pos` only moves past characters already matched, so it never exceeds the size and substr
      // can't throw. At the end of the text `half` is empty and is refused.
      const std::string_view half = text.substr(pos, 2);
      if (SameIgnoringCase(half, "AM")) {
        pm = 0;
      } else if (SameIgnoringCase(half, "PM")) {
        pm = 1;
      } else {
        return std::nullopt;
      }
      pos += 2;
      continue;
    }
    int* field = nullptr;
    switch (c) {
      case 'y': field = &year; break;
      case 'M': field = &month; break;
      case 'd': field = &day; break;
      case 'H': field = &hour; break;
      case 'h':
        field = &hour;
        twelveHour = true;
        break;
      case 'm': field = &minute; break;
      case 's': field = &second; break;
      default: break;
    }
    // Separators must match exactly, a single space included.
    if (!field) {
      if (pos >= text.size() || text[pos] != c) return std::nullopt;
      ++pos;
      continue;
    }
    // One letter: one or two digits; otherwise exactly as many digits as letters.
    const std::optional<int> value = ReadNumber(text, pos, run, run == 1 ? 2 : run);
    if (!value) return std::nullopt;
    *field = *value;
  }
  // Leftover text is an error, so a valid date followed by anything else is refused.
  if (pos != text.size()) return std::nullopt;
  if (twelveHour) {
    if (hour < 1 || hour > 12 || pm < 0) return std::nullopt;
    // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM gives 12
    // and 1 PM gives 13.
    hour = hour % 12 + (pm == 1 ? 12 : 0);
  }
  return DateTime::FromFields(year, month, day, hour, minute, second);
}

// The result is a view into the caller's text, so nothing is copied.
std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string DateTimeText::Format(const DateTime& time) {
  return FormatWith(Current().pattern, time);
}

std::optional<DateTime> DateTimeText::Parse(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  // Text carries no mark of its culture, so it should be read under the one that wrote it:
  // "03/04/2024 10:00:00" is 3 April in en-GB but 4 March in the invariant culture.
  if (auto parsed = ParseWith(Current().pattern, text)) return parsed;
  for (const std::string_view pattern : kIsoPatterns) {
    if (auto parsed = ParseWith(pattern, text)) return parsed;
  }
  return std::nullopt;
}

std::string DateTimeText::CurrentCulture() { return std::string(Current().name); }

// Looks only at the given locale; neither the environment nor a culture fixed by a test plays a
// part.
std::string DateTimeText::CultureForLocale(std::string_view locale) {
  return std::string(CultureOfLocale(locale).name);
}

// An empty name returns to the locale settings. An unknown one gives false and leaves the present
// choice as it was. The invariant culture can be chosen only here, since CultureOfLocale passes
// over it.
bool DateTimeText::SetCultureForTests(std::string_view name) {
  if (name.empty()) {
    CultureOverride() = nullptr;
    return true;
  }
  const Culture* culture = FindCulture(name);
  if (!culture) return false;
  CultureOverride() = culture;
  return true;
}

}  // namespace iron
