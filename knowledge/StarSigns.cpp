#include "knowledge/StarSigns.h"

#include <algorithm>

namespace velmora::knowledge {

namespace {

constexpr std::size_t kSignCount = 12;
constexpr int kMonthsPerYear = 12;
constexpr int kLongestMonth = 31;

bool IsMonth(int month) {
    return month >= 1 && month <= kMonthsPerYear;
}

bool IsDay(int day) {
    return day >= 1 && day <= kLongestMonth;
}

} // namespace

StarSignTable::StarSignTable(const EmbeddedTable& table) {
    if (table.rowCount() != kSignCount) {
        throw BrokenTableError(table.where(0) + ": expected 12 signs");
    }
    m_signs.reserve(kSignCount);
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        const auto number = [&](std::size_t column) { return ToInteger(GbkView{table.cell(row, column)}); };
        const StarSign sign{.name = GbkView{table.cell(row, 0)},
                            .firstMonth = number(1),
                            .firstDay = number(2),
                            .secondMonth = number(3),
                            .lastDay = number(4),
                            .description = GbkView{table.cell(row, 5)}};
        if (sign.name.empty() || sign.description.empty()) {
            throw BrokenTableError(table, row, "a sign needs a name and a description");
        }
        if (!IsMonth(sign.firstMonth) || !IsMonth(sign.secondMonth) || !IsDay(sign.firstDay) || !IsDay(sign.lastDay)) {
            throw BrokenTableError(table, row, "months must lie in 1 to 12 and days in 1 to 31");
        }
        m_signs.push_back(sign);
    }
}

const StarSign* StarSignTable::find(int month, int day) const noexcept {
    const auto match = std::ranges::find_if(m_signs, [&](const StarSign& sign) { return sign.covers(month, day); });
    return match == m_signs.end() ? nullptr : &*match;
}

} // namespace velmora::knowledge
