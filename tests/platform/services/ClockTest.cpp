/*
 * Checks the Clock service and the DateTime values it returns. Clock's source and UTC offset are
 * static and replaceable, so its fixture resets them around each test, while the DateTime tests
 * need no shared state. Time goes from epoch seconds to calendar fields and back, and most
 * expectations fix both sides of that conversion. Years 1 to 9999 are covered, with the leap year
 * rules of today's calendar applied throughout.
 */
#include <gtest/gtest.h>
#include <time.h>

#include "platform/services/Clock.h"

namespace iron {
namespace {

constexpr std::int64_t kDec23At130509Utc = 1798031109;  // 2026-12-23 13:05:09, a Wednesday

class ClockTest : public ::testing::Test {
 protected:
  void SetUp() override { Clock::ResetForTests(); }
  void TearDown() override { Clock::ResetForTests(); }
};

TEST_F(ClockTest, ReplacedSourceGivesUtcFields) {
  // The source counts whole seconds, which is why the millisecond field must be 0.
  Clock::SetSource([] { return kDec23At130509Utc; });
  const DateTime now = Clock::UtcNow();
  EXPECT_EQ(now.year, 2026);
  EXPECT_EQ(now.month, 12);
  EXPECT_EQ(now.day, 23);
  EXPECT_EQ(now.hour, 13);
  EXPECT_EQ(now.minute, 5);
  EXPECT_EQ(now.second, 9);
  EXPECT_EQ(now.millisecond, 0);
  // Monday is 1, so this Wednesday is 3.
  EXPECT_EQ(now.dayOfWeek, 3);
  EXPECT_EQ(now.epochSeconds, kDec23At130509Utc);
}

TEST_F(ClockTest, LocalTimeFollowsTheFixedOffset) {
  Clock::SetSource([] { return kDec23At130509Utc; });
  // Fourteen hours before 13:05 on the 23rd is 23:05 on the 22nd, so the day and weekday have to
  // move with the hour.
  Clock::SetUtcOffsetForTests(-14 * 3600);
  const DateTime west = Clock::Now();
  EXPECT_EQ(west.day, 22);
  EXPECT_EQ(west.hour, 23);
  EXPECT_EQ(west.dayOfWeek, 2);
  // An offset needn't be whole hours: 13:05 plus 5:30 is 18:35.
  Clock::SetUtcOffsetForTests(5 * 3600 + 1800);
  EXPECT_EQ(Clock::Now().hour, 18);
  EXPECT_EQ(Clock::Now().minute, 35);
  EXPECT_EQ(Clock::UtcOffsetSeconds(), 5 * 3600 + 1800);
}

TEST_F(ClockTest, SourceIsAskedEachTime) {
  std::int64_t seconds = kDec23At130509Utc;
  // Captured by reference, so the change below reaches the next call unless Clock kept its first
  // answer.
  Clock::SetSource([&] { return seconds; });
  const DateTime first = Clock::UtcNow();
  seconds += 86400 + 60;
  EXPECT_EQ(Clock::UtcNow().SecondsSince(first), 86460.0);
}

TEST_F(ClockTest, ResetGoesBackToTheSystemClock) {
  Clock::SetSource([] { return std::int64_t{0}; });
  Clock::ResetSource();
  // Allows for time passing between the two readings; the replaced source would be off by decades.
  EXPECT_NEAR(static_cast<double>(Clock::UtcNow().epochSeconds),
              static_cast<double>(::time(nullptr)), 5.0);
}

struct FieldsCase {
  int year, month, day, hour, minute, second;
  // Whether FromFields must give a value for these fields.
  bool exists;
};

void PrintTo(const FieldsCase& c, std::ostream* os) {
  *os << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
      << c.second;
}

class DateTimeFields : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(DateTimeFields, OnlyRealDatesAndTimesExist) {
  const FieldsCase& c = GetParam();
  const auto made = DateTime::FromFields(c.year, c.month, c.day, c.hour, c.minute, c.second);
  ASSERT_EQ(made.has_value(), c.exists);
  // For refused fields the missing value is the whole result. The others go through epoch seconds,
  // and their fields are compared with the input too, since two equally wrong values would still
  // be equal to each other.
  if (!made) return;
  const DateTime back = DateTime::FromEpochSeconds(made->epochSeconds);
  EXPECT_EQ(back, *made);
  EXPECT_EQ(back.year, c.year);
  EXPECT_EQ(back.day, c.day);
  EXPECT_EQ(back.second, c.second);
}

// 2024 and 2000 are leap years, while 2023 and 1900 aren't, as a century must divide by 400.
// Second 60 is refused, so leap seconds can't be expressed, and both ends of the year range are
// tested with their outer neighbours.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeFields,
    ::testing::Values(
        FieldsCase{2024, 2, 29, 0, 0, 0, true}, FieldsCase{2023, 2, 29, 0, 0, 0, false},
        FieldsCase{2000, 2, 29, 12, 0, 0, true}, FieldsCase{1900, 2, 29, 12, 0, 0, false},
        FieldsCase{2026, 4, 31, 0, 0, 0, false}, FieldsCase{2026, 12, 31, 23, 59, 59, true},
        FieldsCase{2026, 13, 1, 0, 0, 0, false}, FieldsCase{2026, 0, 1, 0, 0, 0, false},
        FieldsCase{2026, 1, 0, 0, 0, 0, false}, FieldsCase{2026, 1, 1, 24, 0, 0, false},
        FieldsCase{2026, 1, 1, 0, 60, 0, false}, FieldsCase{2026, 1, 1, 0, 0, 60, false},
        FieldsCase{1, 1, 1, 0, 0, 0, true}, FieldsCase{9999, 12, 31, 23, 59, 59, true},
        FieldsCase{0, 12, 31, 0, 0, 0, false}, FieldsCase{10000, 1, 1, 0, 0, 0, false}));

TEST(DateTime, EpochSecondsAndDaysOfTheWeek) {
  EXPECT_EQ(DateTime::FromFields(1970, 1, 1)->epochSeconds, 0);
  EXPECT_EQ(DateTime::FromFields(1970, 1, 1)->dayOfWeek, 4);
  // Day 1 of year 1 lies 719162 days before 1970, and 719162 times 86400 gives this number.
  EXPECT_EQ(DateTime::FromFields(1, 1, 1)->epochSeconds, -62135596800);
  EXPECT_EQ(DateTime::FromFields(1, 1, 1)->dayOfWeek, 1);
  EXPECT_EQ(DateTime::FromFields(9999, 12, 31, 23, 59, 59)->epochSeconds, 253402300799);
  // Negative seconds must round down: -1 is second 86399 of the day before the epoch, not a moment
  // in day 0.
  const DateTime beforeEpoch = DateTime::FromEpochSeconds(-1);
  EXPECT_EQ(beforeEpoch, *DateTime::FromFields(1969, 12, 31, 23, 59, 59));
  EXPECT_EQ(beforeEpoch.dayOfWeek, 3);
  EXPECT_EQ(DateTime::FromFields(2024, 2, 29)->dayOfWeek, 4);
}

TEST(DateTime, ArithmeticCrossesMonthsAndYears) {
  const DateTime lastSecond = *DateTime::FromFields(2026, 12, 31, 23, 59, 59, 250);
  const DateTime next = lastSecond.AddSeconds(1);
  // The carry runs from seconds up to the year, while the 250 milliseconds stay as they were.
  EXPECT_EQ(next, *DateTime::FromFields(2027, 1, 1, 0, 0, 0, 250));
  EXPECT_EQ(DateTime::FromFields(2024, 3, 1, 8)->AddDays(-1),
            *DateTime::FromFields(2024, 2, 29, 8));
  EXPECT_EQ(lastSecond.Date(), *DateTime::FromFields(2026, 12, 31));
  // Cutting off the time also rounds down before the epoch, to the start of the 31st and not to
  // 1970.
  EXPECT_EQ(DateTime::FromEpochSeconds(-1).Date(), *DateTime::FromFields(1969, 12, 31));
}

TEST(DateTime, DifferencesIncludeMilliseconds) {
  const DateTime a = *DateTime::FromFields(2026, 12, 23, 12, 0, 0, 500);
  const DateTime b = *DateTime::FromFields(2026, 12, 25, 0, 0, 0, 0);
  // From half a second past noon on the 23rd to midnight on the 25th is 36 hours, 129600 seconds,
  // less 0.5.
  EXPECT_DOUBLE_EQ(b.SecondsSince(a), 129599.5);
  EXPECT_DOUBLE_EQ(a.SecondsSince(b), -129599.5);
  EXPECT_DOUBLE_EQ(b.TotalDaysSince(a), 129599.5 / 86400.0);
  EXPECT_LT(a, b);
  EXPECT_LT(a, a.AddSeconds(0).AddSeconds(1));
  EXPECT_GT(*DateTime::FromFields(2026, 1, 1, 0, 0, 0, 1), *DateTime::FromFields(2026, 1, 1));
}

}  // namespace
}  // namespace iron
