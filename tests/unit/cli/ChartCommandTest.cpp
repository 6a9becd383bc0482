// velmora-cli chart: the birth chart with its favourable elements, as text and as JSON.
#include "analysis/BirthChart.h"
#include "app/cli/Cli.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/cli/CliRunner.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora::cli {
namespace {

using test::Cli;
using test::CliRun;

// Prepends the command name, so callers pass only the birth moment and flags; parse throws on
// output that is not one JSON value, which fails the test.
nlohmann::json ChartJson(std::vector<std::string> args) {
    args.insert(args.begin(), "chart");
    const CliRun run = Cli(args);
    EXPECT_EQ(run.code, kExitOk) << run.err;
    return nlohmann::json::parse(run.out);
}

TEST(CliChart, jsonHoldsTheChartAndTheFavourableElements) {
    // 壬寅 壬子 辛卯 己丑: 辛 金 偏弱 in a 子 month short of fire (worked by hand in the analysis tests).
    const nlohmann::json chart = ChartJson({"1962-12-19T01", "--json"});
    EXPECT_EQ(chart["pillars"],
              (nlohmann::json{{"year", "壬寅"}, {"month", "壬子"}, {"day", "辛卯"}, {"hour", "己丑"}}));
    // the chart's own counts, by the pillars' element rows: 水木 水水 金木 土土
    EXPECT_EQ(chart["animal"], "虎");
    // One count per stem and branch of the four pillars, 8 in all (1+2+3+0+2); here 火 has zero and
    // is the only element in missing.
    EXPECT_EQ(chart["elements"], (nlohmann::json{{"金", 1}, {"木", 2}, {"水", 3}, {"火", 0}, {"土", 2}}));
    EXPECT_EQ(chart["missing"], (nlohmann::json{"火"}));

    // Strength is in whole percents; the loop below checks that they add up to 100.
    EXPECT_EQ(chart["strength"], (nlohmann::json{{"木", 18}, {"火", 2}, {"土", 16}, {"金", 11}, {"水", 53}}));
    EXPECT_EQ(chart["day_master"], "辛");
    EXPECT_EQ(chart["day_master_strength"], "偏弱");
    EXPECT_EQ(chart["favourable"], (nlohmann::json{"火", "金", "土"}));
    EXPECT_EQ(chart["unfavourable"], (nlohmann::json{"水", "木"}));
    EXPECT_EQ(chart["climate_rule"], true);
    EXPECT_EQ(chart["user_specified"], false);
    // The exact method figures and the count of six reasons pin down the computation behind the
    // verdict.
    EXPECT_EQ(chart["method"]["total"], 979);
    EXPECT_EQ(chart["method"]["party"], 263);
    EXPECT_EQ(chart["method"]["reasons"].size(), 6u);

    // Rounded percents must still sum to 100: 18+2+16+11+53.
    int percent = 0;
    for (const auto& [element, value] : chart["strength"].items()) {
        percent += value.get<int>();
    }
    EXPECT_EQ(percent, 100);
}

TEST(CliChart, namedFavourableElementsReplaceTheMethodsAndAreMarked) {
    // Named elements become the favourable list in the order given, and the unfavourable list is
    // left empty.
    const nlohmann::json named = ChartJson({"1962-12-19T01", "--favourable-elements", "水木", "--json"});
    EXPECT_EQ(named["favourable"], (nlohmann::json{"水", "木"}));
    EXPECT_EQ(named["unfavourable"], nlohmann::json::array());
    EXPECT_EQ(named["user_specified"], true);
    EXPECT_EQ(named["day_master_strength"], "偏弱"); // the chart's own numbers stay

    const CliRun text = Cli({"chart", "1962-12-19T01", "--favourable-elements", "水木"});
    ASSERT_EQ(text.code, kExitOk) << text.err;
    EXPECT_NE(text.out.find("喜（用户指定）：水、木\n"), std::string::npos) << text.out;
    // Once elements are named, no line carries the 扶抑法 method label.
    EXPECT_EQ(text.out.find("扶抑法）："), std::string::npos) << text.out;
}

TEST(CliChart, textGainsTheBlockAfterTheNineChartLines) {
    const CliRun run = Cli({"chart", "1962-12-19T01"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    std::string expected;
    // The expected prefix is the nine lines BirthChartLines builds, converted to UTF-8 with every
    // CR removed, since the command prints LF line ends; value() throws if the moment cannot be
    // made.
    for (const GbkText& line : analysis::BirthChartLines(test::Tables(), BirthMoment::make(1962, 12, 19, 1).value())) {
        expected += test::U(line);
    }
    std::erase(expected, '\r');
    ASSERT_TRUE(run.out.starts_with(expected)) << run.out;
    // Everything printed after the chart lines.
    const std::string block = run.out.substr(expected.size());
    EXPECT_TRUE(block.starts_with("----------------------五行喜用")) << block;
    // The bar line is marked as the day master's element, and its 11 matches 金 in the JSON
    // strength.
    EXPECT_NE(block.find("金 ██ 11（日主）\n"), std::string::npos) << block;
    EXPECT_NE(block.find("日主：辛金，偏弱\n"), std::string::npos) << block;
    EXPECT_NE(block.find("喜（扶抑法）：火、金、土\n"), std::string::npos) << block;
    EXPECT_NE(block.find("忌（扶抑法）：水、木\n"), std::string::npos) << block;
    EXPECT_NE(block.find("调候：生于冬季"), std::string::npos) << block;
}

TEST(CliChart, refusesElementsThatAreNoneOrRepeatedAndUnknownOptions) {
    const struct {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{"chart", "2019-03-10T05", "--favourable-elements", "水水"}, kExitInput, "五行“水”重复了"},
        {{"chart", "2019-03-10T05", "--favourable-elements", "风"}, kExitInput, "“风”不是五行"},
        {{"chart", "2019-03-10T05", "--favourable-elements", ""}, kExitInput, "请至少填写一种五行"},
        {{"chart", "2019-03-10T05", "--favourable-elements", "水😀"}, kExitInput, "GBK"},
        {{"chart", "2019-03-10T05", "--favourable-elements"}, kExitUsage, nullptr},
        {{"chart", "2019-03-10T05", "--strength"}, kExitUsage, nullptr},
        {{"chart", "2019-03-10T05", "2019-03-10T06"}, kExitUsage, nullptr},
        {{"chart", "--json"}, kExitUsage, nullptr},
    };
    // Every refusal prints nothing on standard output; messages are compared only where a case
    // gives one, so usage error wording stays open.
    for (const auto& c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.code, c.code) << c.args.back();
        EXPECT_EQ(run.out, "");
        if (c.message != nullptr) {
            EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        }
    }
}

} // namespace
} // namespace velmora::cli
