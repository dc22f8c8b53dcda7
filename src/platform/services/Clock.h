// Wall-clock date and time (daily rewards, time stamps in saves). Tests replace the source of the
// time and fix the local offset, so results never depend on the machine's clock or zone.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <optional>

namespace iron {

// A calendar date and time of day (proleptic Gregorian calendar) without a zone: Clock::Now()
// gives local time, Clock::UtcNow() UTC, and text parsed back gives whatever it was written in.
struct DateTime {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  // Seconds from 1970-01-01 00:00:00 to this date and time, counted on its own calendar; for a
  // UTC time this is the Unix time.
  std::int64_t epochSeconds = 0;
  int dayOfWeek = 4;  // 0 Sunday .. 6 Saturday; 1970-01-01 was a Thursday

  static DateTime FromEpochSeconds(std::int64_t seconds, int millisecond = 0);
  // nullopt for a date or time that does not exist (year outside 1..9999, 31 April, 24:00...).
  static std::optional<DateTime> FromFields(int year, int month, int day, int hour = 0,
                                            int minute = 0, int second = 0, int millisecond = 0);
  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);

  DateTime AddSeconds(std::int64_t seconds) const;
  DateTime AddDays(std::int64_t days) const;
  // The same day at 00:00:00.000.
  DateTime Date() const;
  // This minus `earlier`, milliseconds included; negative when `earlier` is later.
  double SecondsSince(const DateTime& earlier) const;
  double TotalDaysSince(const DateTime& earlier) const;

  bool operator==(const DateTime&) const = default;
  std::strong_ordering operator<=>(const DateTime& other) const;
};

class Clock {
 public:
  static DateTime Now();
  static DateTime UtcNow();
  // Seconds of local time ahead of UTC at the current time.
  static int UtcOffsetSeconds();

  // Replaces the system clock with a function giving Unix seconds (milliseconds read as 0).
  static void SetSource(std::function<std::int64_t()> epochSeconds);
  static void ResetSource();
  // Local time becomes UTC plus this offset, whatever the machine's zone.
  static void SetUtcOffsetForTests(int seconds);
  // The system clock and zone again.
  static void ResetForTests();
};

}  // namespace iron
