#include "analysis/ScoreParts.h"

#include "analysis/BirthChart.h"
#include "knowledge/Elements.h"
#include "knowledge/KnowledgeTables.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <numeric>
#include <regex>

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
    EXPECT_EQ(U(shown.lines.back().text), "最后得分：" + std::to_string(shown.parts.total) + "分\r\n");
    EXPECT_EQ(shown.lines.back().colour, kReportRed);
    for (const StyledLine& line : shown.lines) {
        EXPECT_TRUE(U(line.text).ends_with("\r\n")) << U(line.text);
    }
}

// Each term of the block is a sentence: what it counts, then its points. 王 4, 小 3, 明 8 strokes.
TEST(ScoreBreakdownBlockLines, explainsEveryTermInWords) {
    const struct {
        const char* given;
        BirthMoment moment;
        bool fixedCharOption;
        std::initializer_list<const char*> lines; // whole lines of the block, without their line breaks
    } cases[] = {
        // Early in the year, before the 15th; 106 is cut to 100 when the chart lacks nothing.
        {"小明",
         BirthMoment::make(2019, 3, 10, 5).value(),
         false,
         {"人格（主运，看一生）7，吉，得100分，占三成，计30分",
          "地格（前运，看中年以前）11，吉，得100分，占二成，计20分",
          "外格（副运，看外缘助力）9，凶，得50分，占二成，计10分",
          "总格（后运，看中年至晚年）15，吉，得100分，占三成，计30分",
          "五格得分：以上四格合计90分（天格只随姓氏，不计分）",
          "出生年份：2019年，2011至2020年出生的从2010年算起，晚9年，加9分", "出生月份：3月，比6月早3个月，加3分",
          "出生日：10日，比15日早5天，每满3天加1分，加1分", "基本分：每个名字都加3分", "名字分：以上各项合计106分",
          "总分超过100，按100计（减6分）", "最后得分：100分"}},
        // After June and after the 15th: month and day both add.
        {"小明",
         BirthMoment::make(2019, 8, 20, 5).value(),
         false,
         {"出生月份：8月，比6月晚2个月，又在16日或以后出生，加2分",
          "出生日：20日，7月以后的下半月出生，比15日晚5天，每满3天加1分，加1分"}},
        // After June, up to the 15th: the month takes away.
        {"小明",
         BirthMoment::make(2019, 8, 10, 5).value(),
         false,
         {"出生月份：8月，比6月晚2个月，在15日或以前出生，减2分", "出生日：10日，比15日早5天，每满3天加1分，加1分"}},
        // Before 1970, in June, on the 15th: the year takes away, month and day do nothing; the chart lacks 金.
        {"小明",
         BirthMoment::make(1958, 6, 15, 5).value(),
         false,
         {"出生年份：1958年，比最早的起算年1970年还早12年，减12分", "出生月份：6月，不加不减", "出生日：15日，不加不减",
          "名字分：以上各项合计81分", "五行：八字缺金，首字小属金而末字不属，记99分（加18分）"}},
        // The first year counted from; a day after the 15th up to June takes away; 王秀's 外格 is 2.
        {"秀",
         BirthMoment::make(1970, 5, 20, 5).value(),
         false,
         {"出生年份：1970年，正是起算的1970年，不加分", "出生月份：5月，比6月早1个月，加1分",
          "出生日：20日，比15日晚5天，6月及以前出生的每满3天减1分，减1分"}},
        // The last year of the first ten; a day less than three from the 15th.
        {"小明",
         BirthMoment::make(1980, 5, 14, 5).value(),
         false,
         {"出生年份：1980年，1971至1980年出生的从1970年算起，晚10年，加10分",
          "出生日：14日，比15日早1天，不满3天，不加分"}},
        // Points with a fraction: 人格 12 and 总格 20 are 凶, 60 and 65 points.
        {"明明",
         BirthMoment::make(2019, 3, 10, 5).value(),
         false,
         {"人格（主运，看一生）12，凶，得60分，占三成，计18分",
          "总格（后运，看中年至晚年）20，凶，得65分，占三成，计19.5分",
          "五格得分：以上四格合计67.5分，小数不计，记67分（天格只随姓氏，不计分）"}},
        // The generation-character bonus, and its cut at 100: 105 + 5.
        {"小明",
         BirthMoment::make(2019, 8, 20, 5).value(),
         true,
         {"名字分：以上各项合计105分", "辈分字加分：用辈分字生成时，名字分高于80分的加5分",
          "辈分字封顶：用辈分字时最高记100分，超出的10分不计"}},
        // The element rule: 2019-05-05 lacks 金, which only the first character 小 has.
        {"小明",
         BirthMoment::make(2019, 5, 5, 5).value(),
         false,
         {"五行：八字缺金，首字小属金而末字不属，记99分（减7分）"}},
    };
    // Alternatives, not a bracket: ÷ and × are two bytes each in UTF-8.
    const std::regex arithmetic("[0-9] *([-+]|＋|－) *[0-9(]|=|÷|×");
    for (const auto& c : cases) {
        const Shown shown = Block("王", c.given, c.moment, RunTraces{}, std::nullopt, c.fixedCharOption);
        std::vector<std::string> texts;
        for (const StyledLine& line : shown.lines) {
            const std::string text = U(line.text);
            texts.push_back(text.substr(0, text.size() - 2));
        }
        const std::string label = std::string("王") + c.given + " " + std::to_string(c.moment.year()) + "-" +
                                  std::to_string(c.moment.month()) + "-" + std::to_string(c.moment.day());
        for (const char* line : c.lines) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << label << " wants " << line;
        }
        for (const std::string& text : texts) {
            EXPECT_FALSE(std::regex_search(text, arithmetic)) << label << ": sums written out in " << text;
        }
        // The points the year, month, day and the 3 add or take away, with the four grids', give the name score.
        long long sum = shown.parts.terms.gridBase;
        const std::regex added("(加|减)([0-9]+)分$");
        for (const std::string& text : texts) {
            std::smatch match;
            const bool term = text.starts_with("出生") || text.starts_with("基本分");
            if (term && std::regex_search(text, match, added)) {
                sum += (match[1] == "加" ? 1 : -1) * std::stoll(match[2]);
            }
        }
        EXPECT_EQ(sum, shown.parts.nameScore) << label;
        const bool bonusLine =
            std::any_of(texts.begin(), texts.end(), [](const std::string& text) { return text.starts_with("辈分字"); });
        EXPECT_EQ(bonusLine, shown.parts.fixedCharBonus != 0) << label;
    }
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
