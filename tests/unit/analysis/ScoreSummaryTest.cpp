/*
 * Tests the one-line score summary. Each case builds 王 plus the given characters, runs
 * ExplainCandidateScore with a missing element, the generation-character option and a birth date,
 * then passes the resulting ScoreParts and the same missing element to ScorePartsSummary. The
 * first test parses the summary's signed numbers and checks how the element-rule clause matches
 * the explained rule. The second compares whole summaries word for word.
 */
#include "analysis/ScoreSummary.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <regex>

namespace velmora::analysis {
namespace {

using test::G;
using test::Tables;
using test::U;

// 小 is 金, 明 水, 秀 金; the birth dates give each element rule (see the score-parts cases).
struct Case {
    std::initializer_list<const char*> given;
    // The element passed as missing, both to the explanation and to the summary.
    const char* missing;
    bool fixedCharOption;
    int year, month, day;
};

const Case kCases[] = {
    {{"小", "明"}, "", false, 1980, 5, 15},   {{"小", "明"}, "", false, 1977, 6, 15},
    {{"小", "明"}, "", false, 1958, 6, 15},   {{"小", "明"}, "水", false, 1958, 6, 15},
    {{"小", "明"}, "金", false, 1980, 5, 15}, {{"小", "明"}, "火", false, 1980, 5, 15},
    {{"秀"}, "火", false, 1980, 1, 3},        {{"小", "明"}, "火", true, 1958, 6, 15},
    {{"小", "明"}, "", true, 1975, 6, 15},    {{"小", "明", "秀"}, "金", false, 2019, 3, 10},
};

// Always uses the surname 王, so a case only lists the given characters.
ScoreParts Explain(const Case& c) {
    std::vector<GbkText> parts;
    for (const char* character : c.given) {
        parts.push_back(G(character));
    }
    return ExplainCandidateScore(Tables(), G("王"), parts, G(c.missing), c.fixedCharOption, c.year, c.month, c.day);
}

TEST(ScorePartsSummary, itsNumbersAddUpToTheScoreBeforeTheElementRuleAndTheRuleSaysWhatItSet) {
    for (const Case& c : kCases) {
        const ScoreParts explained = Explain(c);
        const std::string summary = U(ScorePartsSummary(explained, G(c.missing)));
        SCOPED_TRACE(summary);
        // The grids' verdicts first, then the numbers: 五格 86, then signed terms, then the element rule.
        EXPECT_EQ(summary.rfind("人格", 0), 0U);
        // The grid verdicts come before 五格, separated by spaces. After 五格, the first full-width
        // comma starts the element-rule clause, so everything before it is the list of numbers.
        const std::size_t numbers = summary.find("五格");
        ASSERT_NE(numbers, std::string::npos);
        const std::string rest = summary.substr(numbers + std::string("五格").size());
        const std::size_t rule = rest.find("，");
        const std::string before = rest.substr(0, rule);
        long long sum = 0;
        // The sign is kept, so 出生-12 and 封顶-10 subtract. For example, 五格90 出生-12 基本分+3 sums to 81.
        const std::regex number("[+-]?[0-9]+");
        for (auto it = std::sregex_iterator(before.begin(), before.end(), number); it != std::sregex_iterator(); ++it) {
            sum += std::stoll(it->str());
        }
        // elementChange is left out, because the numbers stop before the rule clause.
        EXPECT_EQ(sum, explained.nameScore + explained.fixedCharBonus + explained.fixedCharCap);
        const bool ruleSet = explained.elementRule != ElementRule::None;
        // With no comma, rule is npos and before takes all of rest.
        EXPECT_EQ(rule != std::string::npos, ruleSet);
        if (ruleSet) {
            EXPECT_TRUE(summary.ends_with(std::to_string(explained.total)));
        }
        if (explained.elementRule == ElementRule::LastSupplies || explained.elementRule == ElementRule::FirstSupplies ||
            explained.elementRule == ElementRule::CappedAt99) {
            // These three rules name the missing element in their clause, as in 末字补水 or 没补上火.
            EXPECT_NE(rest.substr(rule).find(c.missing), std::string::npos);
        }
        // The whole summary must be a single line.
        EXPECT_EQ(summary.find_first_of("=\r\n"), std::string::npos) << "one line, no sums written out";
    }
}

// What a parent reads in the table cell, word for word: 王小明's grids are 7 吉, 11 吉, 9 凶 and 15 吉.
TEST(ScorePartsSummary, readsAsShortWords) {
    const struct {
        Case name;
        const char* summary;
    } cases[] = {
        {{{"小", "明"}, "水", false, 1958, 6, 15},
         "人格吉 地格吉 外格凶 总格吉，五格90 出生-12 基本分+3，末字补水，记100"},
        {{{"小", "明"}, "火", false, 1980, 5, 15},
         "人格吉 地格吉 外格凶 总格吉，五格90 出生+11 基本分+3，没补上火，记99"},
        {{{"小", "明"}, "", false, 2019, 3, 10}, "人格吉 地格吉 外格凶 总格吉，五格90 出生+13 基本分+3，封顶100"},
        {{{"小", "明"}, "", true, 2019, 8, 20},
         "人格吉 地格吉 外格凶 总格吉，五格90 出生+12 基本分+3 辈分字+5 封顶-10，五行不缺，满分记99"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U(ScorePartsSummary(Explain(c.name), G(c.name.missing))), c.summary);
    }
}

} // namespace
} // namespace velmora::analysis
