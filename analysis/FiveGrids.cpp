/*
 * Computes the five grid numbers of a name from table stroke counts in two ways. ComputeFiveGrids
 * slices raw GBK bytes for the report. ComputeCandidateGrids looks up the given name's parts and
 * passes their counts to CandidateGridsOfStrokes for the generator. Both read the surname through
 * SurnameStrokesOf and share ThreeCharacterGrids when the given name has three characters.
 * GridVerdict and GridScore turn a grid number into its verdict and points, and ExplainNameScore
 * weighs four grids' points with birth-date terms into the score that NameScore returns.
 */
#include "analysis/FiveGrids.h"

#include "knowledge/KnowledgeTables.h"
#include "knowledge/NumberTable.h"
#include "knowledge/Strokes.h"
#include "knowledge/Texts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace velmora::analysis {
namespace {

// Every character slice below takes exactly this many bytes, so a given name's character count is
// read from its byte length.
constexpr std::size_t kCharacterBytes = 2;
constexpr std::size_t kThreeCharacterBytes = 3 * kCharacterBytes;

// The first decade base and the step between bases.
constexpr std::int64_t kFirstDecadeBase = 1970;
constexpr std::int64_t kDecadeYears = 10;
constexpr std::int64_t kNameScoreBonus = 3;

// Example: a one-character surname of 7 strokes (天格 8) with given strokes 5, 6 and 4 gives 人格 12,
// 地格 15, 总格 22 and 外格 22 − 12 + 1 = 11. A two-character surname adds no 1 to 外格.
FiveGrids ThreeCharacterGrids(const SurnameStrokes& surname, int g1, int g2, int g3) {
    FiveGrids grids;
    grids.heaven = surname.heaven;
    grids.person = surname.first + g1;
    grids.earth = g1 + g2 + g3;
    grids.total = surname.sum + grids.earth;
    grids.outer = grids.total - grids.person + (surname.single ? 1 : 0);
    return grids;
}

// The scores that 吉, 半吉 and 凶 earn in one grid.
struct VerdictScores {
    int good;
    int mixed;
    int bad;
};

// 天格 has no score triple, so GridScore yields none for it whatever its verdict.
std::optional<VerdictScores> ScoresOf(Grid grid) {
    switch (grid) {
    case Grid::Person:
        return VerdictScores{100, 80, 60};
    case Grid::Earth:
        return VerdictScores{100, 85, 60};
    case Grid::Outer:
        return VerdictScores{100, 70, 50};
    case Grid::Total:
        return VerdictScores{100, 87, 65};
    case Grid::Heaven:
        break;
    }
    return std::nullopt;
}

} // namespace

// The given name's byte length picks the rule: six bytes go to ThreeCharacterGrids, two bytes take
// the one-character branch, and every other length, empty included, takes the two-character
// branch.
FiveGrids ComputeFiveGrids(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView givenName) {
    const SurnameStrokes name = SurnameStrokesOf(tables, surname);
    const auto strokesAt = [&](std::size_t position) {
        return knowledge::LookupStroke(tables, givenName.substr(position, kCharacterBytes));
    };
    if (givenName.size() == kThreeCharacterBytes) {
        return ThreeCharacterGrids(name, strokesAt(0), strokesAt(kCharacterBytes), strokesAt(2 * kCharacterBytes));
    }

    FiveGrids grids;
    grids.heaven = name.heaven;
    const int g1 = strokesAt(0);
    grids.person = name.first + g1;
    // One character: 地格 and 外格 both take the character's strokes plus 1, and 总格 keeps that 1.
    // Example: surname 7, given 9 gives 地格 10, 外格 10, 总格 17.
    if (givenName.size() == kCharacterBytes) {
        grids.earth = g1 + 1;
        grids.outer = g1 + 1;
        grids.total = name.sum + grids.earth;
    } else {
        // The second character is the last two-byte slice (offset 2 for four bytes, 6 for eight
        // bytes). When the name is shorter than three bytes the offset falls back to 0, so both
        // lookups read the same slice.
        const int g2 = strokesAt(givenName.size() > kCharacterBytes ? givenName.size() - kCharacterBytes : 0);
        grids.earth = g1 + g2;
        grids.outer = g2 + 1;
        grids.total = name.sum + g1 + g2;
    }
    // Runs after both branches and overrides 外格 whenever the two lengths add up to four bytes, for
    // example a one-character surname with a one-character given name.
    if (surname.size() + givenName.size() == 2 * kCharacterBytes) {
        grids.outer = 2;
    }
    return grids;
}

// Only a two-byte surname counts as one character and gets the extra 1 in 天格. Any other length
// reads bytes 0–1 and 2–3 as two characters, and 天格 is their plain sum.
SurnameStrokes SurnameStrokesOf(const knowledge::KnowledgeTables& tables, GbkView surname) {
    const int first = knowledge::LookupStroke(tables, surname.substr(0, kCharacterBytes));
    if (surname.size() == kCharacterBytes) {
        return {.single = true, .first = first, .sum = first, .heaven = first + 1};
    }
    const int second = knowledge::LookupStroke(tables, surname.substr(kCharacterBytes, kCharacterBytes));
    return {.single = false, .first = first, .sum = first + second, .heaven = first + second};
}

// Example with surname 7: parts {9} give 人格 16, 地格 10, 外格 2, 总格 16; parts {9, 5} give 人格 16, 地格
// 14, 外格 6, 总格 21.
FiveGrids CandidateGridsOfStrokes(const SurnameStrokes& name, std::span<const int> p) {
    FiveGrids grids;
    grids.heaven = name.heaven;
    switch (p.size()) {
    case 1:
        grids.person = name.first + p[0];
        grids.earth = p[0] + 1;
        grids.outer = 2;
        grids.total = name.sum + p[0];
        break;
    case 2:
        grids.person = name.first + p[0];
        grids.earth = p[0] + p[1];
        grids.outer = p[1] + 1;
        grids.total = name.sum + p[0] + p[1];
        break;
    case 3:
        grids = ThreeCharacterGrids(name, p[0], p[1], p[2]);
        break;
    default:
        break;
    }
    return grids;
}

