#include "analysis/ScoreParts.h"

#include "analysis/BirthChart.h"
#include "analysis/ScoreTexts.h"
#include "facilities/NameCharacters.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Texts.h"

#include <algorithm>
#include <cstdlib>

namespace velmora::analysis {

namespace {

namespace st = score_text;

constexpr int kFixedCharThreshold = 80;
constexpr int kFixedCharBonus = 5;
constexpr int kFullMarks = 100;
constexpr int kShortOfFullMarks = 99;

// Sets score to value and records the rule and the change.
void Apply(ScoreParts& parts, int& score, ElementRule rule, int value) {
    parts.elementRule = rule;
    parts.elementChange = value - score;
    score = value;
}

// " + 9" or " - 9".
GbkText SignedTerm(std::int64_t value) {
    return (value < 0 ? st::kMinus : st::kPlus) + FromInteger(value < 0 ? -value : value);
}

// "+6" or "-6".
GbkText SignedChange(int value) {
    return (value < 0 ? st::kMinusSign : st::kPlusSign) + FromInteger(std::abs(value));
}

// "a - b = c", with b written as a subtraction whatever its sign.
GbkText Difference(std::int64_t a, std::int64_t b, std::int64_t difference) {
    return FromInteger(a) + SignedTerm(-b) + st::kEquals + FromInteger(difference);
}

// "人格 7、地格 11、外格 9、总格 15".
GbkText GridNumbers(const FiveGrids& grids) {
    const std::pair<Grid, int> shown[] = {{Grid::Person, grids.person},
                                          {Grid::Earth, grids.earth},
                                          {Grid::Outer, grids.outer},
                                          {Grid::Total, grids.total}};
    GbkText text;
    for (const auto& [grid, number] : shown) {
        if (!text.empty()) {
            text += st::kListSeparator;
        }
        text = std::move(text) + GridName(grid) + st::kBlank + FromInteger(number);
    }
    return text;
}

bool SameScoredGrids(const FiveGrids& a, const FiveGrids& b) {
    return a.person == b.person && a.earth == b.earth && a.outer == b.outer && a.total == b.total;
}

// The lines that take the name score apart.
void AppendNameScoreLines(std::vector<StyledLine>& lines, const NameScoreTerms& terms, int birthYear, int birthMonth,
                          int birthDay) {
    const GbkView end = text::kLineBreak;
    const auto blue = [&](GbkText line) { lines.push_back({std::move(line) + end, kReportBlue}); };
    std::int64_t weighted = 0;
    for (const GridScorePart& grid : terms.grids) {
        const int points = grid.points.value_or(0);
        weighted += static_cast<std::int64_t>(grid.weight) * points;
        blue(GridName(grid.grid) + st::kBlank + FromInteger(grid.number) + st::kVerdictOpen +
             (grid.verdict.empty() ? st::kNoVerdict : grid.verdict) + st::kVerdictClose + FromInteger(points) +
             st::kPointsWeight + FromInteger(grid.weight));
    }
    blue(st::kGridBaseLabel + FromInteger(weighted) + st::kGridBaseDivide + FromInteger(terms.gridBase));
    blue(st::kYearLabel + Difference(birthYear, terms.decadeBase, terms.yearTerm));
    blue(st::kMonthLabel + (terms.lateInYear ? Difference(birthMonth, kPivotMonth, terms.monthTerm)
                                             : Difference(kPivotMonth, birthMonth, terms.monthTerm)));
    blue(st::kDayLabel + st::kOpenParen +
         (terms.lateInYear ? FromInteger(birthDay) + SignedTerm(-kPivotDay)
                           : FromInteger(kPivotDay) + SignedTerm(-std::int64_t{birthDay})) +
         st::kCloseParen + st::kDayDivide + FromInteger(terms.dayTerm));
    blue(st::kConstantLabel + FromInteger(terms.constant));
    blue(st::kNameScoreLabel + FromInteger(terms.gridBase) + SignedTerm(terms.yearTerm) + SignedTerm(terms.monthTerm) +
         SignedTerm(terms.dayTerm) + SignedTerm(terms.constant) + st::kEquals + FromInteger(terms.total));
}

// The line of the element rule, without its line break; empty when the rule did nothing.
GbkText ElementRuleText(const ScoreParts& parts, GbkView firstMissing, GbkView firstGiven, GbkView last) {
    GbkText text;
    const GbkText lacks = st::kElementLabel + st::kChartLacks + firstMissing;
    switch (parts.elementRule) {
    case ElementRule::None:
        return text;
    case ElementRule::LastSupplies:
        text = lacks + st::kLastCharacter + last + st::kBelongsTo + firstMissing + st::kLastSupplies;
        break;
    case ElementRule::FirstSupplies:
        text = lacks + st::kFirstCharacter + firstGiven + st::kBelongsTo + firstMissing + st::kFirstSupplies;
        break;
    case ElementRule::CappedAt99:
        text = lacks + st::kNotSupplied;
        break;
    case ElementRule::CappedAt100:
        text = GbkText{st::kCappedAt100};
        break;
    case ElementRule::FullMarksTo99:
        text = st::kElementLabel + st::kFullMarksTo99;
        break;
    }
    if (parts.elementChange != 0) {
        text = std::move(text) + st::kChangeOpen + SignedChange(parts.elementChange) + st::kChangeClose;
    }
    return text;
}

// The given-name length whose element rule a score follows: 1, or 2 for two and three characters.
int RuleLength(std::size_t partCount) {
    return partCount == 1 ? 1 : 2;
}

} // namespace

GbkView GridName(Grid grid) noexcept {
    switch (grid) {
    case Grid::Heaven:
        return st::kHeavenGrid;
    case Grid::Person:
        return st::kPersonGrid;
    case Grid::Earth:
        return st::kEarthGrid;
    case Grid::Outer:
        return st::kOuterGrid;
    case Grid::Total:
        break;
    }
    return st::kTotalGrid;
}

ScoreParts ExplainScore(const knowledge::KnowledgeTables& tables, const CandidateScoreFacts& facts) {
    ScoreParts parts;
    parts.terms = ExplainNameScore(tables, facts.grids, facts.birthYear, facts.birthMonth, facts.birthDay);
    parts.nameScore = parts.terms.total;
    int score = parts.nameScore;
    if (facts.fixedCharOption) {
        if (score > kFixedCharThreshold) {
            parts.fixedCharBonus = kFixedCharBonus;
            score += kFixedCharBonus;
        }
        if (score > kFullMarks) {
            parts.fixedCharCap = kFullMarks - score;
            score = kFullMarks;
        }
    }

    if (!facts.somethingMissing) {
        if (score > kFullMarks) {
            Apply(parts, score, ElementRule::CappedAt100, kFullMarks);
        } else if (score == kFullMarks && facts.partCount == 2) {
            Apply(parts, score, ElementRule::FullMarksTo99, kShortOfFullMarks);
        }
    } else if (facts.partCount == 1) {
        if (facts.lastSupplies) {
            Apply(parts, score, ElementRule::LastSupplies, kFullMarks);
        } else if (score > kFullMarks) {
            // A one-character name keeps its score when it does not supply the element, but never above 100.
            Apply(parts, score, ElementRule::CappedAt100, kFullMarks);
        }
    } else if (facts.lastSupplies) {
        Apply(parts, score, ElementRule::LastSupplies, kFullMarks);
    } else if (facts.firstSupplies) {
        Apply(parts, score, ElementRule::FirstSupplies, kShortOfFullMarks);
    } else if (score > kShortOfFullMarks) {
        Apply(parts, score, ElementRule::CappedAt99, kShortOfFullMarks);
    }
    parts.total = score;
    return parts;
}

CandidateScoreFacts CandidateFacts(const knowledge::KnowledgeTables& tables, GbkView surname,
                                   std::span<const GbkText> parts, GbkView firstMissing, bool fixedCharOption,
                                   int birthYear, int birthMonth, int birthDay) {
    CandidateScoreFacts facts;
    facts.grids = ComputeCandidateGrids(tables, surname, parts);
    facts.partCount = parts.size();
    facts.somethingMissing = !firstMissing.empty();
    facts.fixedCharOption = fixedCharOption;
    facts.birthYear = birthYear;
    facts.birthMonth = birthMonth;
    facts.birthDay = birthDay;
    if (facts.somethingMissing) {
        // The last character is the last two bytes of the full name, the first given character the first two
        // bytes of the first part.
        const GbkView firstGiven = parts.empty() ? GbkView{} : parts.front().view().substr(0, 2);
        facts.firstSupplies = SuppliesMissingElement(tables, firstGiven, firstMissing);
        if (!parts.empty() && parts.back().size() >= 2) {
            const GbkView lastPart = parts.back();
            facts.lastSupplies = SuppliesMissingElement(tables, lastPart.substr(lastPart.size() - 2), firstMissing);
        } else {
            GbkText fullName{surname};
            for (const GbkText& part : parts) {
                fullName += part;
            }
            const GbkView name = fullName;
            facts.lastSupplies =
                SuppliesMissingElement(tables, name.substr(name.size() >= 2 ? name.size() - 2 : 0), firstMissing);
        }
    }
    return facts;
}

ScoreParts ExplainCandidateScore(const knowledge::KnowledgeTables& tables, GbkView surname,
                                 std::span<const GbkText> parts, GbkView firstMissing, bool fixedCharOption,
                                 int birthYear, int birthMonth, int birthDay) {
    return ExplainScore(
        tables, CandidateFacts(tables, surname, parts, firstMissing, fixedCharOption, birthYear, birthMonth, birthDay));
}

std::vector<StyledLine> ScoreBreakdownBlockLines(const knowledge::KnowledgeTables& tables, GbkView surname,
                                                 GbkView givenName, const BirthMoment& moment, const RunTraces& traces,
                                                 const std::optional<GbkText>& listedScore, bool fixedCharOption) {
    const GbkView end = text::kLineBreak;
    std::vector<StyledLine> lines;
    lines.push_back({GbkText{st::kBreakdownHeading}, kReportMagenta});
    if (std::optional<StyledLine> refused = NotAnalysedLine(surname, givenName)) {
        lines.push_back(std::move(*refused));
        return lines;
    }
    const BirthChart chart = ComputeBirthChart(tables, moment);
    const GbkView firstMissing = FirstMissingElement(chart);
    const std::vector<GbkText> given = NameCharacters::from(givenName)->parts();
    const CandidateScoreFacts facts = CandidateFacts(tables, surname, given, firstMissing, fixedCharOption,
                                                     moment.year(), moment.month(), moment.day());
    const ScoreParts parts = ExplainScore(tables, facts);

    lines.push_back({GbkText{st::kBreakdownIntro}, kReportBlue});
    AppendNameScoreLines(lines, parts.terms, moment.year(), moment.month(), moment.day());
    if (parts.fixedCharBonus != 0) {
        lines.push_back({GbkText{st::kBonusLine}, kReportBlue});
    }
    if (parts.fixedCharCap != 0) {
        lines.push_back({st::kBonusCapLabel + SignedChange(parts.fixedCharCap) + end, kReportBlue});
    }
    const GbkView firstGiven = given.empty() ? GbkView{} : given.front().view();
    const GbkView last =
        given.empty() ? surname.substr(surname.size() >= 2 ? surname.size() - 2 : 0) : given.back().view();
    if (GbkText rule = ElementRuleText(parts, firstMissing, firstGiven, last); !rule.empty()) {
        lines.push_back({std::move(rule) + end, kReportBlue});
    }
    lines.push_back({st::kTotalLabel + FromInteger(parts.total) + end, kReportRed});

    // The report's first line, and why it may show another number.
    const FiveGrids reportGrids = ComputeFiveGrids(tables, surname, givenName);
    const int rawReport = NameScore(tables, reportGrids, moment.year(), moment.month(), moment.day());
    const GbkText shown = ReportScore(tables, rawReport, givenName, firstMissing, traces, listedScore);
    if (shown == FromInteger(parts.total)) {
        return lines;
    }
    lines.push_back(
        {st::kCompareLead + shown + st::kCompareMiddle + FromInteger(parts.total) + st::kCompareEnd, kReportRed});
    const auto why = [&](GbkText line) { lines.push_back({std::move(line), kReportRed}); };
    if (traces.fixedCharUsed && listedScore) {
        why(GbkText{st::kWhyListed});
        return lines;
    }
    const std::size_t reasonsBefore = lines.size();
    if (!SameScoredGrids(reportGrids, facts.grids)) {
        why(st::kWhyGridsReport + GridNumbers(reportGrids) + st::kWhyGridsCandidate + GridNumbers(facts.grids) + end);
    }
    if (parts.fixedCharBonus != 0 || parts.fixedCharCap != 0) {
        why(GbkText{st::kWhyBonus});
    }
    if (facts.somethingMissing) {
        if (traces.lastRunLength == 0) {
            why(GbkText{st::kWhyNoRun});
        } else if (traces.lastRunLength != RuleLength(facts.partCount)) {
            why(st::kWhyRunLengthLead + FromInteger(traces.lastRunLength) + st::kWhyRunLengthMiddle +
                FromInteger(static_cast<long long>(facts.partCount)) + st::kWhyRunLengthEnd);
        } else if (facts.partCount == 1 && !facts.lastSupplies &&
                   parts.nameScore + parts.fixedCharBonus + parts.fixedCharCap > kShortOfFullMarks) {
            why(GbkText{st::kWhyOneCharacterCap});
        }
    } else if (parts.elementRule == ElementRule::FullMarksTo99) {
        why(GbkText{st::kWhyFullMarks});
    }
    if (lines.size() == reasonsBefore) {
        why(GbkText{st::kWhyOther});
    }
    return lines;
}

} // namespace velmora::analysis
