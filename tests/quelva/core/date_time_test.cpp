/*
 * Checks DateTime as a count of microseconds plus a mark for UTC or local time. The table cases
 * read a text, compare it with an expected value, write it back and read that again. The plain
 * tests cover refused text, the part the mark plays in equality, and now() under a clock that the
 * test sets and moves.
 */
#include "quelva/core/date_time.h"

#include "quelva/core/format_error.h"
#include "timing/test_clock.h"

#include <gtest/gtest.h>

using quelva::DateTime;

namespace {

struct ParseCase {
  const char* name;
  const char* text;
  DateTime expected;
  // What toIso8601 gives for the value read. It differs from text when an offset, a missing
  // fraction or extra digits were normalised: 11:15:30+01:00 is written back as 10:15:30.000Z.
  const char* written;
};

class DateTimeParsing : public testing::TestWithParam<ParseCase> {};

TEST_P(DateTimeParsing, ReadsAndWritesIso8601) {
  const auto& c = GetParam();
  const DateTime read = DateTime::parse(QString::fromLatin1(c.text));
  EXPECT_EQ(read, c.expected);
  EXPECT_EQ(read.toIso8601().toStdString(), c.written);
  EXPECT_EQ(DateTime::parse(read.toIso8601()), read);  // round trip keeps instant and mark
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DateTimeParsing,
    testing::Values(
        ParseCase{"UtcMillis", "2024-03-01T10:15:30.123Z", DateTime::utc(2024, 3, 1, 10, 15, 30, 123),
                  "2024-03-01T10:15:30.123Z"},
        ParseCase{"UtcMicros", "2024-03-01T10:15:30.123456Z", DateTime::utc(2024, 3, 1, 10, 15, 30, 123, 456),
                  "2024-03-01T10:15:30.123456Z"},
        ParseCase{"FractionCutAtMicros", "2024-03-01T10:15:30.1234569Z", DateTime::utc(2024, 3, 1, 10, 15, 30, 123, 456),
                  "2024-03-01T10:15:30.123456Z"},
        ParseCase{"NoFraction", "2024-03-01T10:15:30Z", DateTime::utc(2024, 3, 1, 10, 15, 30), "2024-03-01T10:15:30.000Z"},
        ParseCase{"OffsetIsUtc", "2024-03-01T11:15:30+01:00", DateTime::utc(2024, 3, 1, 10, 15, 30),
                  "2024-03-01T10:15:30.000Z"},
        ParseCase{"NegativeOffsetBasic", "2024-03-01T08:45:30-0130", DateTime::utc(2024, 3, 1, 10, 15, 30),
                  "2024-03-01T10:15:30.000Z"},
        ParseCase{"BasicForm", "20240301T101530Z", DateTime::utc(2024, 3, 1, 10, 15, 30), "2024-03-01T10:15:30.000Z"},
        ParseCase{"NoZoneIsLocal", "2024-03-01 10:15:30.5", DateTime::local(2024, 3, 1, 10, 15, 30, 500),
                  "2024-03-01T10:15:30.500"},
        ParseCase{"DateOnlyIsLocalMidnight", "2024-02-29", DateTime::local(2024, 2, 29), "2024-02-29T00:00:00.000"},
        ParseCase{"BeforeEpoch", "1969-12-31T23:59:59.999999Z", DateTime(-1, DateTime::Zone::Utc),
                  "1969-12-31T23:59:59.999999Z"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateTime, RejectsTextThatIsNotADateTime) {
  for (const char* text : {"", "yesterday", "2024-13-01", "2023-02-29", "2024-03-01T25:00:00Z", "2024-03-01T10:15:30Zjunk",
                           "2024-03-01T10", "2024-3-1", "2024-03-01T10:15:30.Z"}) {
    // Most of these break a single rule, such as a thirteenth month, 29 February in 2023, hour 25,
    // an hour without minutes, or a dot with no digits after it.
    EXPECT_FALSE(DateTime::tryParse(QString::fromLatin1(text))) << text;
  }
  try {
    (void)DateTime::parse("nope");
    ADD_FAILURE();
  } catch (const quelva::FormatException& e) {
    EXPECT_EQ(e.message(), "Invalid date format: \"nope\"");
  }
}

TEST(DateTime, EqualityIncludesTheMark) {
  const DateTime utc = DateTime::utc(2024, 3, 1);
  // Both values name the same instant, yet they differ because one is marked UTC and the other
  // local.
  EXPECT_NE(utc, utc.toLocal());
  EXPECT_EQ(utc.toLocal().toUtc(), utc);
  EXPECT_EQ(utc.toText(), "2024-03-01 00:00:00.000Z");
}

TEST(DateTime, NowComesFromTheProcessClockInLocalTime) {
  const DateTime fixed = DateTime::utc(2025, 1, 2, 3, 4, 5, 6, 7);
  {
    // Replaces the process clock only while it is in scope, so the end of the block brings real
    // time back for the checks below.
    timing::TestClock clock;
    clock.setWallTime(timing::WallTime(std::chrono::microseconds(fixed.microsecondsSinceEpoch())));
    EXPECT_EQ(DateTime::now(), fixed.toLocal());
    clock.advance(std::chrono::milliseconds(1500));
    EXPECT_EQ(DateTime::now(), fixed.toLocal().addMicroseconds(1'500'000));
  }
  EXPECT_NE(DateTime::now().toUtc(), fixed);
  EXPECT_FALSE(DateTime::now().isUtc());
}

}  // namespace