FiveGrids ComputeCandidateGrids(const knowledge::KnowledgeTables& tables, GbkView surname,
                                std::span<const GbkText> parts) {
    std::array<int, 3> strokes{};
    const std::size_t count = std::min(parts.size(), strokes.size());
    for (std::size_t i = 0; i < count; ++i) {
        strokes[i] = knowledge::LookupStroke(tables, parts[i]);
    }
    const SurnameStrokes name = SurnameStrokesOf(tables, surname);
    // More than three parts pass an empty span, so only 天格 is set. The first three looked-up
    // counts are not used.
    if (parts.size() > strokes.size()) {
        return CandidateGridsOfStrokes(name, {});
    }
    return CandidateGridsOfStrokes(name, std::span<const int>(strokes.data(), count));
}

ThreeTalentNumbers ThreeTalents(const FiveGrids& grids) {
    const int person = grids.person;
    // Example: 人格 12 shows as 2 and −5 shows as −15, while 9 and 100 pass unchanged.
    const bool twoCharacterText = (person >= 10 && person <= 99) || (person >= -9 && person <= -1);
    return {.heaven = grids.heaven, .person = twoCharacterText ? person - 10 : person, .earth = grids.earth};
}

GbkView GridVerdict(const knowledge::KnowledgeTables& tables, int number) {
    return knowledge::NumberCell(tables, number, static_cast<int>(knowledge::NumberColumn::Verdict));
}

// Verdicts are matched by exact text. Any other text, the empty verdict of an out-of-range number
// included, gives none.
std::optional<int> GridScore(Grid grid, GbkView verdict) {
    const std::optional<VerdictScores> scores = ScoresOf(grid);
    if (!scores) {
        return std::nullopt;
    }
    if (verdict == velmora::text::kVerdictGood) {
        return scores->good;
    }
    if (verdict == velmora::text::kVerdictMixed) {
        return scores->mixed;
    }
    if (verdict == velmora::text::kVerdictBad) {
        return scores->bad;
    }
    return std::nullopt;
}

NameScoreTerms ExplainNameScore(const knowledge::KnowledgeTables& tables, const FiveGrids& grids, int birthYear,
                                int birthMonth, int birthDay) {
    NameScoreTerms terms;
    const auto part = [&](Grid grid, int number, int weight) {
        const GbkView verdict = GridVerdict(tables, number);
        return GridScorePart{grid, number, verdict, GridScore(grid, verdict), weight};
    };
    // The weights 3, 2, 2 and 3 add up to 10, so gridBase is the weighted mean of the four grids'
    // points. 天格 takes no part.
    terms.grids = {part(Grid::Person, grids.person, 3), part(Grid::Earth, grids.earth, 2),
                   part(Grid::Outer, grids.outer, 2), part(Grid::Total, grids.total, 3)};
    double weighted = 0.0;
    for (const GridScorePart& grid : terms.grids) {
        weighted += static_cast<double>(grid.weight) * grid.points.value_or(0);
    }
    // Example: four 吉 give 3·100 + 2·100 + 2·100 + 3·100 = 1000, so gridBase is 100. Four 凶 give
    // 3·60 + 2·60 + 2·50 + 3·65 = 595, so gridBase is 59. A grid with no points counts 0, and
    // truncation drops the fraction.
    terms.gridBase = static_cast<std::int64_t>(weighted / 10.0);

    const std::int64_t year = birthYear;
    // Each base covers the ten years after the previous one. 1980 gives base 1970 and year term
    // 10, 1981 gives 1980 and 1, and 1985 gives 1980 and 5. Any year up to 1980 keeps base 1970,
    // so 1960 gives −10.
    const std::int64_t yearsPastFirstDecade = year - (kFirstDecadeBase + kDecadeYears);
    terms.decadeBase =
        kFirstDecadeBase +
        (yearsPastFirstDecade <= 0 ? 0 : kDecadeYears * ((yearsPastFirstDecade + kDecadeYears - 1) / kDecadeYears));
    terms.yearTerm = year - terms.decadeBase;

    const std::int64_t month = birthMonth;
    const std::int64_t day = birthDay;
    // Both conditions must hold. 20 August gives month term 2 and day term (20 − 15) / 3 = 1. 10
    // August is not late, so it gives 6 − 8 = −2 and (15 − 10) / 3 = 1. 15 June gives 0 and 0.
    terms.lateInYear = month > kPivotMonth && day > kPivotDay;
    terms.monthTerm = terms.lateInYear ? month - kPivotMonth : kPivotMonth - month;
    // Integer division truncates toward zero: day 16 of a month up to June gives 0, not −1.
    terms.dayTerm = (terms.lateInYear ? day - kPivotDay : kPivotDay - day) / kDaysPerPoint;
    terms.constant = kNameScoreBonus;

    // The terms are added in 64 bits so that an extreme year cannot overflow before the clamp.
    const std::int64_t total = terms.gridBase + terms.yearTerm + terms.monthTerm + terms.dayTerm + terms.constant;
    terms.total = static_cast<int>(
        std::clamp<std::int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    return terms;
}

int NameScore(const knowledge::KnowledgeTables& tables, const FiveGrids& grids, int birthYear, int birthMonth,
              int birthDay) {
    return ExplainNameScore(tables, grids, birthYear, birthMonth, birthDay).total;
}

} // namespace velmora::analysis
