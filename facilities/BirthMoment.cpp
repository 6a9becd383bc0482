#include "facilities/BirthMoment.h"

#include "facilities/Gregorian.h"
#include "facilities/MessageTexts.h"

namespace velmora {

namespace {

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;

} // namespace

BirthFields BirthFieldsFromBoxes(GbkView year, GbkView month, GbkView day, GbkView hour) {
    return {ToInteger(year), ToInteger(month), ToInteger(day), ToInteger(hour)};
}

namespace {

// Exactly `digits` decimal digits of text from pos.
std::optional<int> Digits(std::string_view text, std::size_t pos, std::size_t digits) {
    if (pos + digits > text.size()) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text.substr(pos, digits)) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

std::optional<BirthFields> ParseBirthText(std::string_view text, bool withHour) {
    const std::size_t expected = withHour ? 13 : 10;
    if (text.size() != expected || text[4] != '-' || text[7] != '-' || (withHour && text[10] != 'T')) {
        return std::nullopt;
    }
    const auto year = Digits(text, 0, 4);
    const auto month = Digits(text, 5, 2);
    const auto day = Digits(text, 8, 2);
    const auto hour = withHour ? Digits(text, 11, 2) : std::optional<int>(0);
    if (!year || !month || !day || !hour) {
        return std::nullopt;
    }
    return BirthFields{*year, *month, *day, *hour};
}

Result<BirthMoment> BirthMoment::make(int year, int month, int day, int hour) {
    const bool valid = year >= kFirstYear && year <= kLastYear && month >= 1 && month <= 12 && day >= 1 &&
                       day <= DaysInMonth(year, month) && hour >= 0 && hour <= 23;
    if (!valid) {
        return Error{std::string(message::kInvalidBirthMoment), ErrorKind::BirthDate};
    }
    return BirthMoment(year, month, day, hour);
}

} // namespace velmora
