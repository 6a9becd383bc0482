/*
 * Checks the star sign table and StarSignText against each other: every month/day pair from 1/1 to
 * 12/31 must fall in exactly one sign's range, the table must hold twelve distinct names whose
 * descriptions split into three parts, and the text for a date must begin with the date and the
 * sign the ranges pick. Each helper reads the shared Tables() fixture and turns GBK results into
 * UTF-8 with U, so expected strings are written as UTF-8 literals. Months outside 1 to 12 give
 * only the date header, and descriptions are compared byte for byte, line ends included.
 */
#include "analysis/StarSign.h"

#include "knowledge/KnowledgeTables.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace velmora::analysis {
namespace {

using knowledge::StarSign;
using test::Tables;
using test::U;

// The signs in table order; the test below relies on that order starting with 白羊座 and ending with
// 双鱼座.
std::span<const StarSign> StarSigns() {
    return Tables().starSigns().signs();
}

// StarSignText's result as UTF-8, so assertions can compare it with the literals written in this
// file.
std::string Text(int month, int day) {
    return U(StarSignText(Tables(), month, day));
}

TEST(StarSigns, coverEveryDayOfTheYearExactlyOnce) {
    for (int month = 1; month <= 12; ++month) {
        // Days up to 31 are tried in every month, so 2/30 or 4/31 must also match exactly one
        // sign: covers compares ranges only and does not ask whether the day exists.
        for (int day = 1; day <= 31; ++day) {
            int matches = 0;
            for (const StarSign& sign : StarSigns()) {
                matches += sign.covers(month, day) ? 1 : 0;
            }
            // Zero means a gap between ranges and two or more an overlap; the month/day in the
            // message points at the date.
            EXPECT_EQ(matches, 1) << month << "/" << day;
        }
    }
}

TEST(StarSigns, tableHoldsTwelveDistinctSignsWithThreePartDescriptions) {
    ASSERT_EQ(StarSigns().size(), 12u);
    EXPECT_EQ(U(StarSigns().front().name), "白羊座");
    EXPECT_EQ(U(StarSigns().back().name), "双鱼座");
    std::set<std::string> names;
    for (const StarSign& sign : StarSigns()) {
        const std::string name = U(sign.name);
        EXPECT_TRUE(names.insert(name).second) << name << " twice";
        const std::string description = U(sign.description);
        // Exactly two \r\n\r\n breaks give the three parts. If firstBreak is npos, npos + 1 wraps
        // to 0 and the second search restarts from the beginning, finds nothing again, and the
        // ASSERT below stops the test.
        const std::size_t firstBreak = description.find("\r\n\r\n");
        const std::size_t secondBreak = description.find("\r\n\r\n", firstBreak + 1);
        ASSERT_NE(secondBreak, std::string::npos) << name;
        EXPECT_EQ(description.find("\r\n\r\n", secondBreak + 1), std::string::npos) << name;
        EXPECT_NE(description.find("～"), std::string::npos) << name << ": the middle part gives the date span";
        // rfind at position 0 is a starts-with check: the text after the second break, skipped by
        // its 4 bytes, must begin with 是一个：.
        EXPECT_EQ(description.substr(secondBreak + 4).rfind("是一个：", 0), 0u) << name;
    }
}

TEST(StarSignText, takesTheSignFromTheTableRangesNotFromTheDescriptions) {
    const struct {
        int month;
        int day;
        const char* sign;
    } cases[] = {
        {3, 21, "白羊座"},
        {4, 20, "白羊座"},
        {4, 21, "金牛座"},
        {5, 21, "金牛座"},
        {5, 22, "双子座"},
        {12, 21, "射手座"},
        {12, 22, "魔蝎座"},
        {1, 20, "魔蝎座"},
        {1, 21, "水瓶座"},
        {2, 19, "水瓶座"},
        {2, 20, "双鱼座"},
        {3, 20, "双鱼座"},
        {10, 24, "天蝎座"},
        {11, 22, "天蝎座"},
        {7, 23, "狮子座"},
        // Days a month does not have match by comparison alone
        {2, 30, "双鱼座"},
        {4, 31, "金牛座"},
        {3, 0, "双鱼座"},
        {6, -4, "双子座"},
    };
    for (const auto& c : cases) {
        // For {4, 21} the head is 4月21日\r\n金牛座\r\n. The pairs test both ends of each range,
        // including 魔蝎座 wrapping from 12/22 over the year end to 1/20.
        const std::string head = std::to_string(c.month) + "月" + std::to_string(c.day) + "日\r\n" + c.sign + "\r\n";
        EXPECT_EQ(Text(c.month, c.day).rfind(head, 0), 0u) << Text(c.month, c.day);
    }
}

TEST(StarSignText, givesTheDateAloneOutsideTheTwelveMonths) {
    // A month outside 1 to 12 matches no sign, so the sign line is empty and the text ends after
    // it; the day is echoed unchecked, including 0.
    EXPECT_EQ(Text(13, 5), "13月5日\r\n\r\n");
    EXPECT_EQ(Text(0, 0), "0月0日\r\n\r\n");
    EXPECT_EQ(Text(-1, 20), "-1月20日\r\n\r\n");
}

TEST(StarSignText, keepsTheDescriptionsAsWritten) {
    // The whole text is compared, so spacing inside the table's descriptions, such as the blank
    // before \r\n\r\n, is part of what is checked.
    EXPECT_EQ(Text(3, 21), "3月21日\r\n白羊座\r\n勇敢\r\n\r\n3月21日～4月20日 主宰行星：火星 属性：火相星座 \r\n\r\n"
                           "是一个：感情起伏较快的人");
    // Row 8 runs its middle line together; row 11 ends it with a blank, as row 1 does.
    EXPECT_EQ(Text(11, 1), "11月1日\r\n天蝎座\r\n占有\r\n\r\n10月24日～11月22日主宰行星：火星和冥王星属性：水相星座"
                           "\r\n\r\n是一个：有强烈欲望的人");
    EXPECT_EQ(Text(2, 1), "2月1日\r\n水瓶座\r\n多变\r\n\r\n1月21日～2月19日 主宰行星：天王星 属性：风相星座 \r\n\r\n"
                          "是一个：反应多变的人");
    // Row 2 keeps the span its text gives, although it covers 21 April to 21 May.
    EXPECT_NE(Text(5, 21).find("4月20日～5月20日 守护星：金星 属性：土相星座\r\n"), std::string::npos);
}

} // namespace
} // namespace velmora::analysis
