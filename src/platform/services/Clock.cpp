/*
 * Turns a count of seconds into calendar fields and back, and supplies the current time from the
 * system or from a replaceable source. FromEpochSeconds is where the fields are computed:
 * validation, arithmetic and both clock readings end there, which keeps the date, the weekday and
 * epochSeconds in agreement. Local time is the UTC count plus an offset, put through the same
 * conversion. The source and the fixed offset live in one shared state that the setters change.
 */
#include "platform/services/Clock.h"

#include <time.h>

#include <utility>

namespace iron {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a civil date, and back (H. Hinnant, "chrono-compatible low-level date
// algorithms"); exact for every year representable here, negative years included.
std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years run from March here, so a leap day comes last and January and February belong to the
  // year before.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years: -1 gives era -1 and year 399
  // within it.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  // Day of the March-based year: 1 March gives 0, 1 January gives 306.
  const unsigned doy =
      (153 * static_cast<unsigned>(m + (m > 2 ? -3 : 9)) + 2) / 5 + static_cast<unsigned>(d) - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1970-01-01 the era is 4 and doe is 135080, so 584388 + 135080 - 719468 gives 0.
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
  std::int64_t year;
  int month;
  int day;
};

Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days before dividing. Without the last one, the final day of
  // an era (146096) would give year 400 instead of 399.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const auto d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const auto m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// Rounds down where plain division rounds towards zero, so second -1 falls on day -1 at 23:59:59.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

struct ClockState {
  std::function<std::int64_t()> source;
  std::optional<int> utcOffset;
};

ClockState& State() {
  static ClockState state;
  return state;
}

struct Instant {
  std::int64_t seconds;
  int millisecond;
};

Instant CurrentInstant() {
  const ClockState& state = State();
  if (state.source) return {state.source(), 0};
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return {static_cast<std::int64_t>(now.tv_sec), static_cast<int>(now.tv_nsec / 1000000)};
}

// The offset is looked up for the given moment, so daylight saving applies as of then; a failed
// lookup counts as UTC.
int OffsetAt(std::int64_t epochSeconds) {
  if (const auto& fixed = State().utcOffset) return *fixed;
  const auto t = static_cast<time_t>(epochSeconds);
  tm local{};
  if (!::localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

}  // namespace

// `millisecond` is stored as given, neither checked nor carried into the seconds.
DateTime DateTime::FromEpochSeconds(std::int64_t seconds, int millisecond) {
  const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
  const std::int64_t inDay = seconds - days * kSecondsPerDay;
  const Civil civil = CivilFromDays(days);
  DateTime result;
  result.year = static_cast<int>(civil.year);
  result.month = civil.month;
  result.day = civil.day;
  result.hour = static_cast<int>(inDay / 3600);
  result.minute = static_cast<int>(inDay / 60 % 60);
  result.second = static_cast<int>(inDay % 60);
  result.millisecond = millisecond;
  result.epochSeconds = seconds;
  // The remainder is -6..6, and adding 11 makes it positive: day 0 gives 4 (Thursday), day -1
  // gives 3.
  result.dayOfWeek = static_cast<int>((days % 7 + 11) % 7);
  return result;
}

std::optional<DateTime> DateTime::FromFields(int year, int month, int day, int hour, int minute,
                                             int second, int millisecond) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return std::nullopt;
  }
  if (millisecond < 0 || millisecond > 999) return std::nullopt;
  // Going through the seconds also fills in the weekday and epochSeconds.
  const std::int64_t seconds =
      DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second;
  return FromEpochSeconds(seconds, millisecond);
}

bool DateTime::IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
  return FromEpochSeconds(epochSeconds + seconds, millisecond);
}

DateTime DateTime::AddDays(std::int64_t days) const { return AddSeconds(days * kSecondsPerDay); }

DateTime DateTime::Date() const {
  return FromEpochSeconds(FloorDiv(epochSeconds, kSecondsPerDay) * kSecondsPerDay);
}

double DateTime::SecondsSince(const DateTime& earlier) const {
  // Whole seconds are subtracted as integers first to keep precision. From 8.900 to 10.200 this is
  // 2 - 0.7 = 1.3.
  return static_cast<double>(epochSeconds - earlier.epochSeconds) +
         (millisecond - earlier.millisecond) / 1000.0;
}

double DateTime::TotalDaysSince(const DateTime& earlier) const {
  return SecondsSince(earlier) / static_cast<double>(kSecondsPerDay);
}

// Fields changed by hand without epochSeconds don't affect this order, though they do affect ==.
std::strong_ordering DateTime::operator<=>(const DateTime& other) const {
  if (const auto order = epochSeconds <=> other.epochSeconds; order != 0) return order;
  return millisecond <=> other.millisecond;
}

DateTime Clock::UtcNow() {
  const Instant now = CurrentInstant();
  return DateTime::FromEpochSeconds(now.seconds, now.millisecond);
}

DateTime Clock::Now() {
  const Instant now = CurrentInstant();
  // epochSeconds of the result includes the offset, so it isn't Unix time and shouldn't be
  // compared with UtcNow.
  return DateTime::FromEpochSeconds(now.seconds + OffsetAt(now.seconds), now.millisecond);
}

int Clock::UtcOffsetSeconds() { return OffsetAt(CurrentInstant().seconds); }

void Clock::SetSource(std::function<std::int64_t()> epochSeconds) {
  State().source = std::move(epochSeconds);
}

// A fixed offset stays in force; ResetForTests clears both.
void Clock::ResetSource() { State().source = nullptr; }

void Clock::SetUtcOffsetForTests(int seconds) { State().utcOffset = seconds; }

void Clock::ResetForTests() { State() = ClockState{}; }

}  // namespace iron
