#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A local civil date and time to the second, 0001-01-01 00:00:00 .. 9999-12-31 23:59:59,
// on the proleptic Gregorian calendar. Held as seconds since the start of year 1 (not
// time_t), so the minimum value is an ordinary date and arithmetic never touches time zones.
class DateTime {
public:
    constexpr DateTime() = default;  // MinValue

    static constexpr DateTime MinValue() { return DateTime(); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxSeconds); }

    // Out-of-range fields (month 13, 02/30, 24:00:00, year 0) log an error and give MinValue.
    static DateTime FromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    static std::optional<DateTime> TryFromCivil(int year, int month, int day, int hour = 0, int minute = 0,
                                                int second = 0);
    // Clamped to MinValue..MaxValue.
    static DateTime FromTotalSeconds(std::int64_t seconds);

    std::int64_t totalSeconds() const { return seconds_; }
    int year() const;
    int month() const;
    int day() const;
    int hour() const { return static_cast<int>(seconds_ % 86400 / 3600); }
    int minute() const { return static_cast<int>(seconds_ % 3600 / 60); }
    int second() const { return static_cast<int>(seconds_ % 60); }
    // 0 = Sunday .. 6 = Saturday.
    int dayOfWeek() const;

    // Results are clamped to MinValue..MaxValue; fractions round to the nearest second.
    DateTime AddSeconds(std::int64_t seconds) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;

    // this - other.
    std::int64_t SecondsSince(DateTime other) const { return seconds_ - other.seconds_; }
    double TotalHoursSince(DateTime other) const { return static_cast<double>(SecondsSince(other)) / 3600.0; }

    friend constexpr auto operator<=>(DateTime, DateTime) = default;

    // "MM/dd/yyyy HH:mm:ss", e.g. "03/07/2026 09:05:00".
    std::string ToString() const;
    // Reads ToString's form (1-digit month, day, hour, minute and second are fine) and the
    // ISO form "yyyy-MM-dd HH:mm:ss" (or with 'T'); blanks around the text are ignored.
    static std::optional<DateTime> TryParse(std::string_view text);
    // TryParse, or MinValue when the text does not parse.
    static DateTime Parse(std::string_view text);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

private:
    static constexpr std::int64_t kMaxSeconds = 315537897599;  // s, 9999-12-31 23:59:59
    explicit constexpr DateTime(std::int64_t seconds) : seconds_(seconds) {}

    struct Civil {
        int year, month, day;
    };
    Civil Date() const;

    std::int64_t seconds_ = 0;  // s since 0001-01-01 00:00:00
};

}  // namespace engine
