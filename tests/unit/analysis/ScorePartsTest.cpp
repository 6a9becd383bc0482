#include "analysis/ScoreParts.h"

#include "analysis/BirthChart.h"
#include "knowledge/Elements.h"
#include "knowledge/KnowledgeTables.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <numeric>

namespace velmora::analysis {
namespace {

using test::G;
using test::Tables;
using test::U;

std::vector<GbkText> Parts(std::initializer_list<const char*> characters) {
    std::vector<GbkText> parts;
    for (const char* character : characters) {
        parts.push_back(G(character));
    }
    return parts;
}

std::int64_t SumOfTerms(const NameScoreTerms& terms) {
    return terms.gridBase + terms.yearTerm + terms.monthTerm + terms.dayTerm + terms.constant;
}

// 小 is 金, 明 水, 秀 金, 华 水. 王小明 has the raw score 106 born 2019-03-10; 81 born 1958-06-15, 98 born
// 1975-06-15, 100 born 1977-06-15, 104 born 1980-05-15. 王秀 has 112 born 1980-01-03.
struct Case {
    const char* surname;
    std::initializer_list<const char*> given;
    const char* missing;
    bool fixedCharOption;
    int year, month, day;
    ElementRule rule;
};

const Case kCases[] = {
    // Nothing missing
    {"王", {"小", "明"}, "", false, 1980, 5, 15, ElementRule::CappedAt100},
    {"王", {"小", "明"}, "", false, 1977, 6, 15, ElementRule::FullMarksTo99},
    {"王", {"小", "明"}, "", false, 1958, 6, 15, ElementRule::None},
    {"王", {"秀"}, "", false, 1980, 1, 3, ElementRule::CappedAt100},
    {"王", {"小", "明", "华"}, "", false, 1958, 6, 15, ElementRule::None},
    // Something missing, two or three characters
    {"王", {"小", "明"}, "水", false, 1958, 6, 15, ElementRule::LastSupplies},
    {"王", {"小", "明"}, "金", false, 1980, 5, 15, ElementRule::FirstSupplies},
    {"王", {"小", "明"}, "金", false, 1958, 6, 15, ElementRule::FirstSupplies},
    {"王", {"小", "明"}, "火", false, 1980, 5, 15, ElementRule::CappedAt99},
    {"王", {"小", "明"}, "火", false, 1975, 6, 15, ElementRule::None},
    {"王", {"小", "明", "华"}, "水", false, 1958, 6, 15, ElementRule::LastSupplies},
    {"王", {"小", "华", "明"}, "金", false, 1980, 5, 15, ElementRule::FirstSupplies},
    {"欧阳", {"小", "明"}, "水", false, 1990, 1, 1, ElementRule::LastSupplies},
    // One character
    {"王", {"秀"}, "金", false, 1958, 6, 15, ElementRule::LastSupplies},
    {"王", {"秀"}, "火", false, 1980, 1, 3, ElementRule::CappedAt100},
    {"王", {"秀"}, "火", false, 1958, 6, 15, ElementRule::None},
    // With the generation-character option
    {"王", {"小", "明"}, "火", true, 1958, 6, 15, ElementRule::None},
    {"王", {"小", "明"}, "", true, 1975, 6, 15, ElementRule::FullMarksTo99},
    {"王", {"小", "明"}, "", true, 1957, 6, 15, ElementRule::None},
    {"王", {"秀"}, "火", true, 1980, 1, 3, ElementRule::None},
};

TEST(ExplainCandidateScore, thePartsAddUpToTheTotal) {
    for (const Case& c : kCases) {
        const std::vector<GbkText> parts = Parts(c.given);
        const ScoreParts score = ExplainCandidateScore(Tables(), G(c.surname), parts, G(c.missing), c.fixedCharOption,
                                                       c.year, c.month, c.day);
        const std::string label = U(G(c.surname)) + " missing '" + c.missing + "' born " + std::to_string(c.year);
        EXPECT_EQ(score.elementRule, c.rule) << label;
        EXPECT_EQ(SumOfTerms(score.terms), score.nameScore) << label;
        EXPECT_EQ(score.nameScore + score.fixedCharBonus + score.fixedCharCap + score.elementChange, score.total)
            << label;
        EXPECT_LE(score.total, 100) << label;
        // The name score is the one the grids give.
        const FiveGrids grids = ComputeCandidateGrids(Tables(), G(c.surname), parts);
        EXPECT_EQ(score.nameScore, NameScore(Tables(), grids, c.year, c.month, c.day)) << label;
        // The grid base is the weighted points divided by 10.
        const int weighted = std::accumulate(
            score.terms.grids.begin(), score.terms.grids.end(), 0,
            [](int sum, const GridScorePart& grid) { return sum + grid.weight * grid.points.value_or(0); });
        EXPECT_EQ(score.terms.gridBase, weighted / 10) << label;
        // What each rule leaves behind.
        switch (score.elementRule) {
        case ElementRule::LastSupplies:
            EXPECT_EQ(score.total, 100) << label;
            break;
        case ElementRule::FirstSupplies:
        case ElementRule::CappedAt99:
        case ElementRule::FullMarksTo99:
            EXPECT_EQ(score.total, 99) << label;
            break;
        case ElementRule::CappedAt100:
            EXPECT_EQ(score.total, 100) << label;
            EXPECT_LT(score.elementChange, 0) << label;
            break;
        case ElementRule::None:
            EXPECT_EQ(score.elementChange, 0) << label;
            break;
        }
        if (c.fixedCharOption) {
            EXPECT_EQ(score.fixedCharBonus, score.nameScore > 80 ? 5 : 0) << label;
        } else {
            EXPECT_EQ(score.fixedCharBonus + score.fixedCharCap, 0) << label;
        }
    }
}

TEST(ExplainCandidateScore, givesEachScoredGridItsVerdictPointsAndWeight) {
    const ScoreParts score = ExplainCandidateScore(Tables(), G("王"), Parts({"小", "明"}), G(""), false, 2019, 3, 10);
    const FiveGrids grids = ComputeCandidateGrids(Tables(), G("王"), Parts({"小", "明"}));
    const std::pair<Grid, int> expected[] = {{Grid::Person, grids.person},
                                             {Grid::Earth, grids.earth},
                                             {Grid::Outer, grids.outer},
                                             {Grid::Total, grids.total}};
    int weights = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const GridScorePart& part = score.terms.grids[i];
        EXPECT_EQ(part.grid, expected[i].first);
        EXPECT_EQ(part.number, expected[i].second);
        EXPECT_EQ(part.verdict, GridVerdict(Tables(), part.number));
        EXPECT_EQ(part.points, GridScore(part.grid, part.verdict));
        weights += part.weight;
    }
    EXPECT_EQ(weights, 10) << "weights 3, 2, 2, 3";
    EXPECT_EQ(score.nameScore, 106) << "the reference raw score of 王小明 born 2019-03-10";
    EXPECT_EQ(score.terms.yearTerm, 2019 - score.terms.decadeBase);
}

TEST(ExplainCandidateScore, aGridOutsideTheTableHasNoVerdictAndCountsNothing) {
    // 吁 and 滟 count 32 strokes each: 总格 4 + 32 + 32 = 68 is in the table, 欧阳's 15 + 17 + 64 = 96 is not.
    const ScoreParts score = ExplainCandidateScore(Tables(), G("欧阳"), Parts({"吁", "滟"}), G(""), false, 2019, 3, 10);
    const GridScorePart& total = score.terms.grids[3];
    ASSERT_GT(total.number, 81);
    EXPECT_TRUE(total.verdict.empty());
    EXPECT_FALSE(total.points.has_value());
    EXPECT_EQ(SumOfTerms(score.terms), score.nameScore);
}

// The block for a report of surname + given born at moment, and the score its first line shows.
struct Shown {
    std::vector<StyledLine> lines;
    GbkText reportScore;
    ScoreParts parts;
};

Shown Block(const char* surname, const char* given, const BirthMoment& moment, const RunTraces& traces,
            const std::optional<GbkText>& listed, bool fixedCharOption = false) {
    Shown shown;
    shown.lines = ScoreBreakdownBlockLines(Tables(), G(surname), G(given), moment, traces, listed, fixedCharOption);
    const auto report = ShowEvaluation(Tables(), G(surname), G(given), moment, traces, listed);
    const std::string first = U(report[0].text);
    const std::string label = "名字总分（仅供参考）：";
    shown.reportScore = G(first.substr(label.size(), first.size() - label.size() - 2));
    const BirthChart chart = ComputeBirthChart(Tables(), moment); // the missing element is a view into it
    const GbkView missing = FirstMissingElement(chart);
    shown.parts = ExplainCandidateScore(Tables(), G(surname), SplitCharacters(G(given)), missing, fixedCharOption,
                                        moment.year(), moment.month(), moment.day());
    return shown;
}

bool HasLine(const std::vector<StyledLine>& lines, const std::string& piece) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const StyledLine& line) { return U(line.text).find(piece) != std::string::npos; });
}

