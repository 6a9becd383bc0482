#include "analysis/BirthChart.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace velmora::analysis {
namespace {

using test::G;
using test::Tables;
using test::U;

Pillars P(const char* year, const char* month, const char* day, const char* hour) {
    return {G(year), G(month), G(day), G(hour)};
}

BirthMoment Moment(int year, int month, int day, int hour) {
    return BirthMoment::make(year, month, day, hour).value();
}

TEST(BirthChart, countsTheElementsOfTheFourPillars) {
    const struct {
        Pillars pillars;
        const char* elementText;
        std::array<int, 5> counts; // 金 木 水 火 土
        const char* missing;
    } cases[] = {
        {P("甲子", "丙寅", "戊辰", "庚午"), "木,水,火,木,土,土,金,火,", {1, 2, 1, 2, 2}, ""},
        {P("丙寅", "庚寅", "戊午", "丁巳"), "火,木,金,木,土,火,火,火,", {1, 2, 0, 4, 1}, "水  "},
        // Several missing: always in the order 金 木 水 火 土, whatever the pillar order
        {P("甲寅", "乙卯", "丙寅", "丁卯"), "木,木,木,木,火,木,火,木,", {0, 6, 0, 2, 0}, "金  水  土  "},
        {P("丁卯", "丙寅", "乙卯", "甲寅"), "火,木,火,木,木,木,木,木,", {0, 6, 0, 2, 0}, "金  水  土  "},
        // A pillar that is no stem-branch pair adds nothing
        {P("甲子", "xx", "戊辰", "庚午"), "木,水,土,土,金,火,", {1, 1, 1, 1, 2}, ""},
    };
    for (const auto& c : cases) {
        const BirthChart chart = ChartFromPillars(Tables(), c.pillars);
        EXPECT_EQ(U(chart.elementText), c.elementText);
        EXPECT_EQ(chart.elementCounts, c.counts) << c.elementText;
        EXPECT_EQ(U(chart.missing), c.missing) << c.elementText;
    }
}

TEST(BirthChart, linesShowCountsMissingAndFavourableElement) {
    const auto full = ChartLines(ChartFromPillars(Tables(), P("甲子", "丙寅", "戊辰", "庚午")), G("鼠"));
    EXPECT_EQ(U(full[0]), "属相：鼠\r\n");
    EXPECT_EQ(U(full[1]), "四柱：甲子年 丙寅月 戊辰日 庚午时\r\n");
    EXPECT_EQ(U(full[2]), "八字：甲子 丙寅 戊辰 庚午\r\n");
    EXPECT_EQ(U(full[3]), "五行：木,水,火,木,土,土,金,火,\r\n");
    EXPECT_EQ(U(full[4]), "纳音：海中金 炉中火 大林木 路旁土\r\n");
    EXPECT_EQ(U(full[5]), "五行： 木,水,火,木,土,土,金,火,\r\n");
    EXPECT_EQ(U(full[6]), "五行个数： 金：1个  木：2个  水：1个  火：2个  土：2个\r\n");
    EXPECT_EQ(U(full[7]), "五行缺：\r\n");
    EXPECT_EQ(U(full[8]), "此喜用神：生辰八字不缺\r\n");

    const auto lacking = ChartLines(ChartFromPillars(Tables(), P("丙寅", "庚寅", "戊午", "丁巳")), G("虎"));
    EXPECT_EQ(U(lacking[7]), "五行缺：水  \r\n");
    EXPECT_EQ(U(lacking[8]), "此喜用神为:水  \r\n");
}

TEST(BirthChart, chartsOfRealMomentsHaveEightElementsAndFollowTheStartOfSpring) {
    // 立春 2019 fell at 11:14 on 4 February.
    const auto before = BirthChartLines(Tables(), Moment(2019, 2, 4, 10));
    const auto after = BirthChartLines(Tables(), Moment(2019, 2, 4, 12));
    EXPECT_EQ(U(before[0]), "属相：狗\r\n");
    EXPECT_EQ(U(after[0]), "属相：猪\r\n");
    EXPECT_TRUE(U(before[1]).starts_with("四柱：戊戌年 乙丑月")) << U(before[1]);
    EXPECT_TRUE(U(after[1]).starts_with("四柱：己亥年 丙寅月")) << U(after[1]);

    for (const BirthMoment& moment :
         {Moment(1900, 1, 1, 0), Moment(1984, 2, 2, 23), Moment(2019, 5, 5, 5), Moment(2100, 12, 31, 23)}) {
        const BirthChart chart = ComputeBirthChart(Tables(), moment);
        int total = 0;
        for (const int count : chart.elementCounts)
            total += count;
        EXPECT_EQ(total, 8) << moment.year();
        EXPECT_EQ(FirstMissingElement(chart), chart.missing.view().substr(0, 2));
    }
}

} // namespace
} // namespace velmora::analysis
