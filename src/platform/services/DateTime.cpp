/*
 * Converts between calendar fields and a single count of seconds since the start of year 1, and
 * reads and writes that count as text. Text goes through TryParse, which splits it into Fields
 * with the small Read helpers, and then through TryFromCivil, which checks the ranges and does the
 * day arithmetic. Going back, Date turns the whole days into year, month and day, while the time
 * of day is plain remainder arithmetic. Sums end in FromTotalSeconds, whose clamp keeps the stored
 * count between MinValue and MaxValue.
 */
#include "platform/services/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/services/Ascii.h"
#include "platform/services/Log.h"

namespace engine {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so the leap day is the last day of the counted year and shifts
    // no later month; January and February belong to the year before.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
    // negative years, which keeps yoe in 0..399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 719468 is the number of days from 0000-03-01 to 1970-01-01. For 1970-01-01 itself y becomes
    // 1969, era 4, yoe 369 and doy 306, so doe is 135080 and 584388 + 135080 - 719468 gives 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

constexpr std::int64_t kDaysBeforeYear1 = DaysFromCivil(1, 1, 1);  // relative to 1970-01-01

struct Fields {
    int year, month, day, hour, minute, second;
};

// Reads 1..maxDigits decimal digits (exactly maxDigits when exact). A longer run of digits
// fails on the separator that has to follow.
bool ReadNumber(std::string_view& text, int maxDigits, bool exact, int& out) {
    int n = 0;
    int value = 0;
    while (n < maxDigits && n < static_cast<int>(text.size()) && text[n] >= '0' && text[n] <= '9') {
        value = value * 10 + (text[n] - '0');
        ++n;
    }
    // On failure neither text nor out is changed.
    if (n == 0 || (exact && n != maxDigits)) return false;
    text.remove_prefix(n);
    out = value;
    return true;
}

bool ReadChar(std::string_view& text, char c) {
    if (text.empty() || text.front() != c) return false;
    text.remove_prefix(1);
    return true;
}

bool ReadBlanks(std::string_view& text) {
    std::size_t n = 0;
    while (n < text.size() && (text[n] == ' ' || text[n] == '\t')) ++n;
    text.remove_prefix(n);
    return n > 0;
}

bool ReadTime(std::string_view& text, Fields& f) {
    return ReadNumber(text, 2, false, f.hour) && ReadChar(text, ':') &&
           ReadNumber(text, 2, false, f.minute) && ReadChar(text, ':') &&
           ReadNumber(text, 2, false, f.second);
}

// "M/d/yyyy H:m:s"
bool ReadInvariant(std::string_view text, Fields& f) {
    // The text is taken by value, so a failed attempt leaves the caller's view whole for ReadIso.
    // Fields already written to f may remain, but a successful ReadIso overwrites all six.
    return ReadNumber(text, 2, false, f.month) && ReadChar(text, '/') && ReadNumber(text, 2, false, f.day) &&
           ReadChar(text, '/') && ReadNumber(text, 4, true, f.year) && ReadBlanks(text) &&
           ReadTime(text, f) && text.empty();
}

// "yyyy-M-d H:m:s" or "yyyy-M-dTH:m:s"
bool ReadIso(std::string_view text, Fields& f) {
    if (!(ReadNumber(text, 4, true, f.year) && ReadChar(text, '-') && ReadNumber(text, 2, false, f.month) &&
          ReadChar(text, '-') && ReadNumber(text, 2, false, f.day)))
        return false;
    if (!ReadChar(text, 'T') && !ReadBlanks(text)) return false;
    return ReadTime(text, f) && text.empty();
}

}  // namespace

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<DateTime> DateTime::TryFromCivil(int year, int month, int day, int hour, int minute,
                                               int second) {
    // The month is tested before the day, and the ranges make the unsigned casts below lossless. A
    // second of 60 is refused, so leap seconds cannot be represented.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    const std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDaysBeforeYear1;
    return DateTime(days * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    if (auto value = TryFromCivil(year, month, day, hour, minute, second)) return *value;
    char text[96];
    std::snprintf(text, sizeof text, "DateTime: %d-%d-%d %d:%d:%d is not a valid date and time", year, month,
                  day, hour, minute, second);
    Log::Error(text);
    return MinValue();
}

DateTime DateTime::FromTotalSeconds(std::int64_t seconds) {
    return DateTime(std::clamp<std::int64_t>(seconds, 0, kMaxSeconds));
}

DateTime::Civil DateTime::Date() const {
    // Inverse of DaysFromCivil (H. Hinnant's civil_from_days).
    std::int64_t z = seconds_ / kSecondsPerDay + kDaysBeforeYear1 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Removes the leap days from doe before dividing by 365, giving the year within the era. For
    // 0001-01-01 z is 306, so yoe is 0, doy 306, mp 10, d 1 and m 1; the final m <= 2 moves the
    // March-based year 0 on to 1.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// Each of these three accessors repeats the whole conversion; ToString calls Date once for all
// three fields.
int DateTime::year() const {
    return Date().year;
}
int DateTime::month() const {
    return Date().month;
}
int DateTime::day() const {
    return Date().day;
}

int DateTime::dayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((seconds_ / kSecondsPerDay + 1) % 7);
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
    // Saturate instead of overflowing: both operands are far from the int64 limits once clamped.
    const std::int64_t delta = std::clamp<std::int64_t>(seconds, -kMaxSeconds - 1, kMaxSeconds + 1);
    return FromTotalSeconds(seconds_ + delta);
}

DateTime DateTime::AddHours(double hours) const {
    if (!std::isfinite(hours)) {
        Log::Error("DateTime.AddHours: the amount must be a finite number");
        return *this;
    }
    // The clamp comes before llround, whose result is unspecified for a value that does not fit.
    // It also catches a product that overflowed to infinity.
    const double seconds = std::clamp(hours * 3600.0, -static_cast<double>(kMaxSeconds) - 1.0,
                                      static_cast<double>(kMaxSeconds) + 1.0);
    return AddSeconds(std::llround(seconds));
}

DateTime DateTime::AddDays(double days) const {
    if (!std::isfinite(days)) {
        Log::Error("DateTime.AddDays: the amount must be a finite number");
        return *this;
    }
    return AddHours(days * 24.0);
}

std::string DateTime::ToString() const {
    const Civil c = Date();
    char text[32];
    // The padding writes year 5 as "0005", and ReadInvariant insists on four year digits, so the
    // output parses back.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", c.month, c.day, c.year, hour(),
                  minute(), second());
    return text;
}

std::optional<DateTime> DateTime::TryParse(std::string_view text) {
    text = ascii::TrimBlanks(text);
    Fields f{};
    // The two forms cannot both match, since one needs a slash after the first number and the
    // other a dash. Matching the shape is not enough: "02/30/2026 10:00:00" gets through here and
    // is refused by TryFromCivil.
    if (!ReadInvariant(text, f) && !ReadIso(text, f)) return std::nullopt;
    return TryFromCivil(f.year, f.month, f.day, f.hour, f.minute, f.second);
}

DateTime DateTime::Parse(std::string_view text) {
    return TryParse(text).value_or(MinValue());
}

}  // namespace engine