TEST(ScoreBreakdownBlockLines, headsTheBlockAndEndsWithTheTotal) {
    const BirthMoment moment = BirthMoment::make(2019, 3, 10, 5).value();
    const Shown shown = Block("王", "小明", moment, RunTraces{}, std::nullopt);
    ASSERT_GE(shown.lines.size(), 10u);
    EXPECT_EQ(U(shown.lines[0].text), "----------------------评分构成--------------------------------\r\n");
    EXPECT_EQ(shown.lines[0].colour, kReportMagenta);
    const auto report = ShowEvaluation(Tables(), G("王"), G("明"), moment, RunTraces{}, std::nullopt);
    EXPECT_EQ(shown.lines[0].text.size(), report[1].text.size()) << "as wide as the report's own headings";
    EXPECT_NE(U(shown.lines[1].text).find("生成名字"), std::string::npos) << "says whose score it explains";
    for (const char* grid :
         {"人格 7（吉）：100分，权重 3", "地格 11（吉）", "外格 9（凶）：50分，权重 2", "总格 15（吉）"}) {
        EXPECT_TRUE(HasLine(shown.lines, grid)) << grid;
    }
    EXPECT_TRUE(HasLine(shown.lines, "五格得分：加权合计 900 ÷ 10，取整为 90"));
    EXPECT_TRUE(HasLine(shown.lines, "出生年份：2019 - 2010 = 9"));
    EXPECT_TRUE(HasLine(shown.lines, "出生月份：6 - 3 = 3"));
    EXPECT_TRUE(HasLine(shown.lines, "出生日：(15 - 10) ÷ 3，取整为 1"));
    EXPECT_TRUE(HasLine(shown.lines, "名字分：90 + 9 + 3 + 1 + 3 = 106"));
    EXPECT_TRUE(HasLine(shown.lines, "得分：" + std::to_string(shown.parts.total) + "\r\n"));
    for (const StyledLine& line : shown.lines) {
        EXPECT_TRUE(U(line.text).ends_with("\r\n")) << U(line.text);
    }
}

