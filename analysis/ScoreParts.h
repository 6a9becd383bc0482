// The score a generated name earns, taken apart: the grids and birth-date terms of its name score, the
// generation-character bonus and the element rule. The generator's score is computed here, so that what is shown
// and what is ranked are one and the same sum.
#pragma once

#include "analysis/FiveGrids.h"
#include "analysis/Report.h"
#include "facilities/BirthMoment.h"
#include "facilities/GbkText.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::analysis {

// What the element rule did to the score after the name score and the generation-character bonus.
enum class ElementRule : std::uint8_t {
    None,          // nothing: the score stands as it was
    LastSupplies,  // the chart lacks an element and the name's last character has it: 100
    FirstSupplies, // only the first given character has it (two or three characters): 99
    CappedAt99,    // the chart lacks an element no character of the name supplies, and the score was above 99
    CappedAt100,   // a score above 100 is shown as 100
    FullMarksTo99, // the chart lacks nothing and a two-character name scored exactly 100: shown as 99
};

// Everything the generator's score of a name reads: its grids, how many given-name characters it has, whether the
// first given and the last character supply the chart's first missing element, and the settings of the run.
struct CandidateScoreFacts {
    FiveGrids grids;               // as ComputeCandidateGrids gives them
    std::size_t partCount = 2;     // characters of the given name
    bool somethingMissing = false; // the chart lacks an element
    bool firstSupplies = false;    // the first given character has the first missing element
    bool lastSupplies = false;     // the last character of the full name has it
    bool fixedCharOption = false;  // the generation-character option is on
    int birthYear = 0;
    int birthMonth = 0;
    int birthDay = 0;
};

// The parts of a generated name's score. nameScore is terms.total, and
// nameScore + fixedCharBonus + fixedCharCap + elementChange == total.
struct ScoreParts {
    NameScoreTerms terms;
    int nameScore = 0;
    int fixedCharBonus = 0; // +5 above 80 with the generation-character option on
    int fixedCharCap = 0;   // with the option on the score is at most 100: 0 or the (negative) cut
    ElementRule elementRule = ElementRule::None;
    int elementChange = 0; // what the element rule added (negative for a cut)
    int total = 0;         // the score as a run lists it
};

// The grid's name: 天格, 人格, 地格, 外格 or 总格.
GbkView GridName(Grid grid) noexcept;

// The score and its parts from the facts of a name.
ScoreParts ExplainScore(const knowledge::KnowledgeTables& tables, const CandidateScoreFacts& facts);

// The facts of a candidate: surname, the given name's parts (each a character), the first missing element (empty
// when none; blanks at its ends are ignored) and the run's settings.
CandidateScoreFacts CandidateFacts(const knowledge::KnowledgeTables& tables, GbkView surname,
                                   std::span<const GbkText> parts, GbkView firstMissing, bool fixedCharOption,
                                   int birthYear, int birthMonth, int birthDay);

// ExplainScore of CandidateFacts.
ScoreParts ExplainCandidateScore(const knowledge::KnowledgeTables& tables, GbkView surname,
                                 std::span<const GbkText> parts, GbkView firstMissing, bool fixedCharOption,
                                 int birthYear, int birthMonth, int birthDay);

// The 评分构成 block of the evaluation of surname + givenName for moment: the heading in the report's heading
// style, a line saying that it explains the score a generated name earns for the name and birth moment shown,
// then one sentence per term, its points after the words and no sums written out: each scored grid with what it
// stands for, its verdict, its points, its share and what it adds; the four grids together; the birth-year, month
// and day terms, each saying what it counts from and whether it adds or takes away; the 3 every name gets; the name
// score; the generation-character bonus (fixedCharOption: scored as a run with that option on, as for a name listed
// by such a run) and its cut at 100; what the element rule did and by how much; and the total. Where the report's first
// line (ReportScore with traces and listedScore) shows another score, the block names both and says why they differ. A
// given name of more than three characters has no scored grid, as for the generator.
std::vector<StyledLine> ScoreBreakdownBlockLines(const knowledge::KnowledgeTables& tables, GbkView surname,
                                                 GbkView givenName, const BirthMoment& moment, const RunTraces& traces,
                                                 const std::optional<GbkText>& listedScore,
                                                 bool fixedCharOption = false);

} // namespace velmora::analysis
