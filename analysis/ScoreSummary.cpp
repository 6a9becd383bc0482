/*
 * Builds the one-line score summary for a table cell from a ScoreParts. Each scored grid comes
 * first with its verdict, or its number when it has no verdict. Then come the grid points, the
 * birth terms folded into one signed number, the constant, and the generation-character bonus and
 * cut when nonzero. Last comes the element rule's wording. Every fixed piece of text comes from
 * summary_text, and the grid names come from GridName.
 */
#include "analysis/ScoreSummary.h"

#include "analysis/SummaryTexts.h"

#include <cstdlib>

namespace velmora::analysis {

namespace {

namespace sm = summary_text;

// "+6" or "-6".
GbkText Signed(std::int64_t value) {
    // The sign is written first and then the magnitude, so -6 gives the minus sign followed by 6.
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
        // A grid whose verdict is empty shows its number in the verdict's place.
        line = std::move(line) + GridName(grid.grid) +
               (grid.verdict.empty() ? FromInteger(grid.number) : GbkText{grid.verdict});
    }
    // The birth year, month and day count as one: the report's 评分构成 block takes them apart.
    const std::int64_t birth = terms.yearTerm + terms.monthTerm + terms.dayTerm;
    // The grid base is written unsigned because it opens the sum; every term after it carries its
    // own sign.
    line = std::move(line) + sm::kPartSeparator + sm::kGridsLead + FromInteger(terms.gridBase) + sm::kBlank +
           sm::kBirth + Signed(birth) + sm::kBlank + sm::kConstant + Signed(terms.constant);
    // The bonus and its cut appear only when nonzero, so a run with the option off shows neither.
    if (parts.fixedCharBonus != 0) {
        line = std::move(line) + sm::kBlank + sm::kBonus + Signed(parts.fixedCharBonus);
    }
    if (parts.fixedCharCap != 0) {
        line = std::move(line) + sm::kBlank + sm::kBonusCap + Signed(parts.fixedCharCap);
    }
    // The element is trimmed once here and shared by the three rules that name it; CappedAt100 and
    // FullMarksTo99 write fixed words instead.
    const GbkText missing = TrimBlanks(firstMissing);
    const GbkText total = FromInteger(parts.total);
    switch (parts.elementRule) {
    // With no rule applied, the line ends at the last term written above.
    case ElementRule::None:
        break;
    case ElementRule::LastSupplies:
        line = std::move(line) + sm::kPartSeparator + sm::kLastSupplies + missing + sm::kPartSeparator + sm::kSetTo +
               total;
        break;
    case ElementRule::FirstSupplies:
        line = std::move(line) + sm::kPartSeparator + sm::kFirstSupplies + missing + sm::kPartSeparator + sm::kSetTo +
               total;
        break;
    case ElementRule::CappedAt99:
        line =
            std::move(line) + sm::kPartSeparator + sm::kNotSupplied + missing + sm::kPartSeparator + sm::kSetTo + total;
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
