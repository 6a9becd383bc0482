#include "analysis/ScoreSummary.h"

#include "analysis/SummaryTexts.h"

#include <cstdlib>

namespace velmora::analysis {

namespace {

namespace sm = summary_text;

// "+6" or "-6".
GbkText Signed(std::int64_t value) {
    return (value < 0 ? sm::kMinusSign : sm::kPlusSign) + FromInteger(value < 0 ? -value : value);
}

} // namespace

GbkText ScorePartsSummary(const ScoreParts& parts, GbkView firstMissing) {
    const NameScoreTerms& terms = parts.terms;
    GbkText line;
    for (const GridScorePart& grid : terms.grids) {
        if (!line.empty()) {
            line += sm::kBlank;
        }
        // The grid's first character is enough to tell it: 人 地 外 总.
        line = std::move(line) + GridName(grid.grid).substr(0, 2) +
               (grid.verdict.empty() ? FromInteger(grid.number) : GbkText{grid.verdict});
    }
    line = std::move(line) + sm::kPartSeparator + sm::kGridsLead + FromInteger(terms.gridBase) + sm::kBlank +
           sm::kYear + Signed(terms.yearTerm) + sm::kBlank + sm::kMonth + Signed(terms.monthTerm) + sm::kBlank +
           sm::kDay + Signed(terms.dayTerm) + sm::kBlank + sm::kConstant + Signed(terms.constant);
    if (parts.fixedCharBonus != 0) {
        line = std::move(line) + sm::kPartSeparator + sm::kBonus + Signed(parts.fixedCharBonus);
    }
    if (parts.fixedCharCap != 0) {
        line = std::move(line) + sm::kPartSeparator + sm::kBonusCap + Signed(parts.fixedCharCap);
    }
    const GbkText missing = TrimBlanks(firstMissing);
    const GbkText total = FromInteger(parts.total);
    switch (parts.elementRule) {
    case ElementRule::None:
        break;
    case ElementRule::LastSupplies:
        line = std::move(line) + sm::kPartSeparator + sm::kLastSupplies + missing + sm::kSetTo + total;
        break;
    case ElementRule::FirstSupplies:
        line = std::move(line) + sm::kPartSeparator + sm::kFirstSupplies + missing + sm::kSetTo + total;
        break;
    case ElementRule::CappedAt99:
        line = std::move(line) + sm::kPartSeparator + sm::kNotSupplied + missing + sm::kPartSeparator + sm::kCappedAt +
               total;
        break;
    case ElementRule::CappedAt100:
        line = std::move(line) + sm::kPartSeparator + sm::kCappedAt100;
        break;
    case ElementRule::FullMarksTo99:
        line = std::move(line) + sm::kPartSeparator + sm::kFullMarksTo99;
        break;
    }
    return line;
}

} // namespace velmora::analysis
