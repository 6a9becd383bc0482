#include "facilities/BirthMoment.h"

#include "facilities/Gregorian.h"

namespace velmora {

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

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
