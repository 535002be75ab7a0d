// Vorl::CountdownTime: splitting seconds on its 365-day/30-day calendar, arithmetic,
// time left in the day, and the once-a-day test.
#include "Vorl/CountdownTime.h"
#include "Engine/Log.h"

#include <gtest/gtest.h>

#include <climits>

#include <ctime>
#include <string>
#include <vector>

namespace {

using Vorl::CountdownTime;

// Each test feeds CountdownTime a number of seconds, calendar fields or a std::tm and compares the
// stored parts with numbers worked out by hand. Expected values are brace lists in the order of
// Fields, so reordering its members would silently change what the tables mean. The tests stand
// alone, except that the log test changes the shared Engine::Log and has to put it back.
struct Fields {
    int year, month, day, dayWithoutMonth, hour, minute, second;
};

// Checks the fields one by one because operator== leaves out DayWithoutMonth. EXPECT rather than
// ASSERT lets one run report each field that differs. Failures point into this helper, so looping
// callers add a SCOPED_TRACE to name the case.
void ExpectFields(const CountdownTime& t, const Fields& f) {
    EXPECT_EQ(t.Year, f.year);
    EXPECT_EQ(t.Month, f.month);
    EXPECT_EQ(t.Day, f.day);
    EXPECT_EQ(t.DayWithoutMonth, f.dayWithoutMonth);
    EXPECT_EQ(t.Hour, f.hour);
    EXPECT_EQ(t.Minute, f.minute);
    EXPECT_EQ(t.Second, f.second);
}

TEST(CountdownTimeSplit, SecondsBecomeFieldsRoundedDown) {
    struct Case {
        double seconds;
        Fields fields;
        long long total;
    };
    // 90061 is 86400 + 3600 + 60 + 1, one of each unit. Since 365 days are more than 12 months of
    // 30, Month can reach 12: 364 days give 12 months and 4 days. For -1 the year becomes -1 and
    // the remaining 31535999 seconds fill the other fields.
    const Case cases[] = {
        {90061, {0, 0, 1, 1, 1, 1, 1}, 90061},
        {0, {0, 0, 0, 0, 0, 0, 0}, 0},
        {59.999, {0, 0, 0, 0, 0, 0, 59}, 59},
        {31536000 + 2 * 2592000 + 3 * 86400 + 7.9, {1, 2, 3, 63, 0, 0, 7}, 31536000 + 2 * 2592000 + 3 * 86400 + 7},
        {31535999, {0, 12, 4, 364, 23, 59, 59}, 31535999}, // 12 months of 30 days + 4 days + 23:59:59
        {-1, {-1, 12, 4, 364, 23, 59, 59}, -1},            // floor division keeps the rest positive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s");
        const CountdownTime t(c.seconds);
        ExpectFields(t, c.fields);
        EXPECT_EQ(t.TotalSeconds(), c.total);
    }
}

TEST(CountdownTimeCalendar, DateConstructorsCopyTheFields) {
    std::tm tm{};
    tm.tm_year = 124; // 2024
    tm.tm_mon = 2;    // March
    tm.tm_mday = 7;
    tm.tm_hour = 9;
    tm.tm_min = 5;
    tm.tm_sec = 0;
    const CountdownTime fromTm(tm);
    // DayWithoutMonth is 3 * 30 + 7 = 97: months count as 30 days and the year is left out.
    ExpectFields(fromTm, {2024, 3, 7, 97, 9, 5, 0});
    EXPECT_EQ(fromTm, CountdownTime(2024, 3, 7, 9, 5, 0));
    EXPECT_EQ(fromTm.ToString(), "2024-03-07 09:05:00");
    EXPECT_EQ(CountdownTime(90061).ToString(), "0000-00-01 01:01:01");
}

TEST(CountdownTimeArithmetic, SumDifferenceAndTotals) {
    const CountdownTime a(0, 0, 2, 3, 0, 0); // 2 days 3 hours
    const CountdownTime b(0, 0, 0, 4, 30, 15);
    // a is 183600 s and b is 16215 s, so the sum is checked as 199815 seconds. The difference,
    // 167385 s, is checked as fields: 1 day and 80985 s, which is 22:29:45.
    EXPECT_EQ(a + b, 2 * 86400 + 7 * 3600 + 30 * 60 + 15);
    ExpectFields(a - b, {0, 0, 1, 1, 22, 29, 45});
    EXPECT_EQ((a - b).TotalSeconds(), a.TotalSeconds() - b.TotalSeconds());
    EXPECT_DOUBLE_EQ(b.TotalMinutes(), (4 * 3600 + 30 * 60 + 15) / 60.0);
    EXPECT_DOUBLE_EQ(a.TotalHour(), 51.0);
    // Large years need 64-bit totals.
    EXPECT_EQ(CountdownTime(100, 0, 0, 0, 0, 0).TotalSeconds(), 3153600000LL);
}

TEST(CountdownTimeArithmetic, EqualityIgnoresDayWithoutMonth) {
    CountdownTime a(1, 2, 3, 4, 5, 6), b(1, 2, 3, 4, 5, 6);
    // The constructor had set this to 2 * 30 + 3 = 63, so the two objects now really differ in
    // that field.
    b.DayWithoutMonth = 0;
    EXPECT_TRUE(a == b);
    b.Second = 7;
    EXPECT_TRUE(a != b);
}

TEST(CountdownTimeUntilNextDay, WhatIsLeftOfTheDay) {
    struct Case {
        int h, m, s, leftH, leftM, leftS;
    };
    // At 12:30:15, 45015 s have gone and 41385 s remain, which is 11:29:45. Midnight leaves a full
    // 24 hours, kept in Hour and not carried into Day.
    const Case cases[] = {
        {23, 59, 59, 0, 0, 1},
        {12, 30, 15, 11, 29, 45},
        {0, 0, 0, 24, 0, 0},
        {0, 0, 1, 23, 59, 59},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << ":" << c.m << ":" << c.s);
        const CountdownTime left = CountdownTime(2030, 6, 15, c.h, c.m, c.s).TimeUntilNextDay();
        ExpectFields(left, {0, 0, 0, 0, c.leftH, c.leftM, c.leftS});
    }
}

