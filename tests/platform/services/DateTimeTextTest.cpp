/*
 * Checks how DateTimeText writes a time in a culture's form and reads it back under the same
 * culture. The culture is shared static state, set by a test or found from the locale variables,
 * and the fixture's TearDown clears it so that it doesn't carry over. Format leaves out
 * milliseconds, and Parse gives an empty optional when the text doesn't fit as a whole. Tables
 * cover the written forms, refused texts, locale names and the order in which the variables count.
 */
#include <gtest/gtest.h>

#include "ServicesTestSupport.h"
#include "platform/services/DateTimeText.h"

namespace iron {
namespace {

using testing::ScopedEnv;

// Dereferences the optional unchecked, so the fields must name a real date and time.
DateTime At(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
  return *DateTime::FromFields(year, month, day, hour, minute, second, ms);
}

class DateTimeTextTest : public ::testing::Test {
 protected:
  void TearDown() override { DateTimeText::SetCultureForTests(""); }
};

struct FormatCase {
  const char* culture;
  DateTime time;
  std::string text;
};

void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.culture << " " << c.text; }

class DateTimeTextFormat : public DateTimeTextTest,
                           public ::testing::WithParamInterface<FormatCase> {};

TEST_P(DateTimeTextFormat, WritesTheCulturesFormAndReadsItBack) {
  const FormatCase& c = GetParam();
  // An unknown culture is refused and changes nothing, so without the ASSERT the checks would run
  // under some other culture.
  ASSERT_TRUE(DateTimeText::SetCultureForTests(c.culture));
  EXPECT_EQ(DateTimeText::Format(c.time), c.text);
  // Exact equality works here because the times in the table have no milliseconds.
  EXPECT_EQ(DateTimeText::Parse(c.text), c.time);
}

// In en-US hour 0 is written as 12 AM and hour 12 as 12 PM, with month, day and hour unpadded. The
// es-ES, ru-RU and ja-JP forms pad the date but not the hour, so 0:07:03 keeps a single zero. The
// invariant form puts the month first like en-US but uses a padded 24-hour clock. Years always
// fill four digits, as 0001 shows.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeTextFormat,
    ::testing::Values(FormatCase{"en-US", At(2026, 12, 23, 13, 5, 9), "12/23/2026 1:05:09 PM"},
                      FormatCase{"en-US", At(2026, 1, 5, 0, 7, 3), "1/5/2026 12:07:03 AM"},
                      FormatCase{"en-US", At(2026, 7, 4, 12, 0, 0), "7/4/2026 12:00:00 PM"},
                      FormatCase{"en-US", At(2026, 7, 4, 11, 59, 59), "7/4/2026 11:59:59 AM"},
                      FormatCase{"en-GB", At(2026, 12, 23, 13, 5, 9), "23/12/2026 13:05:09"},
                      FormatCase{"en-GB", At(2026, 1, 5, 0, 7, 3), "05/01/2026 00:07:03"},
                      FormatCase{"de-DE", At(2026, 12, 23, 13, 5, 9), "23.12.2026 13:05:09"},
                      FormatCase{"de-DE", At(2024, 2, 29, 9, 0, 0), "29.02.2024 09:00:00"},
                      FormatCase{"fr-FR", At(2026, 12, 23, 13, 5, 9), "23/12/2026 13:05:09"},
                      FormatCase{"es-ES", At(2026, 1, 5, 0, 7, 3), "05/01/2026 0:07:03"},
                      FormatCase{"ru-RU", At(2026, 1, 5, 8, 7, 3), "05.01.2026 8:07:03"},
                      FormatCase{"ja-JP", At(2026, 1, 5, 8, 7, 3), "2026/01/05 8:07:03"},
                      FormatCase{"invariant", At(2026, 12, 23, 13, 5, 9), "12/23/2026 13:05:09"},
                      FormatCase{"invariant", At(1, 1, 1, 0, 0, 0), "01/01/0001 00:00:00"}));

