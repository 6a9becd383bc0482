#include "analysis/FiveGrids.h"

#include "tests/support/TestSupport.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace velmora::analysis {

void PrintTo(const FiveGrids& grids, std::ostream* out) {
    *out << "{天格 " << grids.heaven << ", 人格 " << grids.person << ", 地格 " << grids.earth << ", 外格 "
         << grids.outer << ", 总格 " << grids.total << "}";
}

namespace {

using test::G;
using test::Tables;
using test::U;

// Strokes used below: 王 4, 林 8, 欧 15, 阳 17, 小 3, 明 8, 文 4; 龜 is missing from the stroke table (−1).

std::vector<GbkText> Parts(const std::vector<const char*>& characters) {
    std::vector<GbkText> parts;
    for (const char* character : characters) {
        parts.push_back(G(character));
    }
    return parts;
}

TEST(ComputeFiveGrids, followsTheReportRules) {
    const struct {
        const char* surname;
        const char* given;
        FiveGrids grids;
    } cases[] = {
        {"王", "小明", {5, 7, 11, 9, 15}},
        // One character each: 外格 is 2 and 总格 carries the 1 that 地格 adds
        {"林", "明", {9, 16, 9, 2, 17}},
        // A two-character surname: 人格 uses its first character, 外格 is s(明) + 1
        {"欧阳", "明", {32, 23, 9, 9, 41}},
        {"欧阳", "小明", {32, 18, 11, 9, 43}},
        // Three-character given names: 地格 sums them, 外格 = 总格 − 人格 (+ 1 for a one-character surname)
        {"王", "小明文", {5, 7, 15, 13, 19}},
        {"欧阳", "小明文", {32, 18, 15, 29, 47}},
        // Four characters count as two: the first and the last
        {"王", "小文文明", {5, 7, 11, 9, 15}},
        // A character missing from the stroke table counts −1
        {"王", "龜", {5, 3, 0, 2, 4}},
        {"王", "小龜", {5, 7, 2, 0, 6}},
        {"龜", "明", {0, 7, 9, 2, 8}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComputeFiveGrids(Tables(), G(c.surname), G(c.given)), c.grids) << c.surname << c.given;
    }
}

TEST(ComputeCandidateGrids, differsFromTheReportOnlyForOneCharacterGivenNames) {
    const struct {
        const char* surname;
        std::vector<const char*> parts;
        FiveGrids grids;
    } cases[] = {
        {"林", {"明"}, {9, 16, 9, 2, 16}},
        {"欧阳", {"明"}, {32, 23, 9, 2, 40}},
        {"王", {"小", "明"}, {5, 7, 11, 9, 15}},
        {"王", {"小", "明", "文"}, {5, 7, 15, 13, 19}},
        {"欧阳", {"小", "明", "文"}, {32, 18, 15, 29, 47}},
        {"王", {"龜"}, {5, 3, 0, 2, 3}},
        // No grids beyond 天格 without one to three parts
        {"王", {}, {5, 0, 0, 0, 0}},
        {"王", {"小", "明", "文", "明"}, {5, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComputeCandidateGrids(Tables(), G(c.surname), Parts(c.parts)), c.grids) << c.surname;
    }
}

TEST(ComputeCandidateGrids, agreesWithTheReportForTwoAndThreeCharacterNames) {
    const struct {
        const char* surname;
        std::vector<const char*> parts;
    } names[] = {
        {"王", {"小", "明"}},       {"林", {"明", "明"}},         {"欧阳", {"文", "小"}},
        {"王", {"文", "小", "明"}}, {"欧阳", {"明", "龜", "文"}},
    };
    for (const auto& name : names) {
        GbkText given;
        for (const char* part : name.parts) {
            given += G(part);
        }
        EXPECT_EQ(ComputeCandidateGrids(Tables(), G(name.surname), Parts(name.parts)),
                  ComputeFiveGrids(Tables(), G(name.surname), given))
            << name.surname << U(given);
    }
}

TEST(ThreeTalents, reduceOnlyATwoCharacterPersonGrid) {
    const struct {
        int person;
        int talent;
    } cases[] = {
        {16, 6}, {7, 7}, {10, 0}, {25, 15}, {99, 89}, {100, 100}, {0, 0}, {-5, -15}, {-1, -11}, {-10, -10},
    };
    for (const auto& c : cases) {
        const ThreeTalentNumbers talents = ThreeTalents({.heaven = 5, .person = c.person, .earth = 11});
        EXPECT_EQ(talents, (ThreeTalentNumbers{5, c.talent, 11})) << c.person;
    }
    const FiveGrids wangXiaoming = ComputeFiveGrids(Tables(), G("王"), G("小明"));
    EXPECT_EQ(ThreeTalents(wangXiaoming), (ThreeTalentNumbers{5, 7, 11}));
}

TEST(GridVerdict, readsThe81NumberTableAndNothingOutsideIt) {
    const struct {
        int number;
        const char* verdict;
    } cases[] = {
        {1, "吉"}, {2, "凶"}, {9, "凶"}, {15, "吉"}, {17, "半吉"}, {81, "吉"}, {0, ""}, {82, ""}, {-1, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U(GridVerdict(Tables(), c.number)), c.verdict) << c.number;
    }
}

TEST(GridScore, weighsEachVerdictByGrid) {
    const struct {
        Grid grid;
        int good;
        int mixed;
        int bad;
    } cases[] = {
        {Grid::Person, 100, 80, 60},
        {Grid::Earth, 100, 85, 60},
        {Grid::Outer, 100, 70, 50},
        {Grid::Total, 100, 87, 65},
    };
    for (const auto& c : cases) {
        const int grid = static_cast<int>(c.grid);
        EXPECT_EQ(GridScore(c.grid, G("吉")), c.good) << grid;
        EXPECT_EQ(GridScore(c.grid, G("半吉")), c.mixed) << grid;
        EXPECT_EQ(GridScore(c.grid, G("凶")), c.bad) << grid;
        for (const char* other : {"", "半凶", "吉 ", "大吉"}) {
            EXPECT_EQ(GridScore(c.grid, G(other)), std::nullopt) << grid << " " << other;
        }
    }
    for (const char* verdict : {"吉", "半吉", "凶"}) {
        EXPECT_EQ(GridScore(Grid::Heaven, G(verdict)), std::nullopt) << "天格 has no score: " << verdict;
    }
}

// Grid numbers outside 1 to 81: no verdict, so no score in any grid.
constexpr FiveGrids kNoVerdicts{0, 0, 0, 0, 0};

TEST(NameScore, worksTheReferenceExample) {
    const FiveGrids grids = ComputeFiveGrids(Tables(), G("王"), G("小明"));
    EXPECT_EQ(NameScore(Tables(), grids, 2019, 3, 10), 106);
    EXPECT_EQ(NameScore(Tables(), grids, 2019, 8, 20), 105);
}

TEST(NameScore, weighsTheGridScoresAndTruncatesTheBase) {
    const struct {
        const char* what;
        FiveGrids grids;
        int base;
    } cases[] = {
        {"王小明", ComputeFiveGrids(Tables(), G("王"), G("小明")), 90},
        {"all 吉", {0, 1, 1, 1, 1}, 100},
        {"all 半吉: 81.1", {0, 17, 17, 17, 17}, 81},
        {"all 凶: 59.5", {0, 2, 4, 9, 10}, 59},
        {"only 总格 has a row", {0, 0, 82, -1, 15}, 30},
        {"only 人格 has a row", {0, 7, -1, 0, 82}, 30},
        {"天格 does not count", {2, 1, 1, 1, 1}, 100},
        {"no grid has a row", kNoVerdicts, 0},
    };
    for (const auto& c : cases) {
        for (const auto& date : {std::array{2019, 3, 10}, std::array{1950, 12, 31}}) {
            const int score = NameScore(Tables(), c.grids, date[0], date[1], date[2]);
            const int withoutGrids = NameScore(Tables(), kNoVerdicts, date[0], date[1], date[2]);
            EXPECT_EQ(score - withoutGrids, c.base) << c.what << " born " << date[0];
        }
    }
}

TEST(NameScore, countsTheYearsFromTheDecadeBase) {
    const struct {
        int year;
        int term;
    } cases[] = {
        {1970, 0}, {1975, 5},  {1980, 10}, {1981, 1},  {1990, 10}, {1991, 1},   {2019, 9},  {2020, 10},
        {2021, 1}, {2030, 10}, {2031, 1},  {2040, 10}, {2045, 5},  {1950, -20}, {0, -1970},
    };
    for (const auto& c : cases) {
        // Born on 15 June: no month or day term, and the score adds 3.
        EXPECT_EQ(NameScore(Tables(), kNoVerdicts, c.year, 6, 15) - 3, c.term) << c.year;
    }
}

TEST(NameScore, addsTheMonthAndDayTerms) {
    const struct {
        int month;
        int day;
        int monthTerm;
        int dayTerm;
    } cases[] = {
        {7, 16, 1, 0}, {7, 15, -1, 0}, {1, 1, 5, 4},  {3, 16, 3, 0},  {3, 10, 3, 1}, {8, 20, 2, 1},
        {6, 15, 0, 0}, {6, 18, 0, -1}, {7, 18, 1, 1}, {12, 31, 6, 5}, {0, 0, 6, 5},  {13, 5, -7, 3},
    };
    for (const auto& c : cases) {
        const int score = NameScore(Tables(), kNoVerdicts, 2020, c.month, c.day);
        const int neutral = NameScore(Tables(), kNoVerdicts, 2020, 6, 15);
        EXPECT_EQ(score - neutral, c.monthTerm + c.dayTerm) << c.month << "/" << c.day;
    }
}

TEST(NameScore, isNotCapped) {
    const FiveGrids allGood{0, 1, 1, 1, 1};
    EXPECT_GT(NameScore(Tables(), allGood, 1980, 1, 1), 100);
    EXPECT_LT(NameScore(Tables(), kNoVerdicts, 1900, 6, 15), 0);
    constexpr int kMost = std::numeric_limits<int>::max();
    EXPECT_EQ(NameScore(Tables(), allGood, kMost, kMost, kMost), kMost) << "saturates instead of overflowing";
}

} // namespace
} // namespace velmora::analysis
