// Vorl::CountdownTime: a simplified calendar value for countdowns and "once a day" checks.
// Its calendar has years of 365 days and months of 30 days, so it converts to and from a
// number of seconds exactly; it is not a real calendar and must not be used to show dates
// far apart. DayWithoutMonth is kept equal to Day + Month * 30 by every constructor.
#pragma once

#include <ctime>
#include <string>

namespace Vorl {

struct CountdownTime {
    static constexpr long long SecondsPerYear = 31536000; // 365 days
    static constexpr long long SecondsPerMonth = 2592000; // 30 days
    static constexpr long long SecondsPerDay = 86400;

    int Year = 0;
    int Month = 0;
    int Day = 0;
    int DayWithoutMonth = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;

    CountdownTime() = default;
    // Splits a number of seconds into years, months, days, hours, minutes and seconds, each
    // rounded down; a fraction of a second is dropped. 90061 s is 1 day, 1 h, 1 min, 1 s.
    // A negative number gives a negative Year and non-negative smaller fields.
    explicit CountdownTime(double seconds);
    // A calendar date and time copied as written: year, month (1..12), day of the month,
    // hour, minute and second.
    CountdownTime(int year, int month, int day, int hour, int minute, int second);
    // The same from a broken-down time (std::tm counts years from 1900 and months from 0;
    // they are converted to the calendar year and the month 1..12).
    explicit CountdownTime(const std::tm& calendar);

    // Year * 31536000 + Month * 2592000 + Day * 86400 + Hour * 3600 + Minute * 60 + Second.
    long long TotalSeconds() const;
    // TotalSeconds / 60 and / 3600, with the fraction kept.
    double TotalMinutes() const;
    double TotalHour() const;

    // What is left of the day: 86400 s minus the time of day, as Hour, Minute and Second (all
    // other fields 0). At 00:00:00 that is the whole day, 24:00:00.
    CountdownTime TimeUntilNextDay() const;

    // Whether the local date today is later than the stored Year, Month and Day read as a
    // calendar date (as stored from a std::tm or the six-number constructor). Used to grant
    // something once per day: it turns true at the first local midnight after the stored day.
    bool IsTheDayPassed() const;
    // The same against a given local date and time, for callers that already hold "now".
    bool IsTheDayPassed(const std::tm& now) const;

    // "YYYY-MM-DD hh:mm:ss", each field padded with zeros to its width (a negative field keeps
    // its sign): 2024-03-07 09:05:00. Durations read the same way: 0000-00-01 01:01:01.
    std::string ToString() const;
    // Writes every field to the engine log as one information line:
    // "CountdownTime Year=.. Month=.. Day=.. DayWithoutMonth=.. Hour=.. Minute=.. Second=..".
    void LogInfo() const;

    // The sum of both TotalSeconds, as a number of seconds.
    friend long long operator+(const CountdownTime& a, const CountdownTime& b);
    // The value made from the difference of both TotalSeconds.
    friend CountdownTime operator-(const CountdownTime& a, const CountdownTime& b);
    // Compares Year, Month, Day, Hour, Minute and Second (DayWithoutMonth follows from them).
    friend bool operator==(const CountdownTime& a, const CountdownTime& b);
};

} // namespace Vorl