TEST(ScoreBreakdownBlockLines, writesTheLateMonthTermsAndTheRuleThatApplied) {
    // Born 2019-08-20: month 8 - 6, day (20 - 15) / 3.
    const Shown late = Block("王", "小明", BirthMoment::make(2019, 8, 20, 5).value(), RunTraces{}, std::nullopt);
    EXPECT_TRUE(HasLine(late.lines, "出生月份：8 - 6 = 2"));
    EXPECT_TRUE(HasLine(late.lines, "出生日：(20 - 15) ÷ 3，取整为 1"));
    const Shown bonus = Block("王", "小明", BirthMoment::make(2019, 8, 20, 5).value(), RunTraces{}, std::nullopt, true);
    EXPECT_TRUE(HasLine(bonus.lines, "辈分字加分"));
    EXPECT_FALSE(HasLine(late.lines, "辈分字加分"));
    // Born 2019-03-10, when the chart lacks nothing: 106 is cut to 100.
    const Shown capped = Block("王", "小明", BirthMoment::make(2019, 3, 10, 5).value(), RunTraces{}, std::nullopt);
    ASSERT_EQ(capped.parts.elementRule, ElementRule::CappedAt100);
    EXPECT_TRUE(HasLine(capped.lines, "总分以 100 分为限，超出的不计（-6）"));
    // Born 2019-05-05, lacking 金: only the first character 小 has it.
    const Shown first = Block("王", "小明", BirthMoment::make(2019, 5, 5, 5).value(), RunTraces{}, std::nullopt);
    ASSERT_EQ(first.parts.elementRule, ElementRule::FirstSupplies);
    EXPECT_TRUE(HasLine(first.lines, "五行：八字缺金，首字小属金而末字不属，记为 99 分（-7）"));
}

