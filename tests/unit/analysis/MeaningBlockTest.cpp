#include "analysis/MeaningBlock.h"

#include "knowledge/KnowledgeTables.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace velmora::analysis {
namespace {

using test::G;
using test::Tables;
using test::U;

TEST(MeaningBlockLines, headsTheBlockInTheReportHeadingStyle) {
    const auto lines = MeaningBlockLines(Tables(), G(""));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(U(lines[0].text), "----------------------字义------------------------------------\r\n");
    EXPECT_EQ(lines[0].colour, kReportMagenta);
    // The same width as the report's own headings.
    const auto report = ShowEvaluation(Tables(), G("王"), G("明"), BirthMoment::make(2019, 3, 10, 5).value(),
                                       RunTraces{}, std::nullopt);
    EXPECT_EQ(lines[0].text.size(), report[1].text.size());
    EXPECT_EQ(report[1].colour, kReportMagenta);
}

TEST(MeaningBlockLines, describesEachGivenNameCharacter) {
    const auto lines = MeaningBlockLines(Tables(), G("璟长"));
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(U(lines[1].text), "璟（jǐng）：玉的光彩\r\n");
    EXPECT_EQ(lines[1].colour, kReportBlue);
    EXPECT_EQ(U(lines[2].text), "　　通用规范汉字：二级；字义：褒；名字中占比：男0.015%，女0.043%；偏女\r\n");
    EXPECT_EQ(U(lines[3].text), "长（cháng）：长久，长远\r\n"); // the reading names use, not zhǎng
    EXPECT_TRUE(U(lines[4].text).starts_with("　　通用规范汉字：一级；字义：褒；名字中占比：男0.093%，女0.025%；偏男"))
        << U(lines[4].text);
}

TEST(MeaningBlockLines, warnsOfACharacterOutsideTheTableOrOfANegativeMeaning) {
    const auto outside = MeaningBlockLines(Tables(), G("珮"));
    ASSERT_EQ(outside.size(), 4u);
    EXPECT_TRUE(U(outside[2].text).starts_with("　　通用规范汉字：表外；")) << U(outside[2].text);
    EXPECT_EQ(outside[3].colour, kReportRed);
    EXPECT_NE(U(outside[3].text).find("不在《通用规范汉字表》内"), std::string::npos);

    const auto negative = MeaningBlockLines(Tables(), G("枭"));
    ASSERT_EQ(negative.size(), 4u);
    EXPECT_NE(U(negative[2].text).find("字义：贬"), std::string::npos);
    EXPECT_EQ(negative[3].colour, kReportRed);
    EXPECT_NE(U(negative[3].text).find("贬义"), std::string::npos);

    // A plain character draws no warning.
    EXPECT_EQ(MeaningBlockLines(Tables(), G("明")).size(), 3u);
}

TEST(MeaningBlockLines, aCharacterWithoutFactsStillShowsItsReadingAndLevel) {
    const auto lines = MeaningBlockLines(Tables(), G("龘"));
    ASSERT_EQ(lines.size(), 4u); // 龘 is outside the table
    EXPECT_EQ(U(lines[1].text), "龘（dá）：暂无释义\r\n");
    EXPECT_EQ(U(lines[2].text), "　　通用规范汉字：表外；字义：中；名字中占比：男0%，女0%；中性\r\n");
}

TEST(SharePercent, roundsToThreeDecimals) {
    EXPECT_EQ(U(SharePercent(0.020392)), "2.039%");
    EXPECT_EQ(U(SharePercent(0.0000244)), "0.002%");
    EXPECT_EQ(U(SharePercent(0.0)), "0%");
    EXPECT_EQ(U(SharePercent(1.0)), "100.000%");
}

} // namespace
} // namespace velmora::analysis
