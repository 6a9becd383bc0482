#include "analysis/FavourableBlock.h"

#include "analysis/BirthChart.h"
#include "analysis/FavourableElements.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <set>

namespace velmora::analysis {
namespace {

using test::G;
using test::Tables;
using test::U;

BirthMoment Moment(int year, int month, int day, int hour) {
    return BirthMoment::make(year, month, day, hour).value();
}

std::vector<std::string> Texts(const std::vector<StyledLine>& lines) {
    std::vector<std::string> texts;
    for (const StyledLine& line : lines) {
        texts.push_back(U(line.text));
    }
    return texts;
}

// Full blocks (U+2588) in a UTF-8 line.
int Blocks(const std::string& line) {
    int blocks = 0;
    for (std::size_t pos = line.find("█"); pos != std::string::npos; pos = line.find("█", pos + 1)) {
        ++blocks;
    }
    return blocks;
}

TEST(FavourableBlock, barsHaveOneBlockForEveryFivePercent) {
    const struct {
        int percentage;
        int blocks;
    } cases[] = {{0, 0}, {2, 0}, {3, 1}, {7, 1}, {8, 2}, {32, 6}, {33, 7}, {100, 20}};
    for (const auto& c : cases) {
        EXPECT_EQ(Blocks(U(StrengthBar(c.percentage))), c.blocks) << c.percentage;
    }
    // the block survives the trip through GBK (A8 80)
    EXPECT_EQ(StrengthBar(5).bytes(), "\xA8\x80");
}

TEST(FavourableBlock, showsEachElementInItsColourWithTheDayMasterMarked) {
    // 丁丑 庚戌 辛卯 戊戌: 金34 木9 水2 火13 土42, day master 辛 金, 偏强. The chart's element rows lack 水, which
    // is also the method's first favourable element.
    const BirthMoment moment = Moment(1997, 10, 16, 20);
    const BirthChart chart = ComputeBirthChart(Tables(), moment);
    ASSERT_EQ(U(FirstMissingElement(chart)), "水");
    const auto styled = FavourableBlockLines(FavourableElementsOf(chart), FirstMissingElement(chart));
    const auto lines = Texts(styled);
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[0], "----------------------五行喜用--------------------------------\r\n");
    EXPECT_EQ(styled[0].colour, kReportMagenta);

    const struct {
        const char* line;
        Element element;
    } bars[] = {
        {"木 ██ 9\r\n", Element::Wood},         {"火 ███ 13\r\n", Element::Fire},
        {"土 ████████ 42\r\n", Element::Earth}, {"金 ███████ 34（日主）\r\n", Element::Metal},
        {"水  2\r\n", Element::Water},
    };
    std::set<std::tuple<int, int, int>> colours;
    for (std::size_t i = 0; i < std::size(bars); ++i) {
        EXPECT_EQ(lines[1 + i], bars[i].line);
        EXPECT_EQ(styled[1 + i].colour, ElementColour(bars[i].element));
        const Colour c = styled[1 + i].colour;
        colours.insert({c.red, c.green, c.blue});
    }
    EXPECT_EQ(colours.size(), 5u); // five colours, none the report's own blue
    EXPECT_FALSE(colours.contains({kReportBlue.red, kReportBlue.green, kReportBlue.blue}));

    EXPECT_EQ(lines[6], "日主：辛金，偏强\r\n");
    EXPECT_EQ(lines[7], "喜（扶抑法）：水、木、火\r\n");
    EXPECT_EQ(lines[8], "忌（扶抑法）：土、金\r\n");
    EXPECT_TRUE(lines[9].starts_with("理由：日主辛金生于戌月")) << lines[9];
    EXPECT_TRUE(lines[10].starts_with("调候：")) << lines[10];
    // both name 水 first: no note
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_TRUE(lines[11].starts_with("说明：")) << lines[11];
    EXPECT_NE(lines[11].find("不是对孩子命运的预测"), std::string::npos);
}

TEST(FavourableBlock, notesTheSpecifiedLineOnlyWhereTheTwoDiffer) {
    const struct {
        const char* what;
        BirthChart chart;
        bool note;
    } cases[] = {
        {"lacks 金, the method's first favourable element is 火", ComputeBirthChart(Tables(), Moment(2019, 1, 10, 5)),
         true},
        {"lacks 金 and 火, the method's first favourable element is 金",
         ComputeBirthChart(Tables(), Moment(2019, 5, 5, 5)), false},
        {"lacks nothing, the method still names favourable elements",
         ChartFromPillars(Tables(), Pillars{G("甲子"), G("丙寅"), G("戊辰"), G("庚午")}), true},
    };
    for (const auto& c : cases) {
        const FavourableElements elements = FavourableElementsOf(c.chart);
        ASSERT_FALSE(elements.favourable.empty()) << c.what;
        bool noted = false;
        for (const std::string& line : Texts(FavourableBlockLines(elements, FirstMissingElement(c.chart)))) {
            noted = noted || line == "注：上文“此喜用神”按所缺五行而定，本段按扶抑法而定。\r\n";
        }
        EXPECT_EQ(noted, c.note) << c.what;
    }
}

TEST(FavourableBlock, userNamedElementsAreMarkedAndNothingIsAvoided) {
    const BirthChart chart = ComputeBirthChart(Tables(), Moment(1997, 10, 16, 20));
    const FavourableElements named = WithUserFavourable(FavourableElementsOf(chart), {Element::Wood, Element::Water});
    const auto lines = Texts(FavourableBlockLines(named, FirstMissingElement(chart)));
    std::string all;
    for (const std::string& line : lines) {
        all += line;
    }
    EXPECT_NE(all.find("喜（用户指定）：木、水\r\n"), std::string::npos) << all;
    EXPECT_EQ(all.find("扶抑法）"), std::string::npos) << all;
    EXPECT_EQ(all.find("忌（"), std::string::npos) << all;
    EXPECT_NE(all.find("本段按用户指定而定"), std::string::npos) << all;    // 木 first, the chart lacks 水
    EXPECT_NE(all.find("金 ███████ 34（日主）"), std::string::npos) << all; // the strengths stay the chart's
}

} // namespace
} // namespace velmora::analysis
