// The Western star sign of a day of the year, with the description the program shows for it.
#pragma once

#include "facilities/GbkText.h"

#include <span>

namespace velmora::analysis {

// One sign: the days from firstDay of firstMonth on, and the days up to lastDay of secondMonth.
struct StarSign {
    GbkView name;
    int firstMonth = 0;
    int firstDay = 0;
    int secondMonth = 0;
    int lastDay = 0;
    GbkView description; // keyword, date span with planet and element, character; parted by empty CR LF lines

    // True for a day that the sign's days hold; the day is compared alone, so 2月30日 can match.
    bool covers(int month, int day) const noexcept {
        return (month == firstMonth && day >= firstDay) || (month == secondMonth && day <= lastDay);
    }
};

// The twelve signs in matching order, 白羊座 first; built once from the built-in table. Throws BrokenTableError
// when that table is broken.
std::span<const StarSign> StarSigns();

// month + "月" + day + "日", CR LF, the first sign that covers the day, CR LF, its description. Month and day
// as given, unchecked; when no sign covers them (a month outside 1 to 12) sign and description are empty.
GbkText StarSignText(int month, int day);

} // namespace velmora::analysis
