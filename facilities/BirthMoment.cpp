#include "facilities/BirthMoment.h"

namespace velmora {

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

constexpr bool IsLeapYear(int year) noexcept {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int DaysInMonth(int year, int month) noexcept {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

} // namespace

Result<BirthMoment> BirthMoment::make(int year, int month, int day, int hour) {
    const bool valid = year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 &&
                       day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23;
    if (!valid) {
        return Error{kInvalidBirthMomentMessage};
    }
    return BirthMoment(year, month, day, hour);
}

} // namespace velmora
