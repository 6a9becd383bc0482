/*
 * Takes the candidate name score apart for the 评分构成 block. CandidateFacts gathers the candidate
 * grids, the birth date and which given-name character supplies the chart's first missing element.
 * ExplainScore replays the scoring on those facts, recording the generation-character bonus, its
 * cap and the element rule with its change in ScoreParts. ScoreBreakdownBlockLines writes one line
 * per grid, date term and constant, then the rule and total. When the report's first-line score
 * from ReportScore differs, it adds red lines naming each difference it can find.
 */
#include "analysis/ScoreParts.h"

#include "analysis/BirthChart.h"
#include "analysis/ScoreTexts.h"
#include "facilities/MessageFormat.h"
#include "facilities/NameCharacters.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Texts.h"

#include <algorithm>
#include <cstdlib>

namespace velmora::analysis {

namespace {

namespace st = score_text;

// A score must be above 80, so 81 or more, to take the +5; a score of exactly 80 gets nothing.
constexpr int kFixedCharThreshold = 80;
constexpr int kFixedCharBonus = 5;
constexpr int kFullMarks = 100;
constexpr int kShortOfFullMarks = 99;

// Sets score to value and records the rule and the change.
void Apply(ScoreParts& parts, int& score, ElementRule rule, int value) {
    parts.elementRule = rule;
    // The change is signed against the score before it: 104 to 100 records −4, and 90 to 99
    // records +9.
    parts.elementChange = value - score;
    score = value;
}

GbkText Number(std::int64_t value) {
    return FromInteger(value);
}

// Tenths of a point as a number a parent reads: "30", "26.1".
GbkText Tenths(std::int64_t tenths) {
    // Integer division and remainder split the tenths: 261 gives 26 and 1, shown with a decimal
    // point, while 300 gives 30 and no fraction.
    GbkText text = FromInteger(tenths / 10);
    if (tenths % 10 != 0) {
        text = std::move(text) + st::kDecimalPoint + FromInteger(tenths % 10);
    }
    return text;
}

// "（加6分）" or "（减6分）"; nothing for no change.
GbkText ChangeText(int change) {
    if (change == 0) {
        return {};
    }
    // The sign only picks the wording; the number is always shown positive.
    return FillText(change > 0 ? st::kChangeUp : st::kChangeDown, {Number(std::abs(change))});
}

// "人格 7、地格 11、外格 9、总格 15".
GbkText GridNumbers(const FiveGrids& grids) {
    // Heaven is left out: only four grids are listed, the same four SameScoredGrids compares.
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
    // Two grid sets that differ only in heaven count as the same.
    return a.person == b.person && a.earth == b.earth && a.outer == b.outer && a.total == b.total;
}

// What a scored grid stands for.
GbkView GridMeaning(Grid grid) {
    // Heaven has no meaning text of its own and falls through to the total's, like any value that
    // passes the switch.
    switch (grid) {
    case Grid::Person:
        return st::kPersonMeaning;
    case Grid::Earth:
        return st::kEarthMeaning;
    case Grid::Outer:
        return st::kOuterMeaning;
    case Grid::Heaven:
    case Grid::Total:
        break;
    }
    return st::kTotalMeaning;
}

// A grid's weight as a share of its points: 三成 for 3, 二成 for 2.
GbkView Share(int weight) {
    // Any weight other than 3 reads as 二成.
    return weight == 3 ? st::kShareThree : st::kShareTwo;
}

// The line of one scored grid: what it stands for, its number and verdict, its points and what they add.
GbkText GridLine(const GridScorePart& grid) {
    // A grid with no points has no verdict either, so it gets the shorter line with its number
    // only.
    if (!grid.points) {
        return FillText(st::kGridLineNoVerdict, {GridName(grid.grid), GridMeaning(grid.grid), Number(grid.number)});
    }
    // Weight times points gives tenths of a point: weight 3 and 87 points make 261, shown as 26.1.
    // Widening to 64 bits before the multiply keeps the product from overflowing int.
    const std::int64_t tenths = static_cast<std::int64_t>(grid.weight) * *grid.points;
    return FillText(st::kGridLine, {GridName(grid.grid), GridMeaning(grid.grid), Number(grid.number), grid.verdict,
                                    Number(*grid.points), Share(grid.weight), Tenths(tenths)});
}

GbkText YearLine(const NameScoreTerms& terms, int birthYear) {
    const GbkText year = Number(birthYear);
    const GbkText base = Number(terms.decadeBase);
    // A positive year term names the span decadeBase+1 to decadeBase+10; for example, base 2020
    // gives 2021 to 2030. A negative term is shown by its absolute number of years.
    if (terms.yearTerm > 0) {
        const GbkText years = Number(terms.yearTerm);
        return FillText(st::kYearAfter,
                        {year, Number(terms.decadeBase + 1), Number(terms.decadeBase + 10), base, years, years});
    }
    if (terms.yearTerm == 0) {
        return FillText(st::kYearAtStart, {year, base});
    }
    const GbkText years = Number(-terms.yearTerm);
    return FillText(st::kYearBefore, {year, base, years, years});
}

GbkText MonthLine(const NameScoreTerms& terms, int birthMonth) {
    const GbkText month = Number(birthMonth);
    // The month term is shown unsigned. The wording comes from the month compared with kPivotMonth
    // and, after it, from lateInYear.
    const GbkText points = Number(terms.monthTerm < 0 ? -terms.monthTerm : terms.monthTerm);
    if (birthMonth == kPivotMonth) {
        return GbkText{st::kMonthJune};
    }
    if (birthMonth < kPivotMonth) {
        return FillText(st::kMonthBefore, {month, points, points});
    }
    return FillText(terms.lateInYear ? st::kMonthAfterLate : st::kMonthAfterEarly, {month, points, points});
}

GbkText DayLine(const NameScoreTerms& terms, int birthDay) {
    const GbkText day = Number(birthDay);
    const GbkText points = Number(terms.dayTerm < 0 ? -terms.dayTerm : terms.dayTerm);
    if (birthDay == kPivotDay) {
        return GbkText{st::kDayFifteenth};
    }
    if (birthDay < kPivotDay) {
        const GbkText days = Number(kPivotDay - birthDay);
        // A zero day term uses the short wording, which gives only the day distance from kPivotDay
        // and no points.
        return terms.dayTerm == 0 ? FillText(st::kDayBeforeShort, {day, days})
                                  : FillText(st::kDayBefore, {day, days, points});
    }
    const GbkText days = Number(birthDay - kPivotDay);
    if (terms.dayTerm == 0) {
        return FillText(st::kDayAfterShort, {day, days});
    }
    return FillText(terms.lateInYear ? st::kDayAfterLate : st::kDayAfterEarly, {day, days, points});
}

// The lines that take the name score apart, each term in words with its points after them.
void AppendNameScoreLines(std::vector<StyledLine>& lines, const NameScoreTerms& terms, int birthYear, int birthMonth,
                          int birthDay) {
    const auto blue = [&](GbkText line) { lines.push_back({std::move(line), kReportBlue}); };
    // Missing points count as zero in the weighted sum, matching the no-verdict lines.
    std::int64_t weightedTenths = 0;
    for (const GridScorePart& grid : terms.grids) {
        weightedTenths += static_cast<std::int64_t>(grid.weight) * grid.points.value_or(0);
        blue(GridLine(grid));
    }
    // The weighted total in tenths is shown only when it has a fraction; a whole sum such as 300
    // tenths gives the plain form with gridBase alone.
    blue(weightedTenths % 10 == 0
             ? FillText(st::kGridBaseLine, {Number(terms.gridBase)})
             : FillText(st::kGridBaseLineFraction, {Tenths(weightedTenths), Number(terms.gridBase)}));
    blue(YearLine(terms, birthYear));
    blue(MonthLine(terms, birthMonth));
    blue(DayLine(terms, birthDay));
    blue(FillText(st::kConstantLine, {Number(terms.constant)}));
    blue(FillText(st::kNameScoreLine, {Number(terms.total)}));
}

// The line of the element rule, without its line break; empty when the rule did nothing.
GbkText ElementRuleText(const ScoreParts& parts, GbkView firstMissing, GbkView firstGiven, GbkView last) {
    GbkText text;
    // Only None returns early, so every other rule gets ChangeText appended. A FirstSupplies on a
    // score already at 99 records a change of 0, and ChangeText then adds nothing.
    switch (parts.elementRule) {
    case ElementRule::None:
        return text;
    case ElementRule::LastSupplies:
        text = FillText(st::kLastSupplies, {firstMissing, last, firstMissing});
        break;
    case ElementRule::FirstSupplies:
        text = FillText(st::kFirstSupplies, {firstMissing, firstGiven, firstMissing});
        break;
    case ElementRule::CappedAt99:
        text = FillText(st::kNotSupplied, {firstMissing, firstMissing});
        break;
    case ElementRule::CappedAt100:
        text = GbkText{st::kCappedAt100};
        break;
    case ElementRule::FullMarksTo99:
        text = GbkText{st::kFullMarksTo99};
        break;
    }
    return std::move(text) + ChangeText(parts.elementChange);
}

// The given-name length whose element rule a score follows: 1, or 2 for two and three characters.
int RuleLength(std::size_t partCount) {
    // Any count other than 1, including 0 and 3, maps to 2, so a three-part name is compared
    // against a two-character run.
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
    // Total and any value outside the switch share the final return.
    return st::kTotalGrid;
}

ScoreParts ExplainScore(const knowledge::KnowledgeTables& tables, const CandidateScoreFacts& facts) {
    ScoreParts parts;
    parts.terms = ExplainNameScore(tables, facts.grids, facts.birthYear, facts.birthMonth, facts.birthDay);
    parts.nameScore = parts.terms.total;
    int score = parts.nameScore;
    // The bonus applies to the name score before any element rule. A 98 becomes 103 and is capped
    // straight back, recording fixedCharCap −3, so with the option on the element rules below
    // never see more than 100.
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

    // With no missing element, only scores over 100 are capped. A score of exactly 100 drops to 99
    // only with exactly two parts, so one- and three-part names keep 100.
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
    // The supply flags are computed only when an element is missing; otherwise they keep their
    // defaults and ExplainScore does not read them.
    if (facts.somethingMissing) {
        // The last character is the last two bytes of the full name, the first given character the first two
        // bytes of the first part.
        const GbkView firstGiven = parts.empty() ? GbkView{} : parts.front().view().substr(0, 2);
        facts.firstSupplies = SuppliesMissingElement(tables, firstGiven, firstMissing);
        // A last part of at least two bytes gives its own last two bytes. Otherwise (no parts, or
        // a one-byte last part) the surname and parts are joined and the whole name's last two
        // bytes are used, or the whole name when it is shorter.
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
    // A name with a broken character gets only the heading and the refusal line.
    if (std::optional<StyledLine> refused = NotAnalysedLine(surname, givenName)) {
        lines.push_back(std::move(*refused));
        return lines;
    }
    const BirthChart chart = ComputeBirthChart(tables, moment);
    const GbkView firstMissing = FirstMissingElement(chart);
    // The result of from is dereferenced directly, so the given name is expected to split into
    // characters once the check above has passed.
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
        lines.push_back({FillText(st::kBonusCapLine, {Number(-parts.fixedCharCap)}), kReportBlue});
    }
    // Here firstGiven is the whole first part, not its first two bytes as in CandidateFacts. With
    // no parts, the last character falls back to the surname's last two bytes.
    const GbkView firstGiven = given.empty() ? GbkView{} : given.front().view();
    const GbkView last =
        given.empty() ? surname.substr(surname.size() >= 2 ? surname.size() - 2 : 0) : given.back().view();
    if (GbkText rule = ElementRuleText(parts, firstMissing, firstGiven, last); !rule.empty()) {
        lines.push_back({std::move(rule) + end, kReportBlue});
    }
    lines.push_back({FillText(st::kTotalLine, {Number(parts.total)}), kReportRed});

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
    // A listed score explains the gap on its own, and the other reasons are not checked.
    if (traces.fixedCharUsed && listedScore) {
        why(GbkText{st::kWhyListed});
        return lines;
    }
    // Each check below adds a red line when it applies. If none did, the count is unchanged and
    // the generic reason is added, so a difference is never left without a line.
    const std::size_t reasonsBefore = lines.size();
    if (!SameScoredGrids(reportGrids, facts.grids)) {
        why(st::kWhyGridsReport + GridNumbers(reportGrids) + st::kWhyGridsCandidate + GridNumbers(facts.grids) + end);
    }
    if (parts.fixedCharBonus != 0 || parts.fixedCharCap != 0) {
        why(GbkText{st::kWhyBonus});
    }
    // ReportScore follows the latest run's length rather than this name's part count, so a missing
    // or different run length explains a gap.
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
