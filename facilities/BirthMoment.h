// A birth moment: a Gregorian date and hour the calendar can answer for.
#pragma once

#include "facilities/Result.h"

namespace velmora {

// The message for a date the program cannot chart.
inline constexpr const char* kInvalidBirthMomentMessage = "请填写正确的出生日期（1900年至2100年）";

// A Gregorian date with an hour, minutes zero; only made from a real date in 1900–2100 and an hour in 0–23.
class BirthMoment {
public:
    // Fails with kInvalidBirthMomentMessage for a year outside 1900–2100, a month outside 1–12, a day the month
    // does not have (2 月 30 日, 2 月 29 日 of a common year) or an hour outside 0–23.
    static Result<BirthMoment> make(int year, int month, int day, int hour);

    int year() const noexcept { return m_year; }
    int month() const noexcept { return m_month; }
    int day() const noexcept { return m_day; }
    int hour() const noexcept { return m_hour; }

    friend bool operator==(const BirthMoment&, const BirthMoment&) = default;

private:
    BirthMoment(int year, int month, int day, int hour) : m_year(year), m_month(month), m_day(day), m_hour(hour) {}

    int m_year;
    int m_month;
    int m_day;
    int m_hour;
};

} // namespace velmora
