// The twelve Western star signs: the days each covers and the description the program shows for it.
#pragma once

#include "facilities/EmbeddedTable.h"
#include "facilities/GbkText.h"

#include <span>
#include <vector>

namespace velmora::knowledge {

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

// The signs of a `sign first_month first_day second_month last_day description` table, in matching order.
class StarSignTable {
public:
    // Throws BrokenTableError unless the table holds twelve signs with names, descriptions, months in 1 to 12 and
    // days in 1 to 31. The table's cells must outlive this object.
    explicit StarSignTable(const EmbeddedTable& table);

    std::span<const StarSign> signs() const noexcept { return m_signs; }

    // The first sign that covers the day; none for a month outside 1 to 12.
    const StarSign* find(int month, int day) const noexcept;

private:
    std::vector<StarSign> m_signs;
};

} // namespace velmora::knowledge
