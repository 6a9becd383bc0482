#include "analysis/StarSign.h"

#include "analysis/ReportTexts.h"
#include "facilities/EmbeddedTable.h"
#include "knowledge/Texts.h"

#include <algorithm>
#include <vector>

namespace velmora::data {
extern const EmbeddedTable kStarSigns; // sign, first_month, first_day, second_month, last_day, description
}

namespace velmora::analysis {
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

std::vector<StarSign> ReadStarSigns() {
    const EmbeddedTable& table = data::kStarSigns;
    if (table.rowCount() != kSignCount) {
        throw BrokenTableError(table.where(0) + ": expected 12 signs");
    }
    std::vector<StarSign> signs;
    signs.reserve(kSignCount);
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
        signs.push_back(sign);
    }
    return signs;
}

} // namespace

std::span<const StarSign> StarSigns() {
    static const std::vector<StarSign> signs = ReadStarSigns();
    return signs;
}

GbkText StarSignText(int month, int day) {
    const std::span<const StarSign> signs = StarSigns();
    const auto match = std::ranges::find_if(signs, [&](const StarSign& sign) { return sign.covers(month, day); });
    const bool found = match != signs.end();
    return FromInteger(month) + report_text::kStarMonth + FromInteger(day) + report_text::kStarDay + text::kLineBreak +
           (found ? match->name : GbkView{}) + text::kLineBreak + (found ? match->description : GbkView{});
}

} // namespace velmora::analysis