// Fields far beyond a day (a duration, or damaged values) are computed in 64 bits: nothing
// wraps around to the wrong sign.
TEST(CountdownTimeLargeValues, NothingOverflows) {
    const CountdownTime hours(0, 0, 0, 1000000, 0, 0); // a million hours
    const CountdownTime left = hours.TimeUntilNextDay();
    // 24 - 1000000 = -999976: time past the end of the day comes out negative instead of being
    // reduced to a single day.
    EXPECT_EQ(left.Hour, -999976);
    EXPECT_EQ(left.Minute, 0);
    EXPECT_EQ(left.Second, 0);
    const CountdownTime minutes(0, 0, 0, 0, INT_MAX, 0);
    EXPECT_LT(minutes.TimeUntilNextDay().Hour, 0) << "still before the next day: a negative rest";
    // INT_MAX months times 30 days does not fit an int, so the field stops at the limit; the
    // ordinary 3 * 30 + 5 = 95 below is untouched.
    EXPECT_EQ(CountdownTime(0, INT_MAX, 5, 0, 0, 0).DayWithoutMonth, INT_MAX) << "saturated";
    EXPECT_EQ(CountdownTime(0, INT_MIN, 0, 0, 0, 0).DayWithoutMonth, INT_MIN);
    EXPECT_EQ(CountdownTime(0, 3, 5, 0, 0, 0).DayWithoutMonth, 95);
}

TEST(CountdownTimeDayPassed, TrueOnceTheLocalDateIsLater) {
    const CountdownTime stored(2024, 3, 7, 18, 0, 0);
    struct Case {
        int year, month, day, hour;
        bool passed;
    };
    // Only the date decides: midnight on 8 March counts as passed though it is six hours after the
    // stored 18:00, while an earlier date does not count.
    const Case cases[] = {
        {2024, 3, 7, 23, false},                                                  // later the same day
        {2024, 3, 7, 0, false},   {2024, 3, 8, 0, true},   {2024, 4, 1, 0, true}, // later month, smaller day
        {2025, 1, 1, 0, true},    {2024, 3, 6, 23, false},                        // clock set back
        {2023, 12, 31, 0, false},
    };
    for (const Case& c : cases) {
        std::tm now{};
        // The table holds ordinary dates, but std::tm counts years from 1900 and months from 0.
        now.tm_year = c.year - 1900;
        now.tm_mon = c.month - 1;
        now.tm_mday = c.day;
        now.tm_hour = c.hour;
        EXPECT_EQ(stored.IsTheDayPassed(now), c.passed) << c.year << "-" << c.month << "-" << c.day;
    }
    // No date is passed in here, so the stored dates lie far enough away that the day of the test
    // run does not matter.
    EXPECT_FALSE(CountdownTime(9999, 12, 31, 0, 0, 0).IsTheDayPassed());
    EXPECT_TRUE(CountdownTime(1970, 1, 1, 0, 0, 0).IsTheDayPassed());
}

TEST(CountdownTimeLog, OneInfoLineWithEveryField) {
    std::vector<std::string> lines;
    Engine::Log::SetEcho(false);
    const int sink = Engine::Log::AddSink([&](Engine::LogLevel level, const std::string& line) {
        if (level == Engine::LogLevel::Info) lines.push_back(line);
    });
    CountdownTime(90061).LogInfo();
    // The sink holds a reference to the local lines, so it must go before they do. It is removed,
    // and echo restored, ahead of the ASSERT, which would leave the test at once on failure.
    Engine::Log::RemoveSink(sink);
    Engine::Log::SetEcho(true);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "CountdownTime Year=0 Month=0 Day=1 DayWithoutMonth=1 Hour=1 Minute=1 Second=1");
}

} // namespace