TEST(ScoreBreakdownBlockLines, namesBothScoresExactlyWhenTheFirstLineDiffers) {
    const struct {
        const char* surname;
        const char* given;
        BirthMoment moment;
        RunTraces traces;
        std::optional<const char*> listed;
        const char* reason; // a piece of the reason given when the two differ
        bool differs;
    } cases[] = {
        // 2019-03-10 lacks nothing, 2019-05-05 金 and 火, 1958-06-15 金, 2003-09-18 nothing, 2000-02-02 水.
        {"王", "小明", BirthMoment::make(2019, 3, 10, 5).value(), {}, {}, "", false},
        {"王", "小明", BirthMoment::make(2019, 5, 5, 5).value(), {}, {}, "首行不按八字所缺的五行调整分数", true},
        {"王", "小明", BirthMoment::make(2019, 5, 5, 5).value(), {false, 2}, {}, "", false},
        {"王",
         "小明",
         BirthMoment::make(1958, 6, 15, 5).value(),
         {false, 1},
         {},
         "最近一次生成的名字字数（1字）",
         true},
        {"王", "小明", BirthMoment::make(2003, 9, 18, 5).value(), {false, 2}, {}, "满分 100 记为 99 分", true},
        {"王", "小明", BirthMoment::make(2019, 3, 10, 5).value(), {true, 2}, "95分", "名单上这个名字所列的分数", true},
        {"王", "秀", BirthMoment::make(2000, 2, 2, 5).value(), {false, 1}, {}, "评测最高记 99 分", true},
        {"林", "明", BirthMoment::make(2019, 3, 10, 5).value(), {}, {}, "五格算法不同", true},
        {"欧阳", "明", BirthMoment::make(2001, 11, 30, 5).value(), {}, {}, "五格算法不同", true},
    };
    for (const auto& c : cases) {
        const std::optional<GbkText> listed = c.listed ? std::optional<GbkText>(G(*c.listed)) : std::nullopt;
        const Shown shown = Block(c.surname, c.given, c.moment, c.traces, listed);
        const std::string label = std::string(c.surname) + c.given + " " + U(shown.reportScore);
        const bool differs = shown.reportScore != FromInteger(shown.parts.total);
        EXPECT_EQ(differs, c.differs) << label;
        EXPECT_EQ(HasLine(shown.lines, "两者不同"), differs) << label;
        if (differs) {
            EXPECT_TRUE(HasLine(shown.lines, "首行的名字总分（" + U(shown.reportScore) + "）")) << label;
            EXPECT_TRUE(HasLine(shown.lines, "本栏的 " + std::to_string(shown.parts.total) + " 分")) << label;
            EXPECT_TRUE(HasLine(shown.lines, c.reason)) << label << " wants " << c.reason;
        }
    }
}

} // namespace
} // namespace velmora::analysis
