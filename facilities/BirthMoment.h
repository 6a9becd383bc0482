// A birth moment: a Gregorian date and hour the calendar can answer for.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/Result.h"

#include <optional>
#include <string_view>

namespace velmora {

// A birth date and hour as a front end read them: numbers, not yet checked.
struct BirthFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    friend bool operator==(const BirthFields&, const BirthFields&) = default;
};

// The fields of four date boxes as typed: each box read as a number, a box that holds none counting 0.
BirthFields BirthFieldsFromBoxes(GbkView year, GbkView month, GbkView day, GbkView hour);

// The fields of a text written YYYY-MM-DD (hour 0) or, withHour, YYYY-MM-DDTHH; none for any other form.
std::optional<BirthFields> ParseBirthText(std::string_view text, bool withHour);

// A Gregorian date with an hour, minutes zero; only made from a real date in 1900–2100 and an hour in 0–23.
class BirthMoment {
public:
    // Fails with message::kInvalidBirthMoment (ErrorKind::BirthDate) for a year outside 1900–2100, a month outside
    // 1–12, a day the month does not have (2 月 30 日, 2 月 29 日 of a common year) or an hour outside 0–23.
    static Result<BirthMoment> make(int year, int month, int day, int hour);
    static Result<BirthMoment> make(const BirthFields& fields) {
        return make(fields.year, fields.month, fields.day, fields.hour);
    }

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