class DateTimeTextRoundTrip : public DateTimeTextTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(DateTimeTextRoundTrip, GivesTheSameTimeToTheSecond) {
  ASSERT_TRUE(DateTimeText::SetCultureForTests(GetParam()));
  for (const DateTime& time :
       {At(2026, 12, 23, 13, 5, 9, 999), At(2026, 1, 1, 0, 0, 0), At(2024, 2, 29, 12, 30, 0),
        At(1999, 12, 31, 23, 59, 59, 1), At(1, 1, 1, 0, 0, 0), At(9999, 12, 31, 23, 59, 59)}) {
    const std::string text = DateTimeText::Format(time);
    // The text has no milliseconds, so 13:05:09.999 must come back as 13:05:09, cut off and not
    // rounded up.
    DateTime toTheSecond = time;
    toTheSecond.millisecond = 0;
    EXPECT_EQ(DateTimeText::Parse(text), toTheSecond) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(Cultures, DateTimeTextRoundTrip,
                         ::testing::Values("en-US", "en-GB", "de-DE", "fr-FR", "es-ES", "it-IT",
                                           "pt-BR", "ru-RU", "ja-JP", "invariant"),
                         [](const auto& info) {
                           std::string name = info.param;
                           // Test names may hold only letters, digits and underscores, so "en-US"
                           // becomes "enUS".
                           std::erase(name, '-');
                           return name;
                         });

struct BadCase {
  const char* culture;
  std::string text;
};

// Escapes the text, which may hold line breaks or a zero byte.
void PrintTo(const BadCase& c, std::ostream* os) {
  *os << c.culture << " " << ::testing::PrintToString(c.text);
}

class DateTimeTextBad : public DateTimeTextTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(DateTimeTextBad, GivesNothing) {
  ASSERT_TRUE(DateTimeText::SetCultureForTests(GetParam().culture));
  EXPECT_EQ(DateTimeText::Parse(GetParam().text), std::nullopt) << GetParam().text;
}

// A month of 13 is refused and not read as a day, so there is no fallback to day-first order. With
// AM or PM the hour must be 1 to 12, and the marker can be neither missing nor cut short. Minutes
// need two digits and years four. Nothing may follow the text: the case with a length of 22 keeps
// a zero byte after 21 valid characters. The last rows show that a culture refuses another's form,
// and that a date without a time isn't enough.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTimeTextBad,
    ::testing::Values(
        BadCase{"en-US", ""}, BadCase{"en-US", "   "}, BadCase{"en-US", "garbage"},
        BadCase{"en-US", "13/1/2026 1:00:00 PM"}, BadCase{"en-US", "2/30/2026 1:00:00 PM"},
        BadCase{"en-US", "2/29/2025 1:00:00 PM"}, BadCase{"en-US", "0/1/2026 1:00:00 PM"},
        BadCase{"en-US", "12/23/2026 13:05:09 PM"}, BadCase{"en-US", "12/23/2026 0:05:09 AM"},
        BadCase{"en-US", "12/23/2026 1:05:09"}, BadCase{"en-US", "12/23/2026 1:05:60 PM"},
        BadCase{"en-US", "12/23/2026 1:60:09 PM"}, BadCase{"en-US", "12/23/26 1:05:09 PM"},
        BadCase{"en-US", "12/23/0000 1:05:09 PM"}, BadCase{"en-US", "12/23/2026 1:5:09 PM"},
        BadCase{"en-US", "12/23/2026 1:05:09 PM extra"}, BadCase{"en-US", "12/23/2026 1:05:09 XM"},
        BadCase{"en-US", "123/23/2026 1:05:09 PM"}, BadCase{"en-US", "-1/23/2026 1:05:09 PM"},
        BadCase{"en-US", "12/23/2026\n1:05:09 PM"}, BadCase{"en-US", "12/23/2026 1:05:09 P"},
        BadCase{"en-US", std::string("12/23/2026 1:05:09 PM\0", 22)},
        BadCase{"en-US", "\xef\xbc\x91/1/2026 1:00:00 PM"}, BadCase{"en-US", "23/12/2026 13:05:09"},
        BadCase{"de-DE", "31.02.2026 10:00:00"}, BadCase{"de-DE", "23/12/2026 13:05:09"},
        BadCase{"de-DE", "23.12.2026 24:00:00"}, BadCase{"de-DE", "23.12.2026 1:05:09 PM"},
        BadCase{"de-DE", "2026-02-30 10:00:00"}, BadCase{"en-GB", "23/12/2026"},
        BadCase{"invariant", "12/23/2026 1:05:09 PM"}));

TEST_F(DateTimeTextTest, ReadsIsoTextInEveryCultureAndIgnoresSurroundingSpace) {
  // The German form uses dots, so the ISO texts can't be passing as the culture's own form.
  ASSERT_TRUE(DateTimeText::SetCultureForTests("de-DE"));
  EXPECT_EQ(DateTimeText::Parse("2026-12-23 13:05:09"), At(2026, 12, 23, 13, 5, 9));
  EXPECT_EQ(DateTimeText::Parse("2026-12-23T13:05:09"), At(2026, 12, 23, 13, 5, 9));
  // White space is dropped at the ends only; a line break between date and time is refused in the
  // table above.
  EXPECT_EQ(DateTimeText::Parse("  23.12.2026 13:05:09\n"), At(2026, 12, 23, 13, 5, 9));
}

TEST_F(DateTimeTextTest, ReadsAmPmInAnyCase) {
  ASSERT_TRUE(DateTimeText::SetCultureForTests("en-US"));
  EXPECT_EQ(DateTimeText::Parse("12/23/2026 1:05:09 pm"), At(2026, 12, 23, 13, 5, 9));
  // Twelve in the morning is hour 0, while 1 pm above becomes 13.
  EXPECT_EQ(DateTimeText::Parse("12/23/2026 12:05:09 am"), At(2026, 12, 23, 0, 5, 9));
}

TEST_F(DateTimeTextTest, UnknownCultureIsRefusedAndChangesNothing) {
  ASSERT_TRUE(DateTimeText::SetCultureForTests("de-DE"));
  EXPECT_FALSE(DateTimeText::SetCultureForTests("xx-YY"));
  // The earlier choice must survive the refused call, not fall back to a default.
  EXPECT_EQ(DateTimeText::CurrentCulture(), "de-DE");
}

struct LocaleCase {
  const char* locale;
  const char* culture;
};

void PrintTo(const LocaleCase& c, std::ostream* os) { *os << '"' << c.locale << '"'; }

// The mapping takes its input as an argument and no culture is set, so this suite does without the
// fixture.
class CultureOfLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(CultureOfLocale, MapsLocaleNamesToCultures) {
  EXPECT_EQ(DateTimeText::CultureForLocale(GetParam().locale), GetParam().culture);
}

// Encoding and modifier after the name are ignored, and so is letter case. A region without its
// own culture takes that of its language, so fr_CA gives fr-FR and en_AU gives en-US. All else
// becomes en-US, even "invariant", which SetCultureForTests accepts but which isn't a locale name.
INSTANTIATE_TEST_SUITE_P(
    Table, CultureOfLocale,
    ::testing::Values(LocaleCase{"de_DE.UTF-8", "de-DE"}, LocaleCase{"en_GB.utf8", "en-GB"},
                      LocaleCase{"en_US", "en-US"}, LocaleCase{"EN_gb", "en-GB"},
                      LocaleCase{"fr_CA.UTF-8", "fr-FR"}, LocaleCase{"de_AT@euro", "de-DE"},
                      LocaleCase{"ja_JP.eucJP", "ja-JP"}, LocaleCase{"en_AU.UTF-8", "en-US"},
                      LocaleCase{"C", "en-US"}, LocaleCase{"C.UTF-8", "en-US"},
                      LocaleCase{"POSIX", "en-US"}, LocaleCase{"", "en-US"},
                      LocaleCase{"xx_YY", "en-US"}, LocaleCase{"invariant", "en-US"}));

struct EnvironmentCase {
  std::optional<std::string> lcAll, lcTime, lang;
  const char* culture;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) {
  *os << ::testing::PrintToString(c.lcAll) << " " << ::testing::PrintToString(c.lcTime) << " "
      << ::testing::PrintToString(c.lang);
}

class CultureFromEnvironment : public DateTimeTextTest,
                               public ::testing::WithParamInterface<EnvironmentCase> {};

TEST_P(CultureFromEnvironment, TakesLcAllThenLcTimeThenLang) {
  const EnvironmentCase& c = GetParam();
  // All three are set or unset in each case, so the locale of the machine running the test has no
  // say.
  ScopedEnv all("LC_ALL", c.lcAll);
  ScopedEnv time("LC_TIME", c.lcTime);
  ScopedEnv lang("LANG", c.lang);
  // No culture was set in this test, so the answer has to come from the variables.
  EXPECT_EQ(DateTimeText::CurrentCulture(), c.culture);
}

// Empty variables are passed over like unset ones. "C" does count as a setting: in LC_ALL it ends
// the search and gives en-US although LANG asks for German.
INSTANTIATE_TEST_SUITE_P(
    Table, CultureFromEnvironment,
    ::testing::Values(EnvironmentCase{"de_DE.UTF-8", "fr_FR.UTF-8", "en_GB.UTF-8", "de-DE"},
                      EnvironmentCase{std::nullopt, "fr_FR.UTF-8", "en_GB.UTF-8", "fr-FR"},
                      EnvironmentCase{"", "", "en_GB.UTF-8", "en-GB"},
                      EnvironmentCase{std::nullopt, std::nullopt, "de_DE", "de-DE"},
                      EnvironmentCase{"C", std::nullopt, "de_DE", "en-US"},
                      EnvironmentCase{std::nullopt, std::nullopt, std::nullopt, "en-US"}));

}  // namespace
}  // namespace iron
