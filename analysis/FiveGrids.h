// Stroke-count numerology of a name: the five grids, the three talents, grid verdicts and scores, the name score.
#pragma once

#include "facilities/GbkText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::analysis {

// The five grid numbers of a name, sums of numerology stroke counts (a character the stroke table lacks counts −1).
struct FiveGrids {
    int heaven = 0; // 天格
    int person = 0; // 人格
    int earth = 0;  // 地格
    int outer = 0;  // 外格
    int total = 0;  // 总格

    friend bool operator==(const FiveGrids&, const FiveGrids&) = default;
};

// The grids of a name in an evaluation report. The surname is one character when it is two bytes long, else its
// first two bytes and bytes 3–4 are its two characters. A given name of two bytes is one character, one of six bytes
// is three; any other length counts as two characters, its first two bytes and its last two bytes. 外格 is 2 when
// surname and given name together are four bytes long.
FiveGrids ComputeFiveGrids(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView givenName);

// What the grids need of a surname: whether it is one character, s(first character), s(surname) and 天格.
struct SurnameStrokes {
    bool single = true;
    int first = 0;
    int sum = 0;
    int heaven = 0;
};

// The surname as ComputeFiveGrids and ComputeCandidateGrids read it.
SurnameStrokes SurnameStrokesOf(const knowledge::KnowledgeTables& tables, GbkView surname);

// ComputeCandidateGrids from the numerology counts of the given name's parts (one to three; otherwise only 天格).
FiveGrids CandidateGridsOfStrokes(const SurnameStrokes& surname, std::span<const int> partStrokes);

// The grids by which the generator scores a candidate: the given name as one, two or three parts of one character
// each. Unlike the report, a one-character given name has 外格 2 and 总格 without the 1 that 地格 adds. For any other
// number of parts only 天格 is computed and the other grids are 0.
FiveGrids ComputeCandidateGrids(const knowledge::KnowledgeTables& tables, GbkView surname,
                                std::span<const GbkText> parts);

// The numbers shown as 天才, 人才 and 地才; display values only.
struct ThreeTalentNumbers {
    int heaven = 0;
    int person = 0;
    int earth = 0;

    friend bool operator==(const ThreeTalentNumbers&, const ThreeTalentNumbers&) = default;
};

// 天格, 人格 and 地格, with 人格 less 10 when its decimal text is two characters long (10 to 99, or −9 to −1).
ThreeTalentNumbers ThreeTalents(const FiveGrids& grids);

// The verdict of a grid number from the 81-number table: 吉, 半吉 or 凶; empty outside 1 to 81.
GbkView GridVerdict(const knowledge::KnowledgeTables& tables, int number);

enum class Grid { Heaven, Person, Earth, Outer, Total };

// The score, 50 to 100, that a verdict earns in a grid; none for 天格 and for a verdict other than 吉, 半吉 and 凶.
std::optional<int> GridScore(Grid grid, GbkView verdict);

// One grid's share of the name score: its number, its verdict (empty outside 1 to 81), the points that verdict earns
// there (none for an empty verdict, counting 0) and the grid's weight.
struct GridScorePart {
    Grid grid = Grid::Person;
    int number = 0;
    GbkView verdict;
    std::optional<int> points;
    int weight = 0;
};

// The birth-date terms count from the 15th of June: a day after the 15th of a month after June gives month − 6 and
// (day − 15) / 3, any other day 6 − month and (15 − day) / 3.
inline constexpr int kPivotMonth = 6;
inline constexpr int kPivotDay = 15;
inline constexpr int kDaysPerPoint = 3;

// The terms that NameScore adds up. total is their sum, saturated to the int range (only reachable for absurd years).
struct NameScoreTerms {
    std::array<GridScorePart, 4> grids; // 人格, 地格, 外格, 总格
    std::int64_t gridBase = 0;          // integer part of the weighted points divided by 10
    std::int64_t decadeBase = 0;        // the decade base of the birth year (1970, 1980, …)
    std::int64_t yearTerm = 0;          // birth year − decade base
    bool lateInYear = false;            // a day after the 15th of a month after June
    std::int64_t monthTerm = 0;
    std::int64_t dayTerm = 0;
    std::int64_t constant = 0; // the 3 every name score carries
    int total = 0;
};

// NameScore with its terms.
NameScoreTerms ExplainNameScore(const knowledge::KnowledgeTables& tables, const FiveGrids& grids, int birthYear,
                                int birthMonth, int birthDay);

// The name score: the weighted scores of 人格, 地格, 外格 and 总格 (0 to 100, a grid without a score counting 0), plus
// the birth year's distance from its decade base (1970 for every year up to 1980, then 1980 for 1981 to 1990 and so
// on every ten years), plus the month and day terms (after the 15th of a month after June, month − 6 and
// (day − 15) / 3; otherwise 6 − month and (15 − day) / 3; thirds taken toward zero), plus 3. The date is taken as
// given, without a calendar check. Not capped: it can exceed 100 and is negative for years long before 1970; only a
// result beyond the int range saturates.
int NameScore(const knowledge::KnowledgeTables& tables, const FiveGrids& grids, int birthYear, int birthMonth,
              int birthDay);

} // namespace velmora::analysis
