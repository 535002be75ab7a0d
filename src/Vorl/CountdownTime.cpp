// Vorl::CountdownTime: see CountdownTime.h.
#include "Vorl/CountdownTime.h"

#include "Engine/Log.h"
#include "Vorl/Rounding.h"

#include <cmath>
#include <cstdio>
#include <tuple>

namespace Vorl {
namespace {
// Day + Month * 30 in 64 bits, saturated to the field's 32-bit range.
int DaysWithMonths(int day, int month) { return detail::SaturateToInt(day + month * 30LL); }
} // namespace

CountdownTime::CountdownTime(double seconds) {
    // Whole divisions rounded down, each taking its share off the rest.
    double rest = seconds;
    // Units must be taken largest first, since each call leaves the remainder for the next.
    // Flooring rather than truncating keeps that remainder non-negative: -1 s gives Year -1 and
    // leaves 31535999 s, which becomes Month 12, Day 4, 23:59:59. Month can reach 12 because 365
    // days hold twelve months of 30 and 5 days over.
    const auto take = [&rest](double unit) {
        const double count = std::floor(rest / unit);
        rest -= count * unit;
        return detail::SaturateToInt(count);
    };
    Year = take(static_cast<double>(SecondsPerYear));
    Month = take(static_cast<double>(SecondsPerMonth));
    Day = take(static_cast<double>(SecondsPerDay));
    Hour = take(3600.0);
    Minute = take(60.0);
    Second = detail::SaturateToInt(std::floor(rest));
    // Years stay out of this count: 400 days become Year 1, Month 1, Day 5, and DayWithoutMonth
    // 35.
    DayWithoutMonth = DaysWithMonths(Day, Month);
}

// Fields are stored unchecked and nothing is carried over, so an Hour of 25 stays 25.
CountdownTime::CountdownTime(int year, int month, int day, int hour, int minute, int second)
    : Year(year), Month(month), Day(day), DayWithoutMonth(DaysWithMonths(day, month)), Hour(hour), Minute(minute),
      Second(second) {}

CountdownTime::CountdownTime(const std::tm& calendar)
    : CountdownTime(calendar.tm_year + 1900, calendar.tm_mon + 1, calendar.tm_mday, calendar.tm_hour, calendar.tm_min,
                    calendar.tm_sec) {}

long long CountdownTime::TotalSeconds() const {
    // The long long factors make each product 64-bit. DayWithoutMonth is left out because it would
    // count the days and months twice.
    return Year * SecondsPerYear + Month * SecondsPerMonth + Day * SecondsPerDay + Hour * 3600LL + Minute * 60LL +
           Second;
}

double CountdownTime::TotalMinutes() const { return static_cast<double>(TotalSeconds()) / 60.0; }

double CountdownTime::TotalHour() const { return static_cast<double>(TotalSeconds()) / 3600.0; }

CountdownTime CountdownTime::TimeUntilNextDay() const {
    // In 64 bits: a duration held in the fields (large Hour or Minute) would overflow 32.
    const long long rest = 86400LL - (Hour * 3600LL + Minute * 60LL + Second);
    CountdownTime left;
    left.Hour = detail::SaturateToInt(rest / 3600);
    // Remainders stay within 59 in size, so only the hours need saturating. At 23:59:50 the rest
    // is 10 s, giving 00:00:10.
    left.Minute = static_cast<int>((rest % 3600) / 60);
    left.Second = static_cast<int>(rest % 60);
    return left;
}

bool CountdownTime::IsTheDayPassed() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the local struct, unlike std::localtime, whose shared buffer another thread could
    // overwrite.
    localtime_r(&now, &local);
    return IsTheDayPassed(local);
}

bool CountdownTime::IsTheDayPassed(const std::tm& now) const {
    // Compares the year first, then month, then day, so 2025-01-01 is later than 2024-12-31
    // despite its smaller month and day. The time of day plays no part.
    return std::tuple(now.tm_year + 1900, now.tm_mon + 1, now.tm_mday) > std::tuple(Year, Month, Day);
}

std::string CountdownTime::ToString() const {
    // Six ints of at most 11 characters, five separators and the terminator need 72 bytes.
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", Year, Month, Day, Hour, Minute, Second);
    return text;
}

void CountdownTime::LogInfo() const {
    char text[160];
    std::snprintf(text, sizeof text,
                  "CountdownTime Year=%d Month=%d Day=%d DayWithoutMonth=%d Hour=%d Minute=%d Second=%d", Year, Month,
                  Day, DayWithoutMonth, Hour, Minute, Second);
    Engine::Log::Info(text);
}

long long operator+(const CountdownTime& a, const CountdownTime& b) { return a.TotalSeconds() + b.TotalSeconds(); }

CountdownTime operator-(const CountdownTime& a, const CountdownTime& b) {
    // The split restores the field ranges; a negative difference shows as a negative Year.
    return CountdownTime(static_cast<double>(a.TotalSeconds() - b.TotalSeconds()));
}

bool operator==(const CountdownTime& a, const CountdownTime& b) {
    // Compares fields, not durations: 60 seconds and 1 minute differ here although their
    // TotalSeconds match.
    return std::tie(a.Year, a.Month, a.Day, a.Hour, a.Minute, a.Second) ==
           std::tie(b.Year, b.Month, b.Day, b.Hour, b.Minute, b.Second);
}

} // namespace Vorl
