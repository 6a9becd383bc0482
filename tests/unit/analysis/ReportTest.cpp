#include "analysis/Report.h"

#include "analysis/BirthChart.h"
#include "knowledge/Elements.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>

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
    for (const StyledLine& line : lines)
        texts.push_back(U(line.text));
    return texts;
}

const std::string* FindLine(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines) {
        if (line.starts_with(prefix))
            return &line;
    }
    return nullptr;
}

TEST(ReportScore, capsTheRawScoreBeforeAnyRun) {
    const auto lines = ShowEvaluation(Tables(), G("王"), G("小明"), Moment(2019, 3, 10, 5), RunTraces{}, std::nullopt);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(U(lines[0].text), "名字总分（仅供参考）：100\r\n") << "raw score 106";
    EXPECT_EQ(lines[0].colour, kReportRed);
}

TEST(ReportScore, followsTheElementRulesOfTheLatestRunLength) {
    const GbkText xiao = G("小");
    const GbkText ming = G("明");
    const GbkView first = knowledge::CharacterElement(Tables(), xiao);
    const GbkView last = knowledge::CharacterElement(Tables(), ming);
    ASSERT_NE(first, last) << "the cases need 小 and 明 to differ in element";
    const GbkText other =
        G(U(first) == "金" || U(last) == "金" ? (U(first) == "土" || U(last) == "土" ? "木" : "土") : "金");
    const GbkText given = xiao + ming;
    const struct {
        int lastRunLength;
        int raw;
        GbkText missing;
        const char* shown;
    } cases[] = {
        {0, 106, GbkText{}, "100"},
        {0, 80, other, "80"},
        {0, -5, GbkText{}, "-5"},
        // One-character runs: the last character supplies the first missing element, or the score stays below 100
        {1, 106, GbkText{}, "100"},
        {1, 80, GbkText{last}, "100"},
        {1, 106, other, "99"},
        {1, 80, other, "80"},
        // Two-character runs: a match of the first character alone ends at 99, even from a lower score
        {2, 106, GbkText{}, "100"},
        {2, 60, GbkText{first}, "99"},
        {2, 60, GbkText{last}, "100"},
        {2, 106, other, "99"},
        {2, 70, other, "70"},
    };
    for (const auto& c : cases) {
        const RunTraces traces{false, c.lastRunLength};
        EXPECT_EQ(U(ReportScore(Tables(), c.raw, given, c.missing, traces, std::nullopt)), c.shown)
            << "length " << c.lastRunLength << " raw " << c.raw << " missing " << U(c.missing);
    }
}

TEST(ReportScore, showsTheListedScoreAfterARunWithTheFixedCharacter) {
    const RunTraces fixed{true, 2};
    EXPECT_EQ(U(ReportScore(Tables(), 106, G("小明"), GbkText{}, fixed, G("95分"))), "95分");
    // The evaluation button has no listed score: it shows the computed one.
    EXPECT_EQ(U(ReportScore(Tables(), 106, G("小明"), GbkText{}, fixed, std::nullopt)), "100");
    // Without the fixed character a listed score is not used.
    EXPECT_EQ(U(ReportScore(Tables(), 106, G("小明"), GbkText{}, RunTraces{false, 0}, G("95分"))), "100");
}

TEST(ShowEvaluation, writesTheBasicInformationAndGridsOfTheName) {
    const auto styled = ShowEvaluation(Tables(), G("王"), G("小明"), Moment(2019, 3, 10, 5), RunTraces{}, std::nullopt);
    const auto lines = Texts(styled);
    EXPECT_EQ(lines[1], "----------------------基本信息--------------------------------\r\n");
    EXPECT_EQ(styled[1].colour, kReportMagenta);
    EXPECT_EQ(lines[2], "姓名：王小明\r\n");
    EXPECT_EQ(lines[3], "姓名（繁体）：王小明\r\n");
    EXPECT_EQ(lines[4], "农历日期：2019年2月4日\r\n");
    EXPECT_TRUE(lines[5].starts_with("属相："));
    EXPECT_TRUE(lines[9].starts_with("纳音："));
    EXPECT_EQ(lines[10], "名字音韵：wáng—xiǎo—míng\r\n");
    EXPECT_EQ(lines[11], "名字笔画：4—3—8\r\n");
    EXPECT_TRUE(lines[12].starts_with("名字五行：土—"));
    EXPECT_TRUE(lines[13].starts_with("五行： "));
    EXPECT_EQ(lines[17], "五格：天格(5) 人格(7) 地格(11) 外格(9) 总格(15)\r\n");
    EXPECT_EQ(lines[18], "三才：天才(5)→人才(7)→地才(11)\r\n\r\n\r\n");
    EXPECT_EQ(lines[19], "----------------------五格释义--------------------------------\r\n");
    // The explanations run 天 人 地 总 外, each an introduction in red and an entry in blue.
    const char* intros[] = {"天格：", "人格：", "地格：", "总格：", "外格："};
    const char* titles[] = {"第5数理(吉)\r\n", "第7数理(吉)\r\n", "第11数理(吉)\r\n", "第15数理(吉)\r\n",
                            "第9数理(凶)\r\n"};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_TRUE(lines[20 + 2 * i].starts_with(intros[i])) << lines[20 + 2 * i];
        EXPECT_EQ(styled[20 + 2 * i].colour, kReportRed);
        EXPECT_TRUE(lines[21 + 2 * i].starts_with(titles[i])) << lines[21 + 2 * i];
        EXPECT_NE(lines[21 + 2 * i].find("\r\n基业："), std::string::npos);
        EXPECT_NE(lines[21 + 2 * i].find("\r\n含义"), std::string::npos);
        EXPECT_TRUE(lines[21 + 2 * i].ends_with("\r\n\r\n"));
    }
    EXPECT_EQ(lines[30], "----------------------星座解释--------------------------------\r\n");
    EXPECT_TRUE(lines[31].starts_with("3月10日\r\n双鱼座\r\n")) << lines[31];
    EXPECT_TRUE(lines[31].ends_with("\r\n\r\n"));
    EXPECT_NE(lines[32].find("-评分构成-"), std::string::npos) << lines[32];
}

TEST(ShowEvaluation, followsTheStarSignWithTheScoreMeaningSourceSoundAndElementBlocks) {
    const auto styled = ShowEvaluation(Tables(), G("王"), G("子衿"), Moment(2019, 3, 10, 5), RunTraces{}, std::nullopt);
    const auto lines = Texts(styled);
    std::vector<std::string> headings;
    std::size_t starSign = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with("-----")) {
            headings.push_back(lines[i]);
            EXPECT_EQ(styled[i].colour, kReportMagenta) << lines[i];
            // every heading is as wide as the others: a Chinese character counts two columns
            std::size_t columns = 0;
            for (std::size_t pos = 0; pos < lines[i].size(); ++pos) {
                const auto byte = static_cast<unsigned char>(lines[i][pos]);
                columns += byte >= 0xE0 ? 2 : (byte < 0x80 && byte != '\r' && byte != '\n' ? 1 : 0);
            }
            EXPECT_EQ(columns, 62u) << lines[i];
        }
        starSign = lines[i].find("星座解释") != std::string::npos ? i : starSign;
    }
    ASSERT_EQ(headings.size(), 9u);
    EXPECT_NE(headings[3].find("评分构成"), std::string::npos);
    EXPECT_NE(headings[4].find("字义"), std::string::npos);
    EXPECT_NE(headings[5].find("出处"), std::string::npos);
    EXPECT_NE(headings[6].find("音韵"), std::string::npos);
    EXPECT_NE(headings[7].find("五行喜用"), std::string::npos);
    EXPECT_NE(headings[8].find("推荐度"), std::string::npos);
    // the blocks come after the star sign, and each says something about this name
    EXPECT_EQ(lines[starSign + 2], headings[3]);
    std::string rest;
    for (std::size_t i = starSign + 2; i < lines.size(); ++i) {
        rest += lines[i];
    }
    EXPECT_NE(rest.find("衿"), std::string::npos);
    EXPECT_NE(rest.find("青青【子衿】"), std::string::npos) << rest;
    EXPECT_NE(rest.find("wáng"), std::string::npos) << rest;
    EXPECT_NE(rest.find("（日主）"), std::string::npos) << rest;
}

TEST(ShowEvaluation, namePartsDependOnTheGivenNameLength) {
    const BirthMoment moment = Moment(2019, 5, 5, 5);
    const auto one = Texts(ShowEvaluation(Tables(), G("张"), G("伟"), moment, RunTraces{}, std::nullopt));
    EXPECT_EQ(one[3], "姓名（繁体）：張偉\r\n");
    EXPECT_EQ(*FindLine(one, "名字笔画："), "名字笔画：11—11\r\n") << "the surname counted in its traditional form";

    const auto compound = Texts(ShowEvaluation(Tables(), G("欧阳"), G("明"), moment, RunTraces{}, std::nullopt));
    EXPECT_EQ(*FindLine(compound, "名字笔画："), "名字笔画：15-17—8\r\n");
    EXPECT_EQ(*FindLine(compound, "名字音韵："), "名字音韵：ōuyáng—míng\r\n");

    const auto surnameReading = Texts(ShowEvaluation(Tables(), G("单"), G("明"), moment, RunTraces{}, std::nullopt));
    EXPECT_EQ(*FindLine(surnameReading, "名字音韵："), "名字音韵：shàn—míng\r\n");

    const auto three = Texts(ShowEvaluation(Tables(), G("王"), G("小明华"), moment, RunTraces{}, std::nullopt));
    EXPECT_EQ(FindLine(three, "名字音韵："), nullptr);
    EXPECT_EQ(FindLine(three, "名字笔画："), nullptr);
    EXPECT_NE(FindLine(three, "五格："), nullptr);
    EXPECT_NE(FindLine(three, "三才："), nullptr);
}

TEST(ShowEvaluation, theStrokeLineAgreesWithTheTraditionalLineForASurnameKeptAsWritten) {
    const BirthMoment moment = Moment(2019, 5, 5, 5);
    const struct {
        const char* surname;
        const char* traditional;
        const char* strokes;
    } cases[] = {
        {"郁", "姓名（繁体）：郁明\r\n", "名字笔画：13—8\r\n"}, // not 29, the strokes of 鬱
        {"范", "姓名（繁体）：范明\r\n", "名字笔画：11—8\r\n"},
        {"万", "姓名（繁体）：万明\r\n", "名字笔画：15—8\r\n"}, // the count the product quotes
    };
    for (const auto& c : cases) {
        const auto lines = Texts(ShowEvaluation(Tables(), G(c.surname), G("明"), moment, RunTraces{}, std::nullopt));
        EXPECT_EQ(lines[3], c.traditional);
        ASSERT_NE(FindLine(lines, "名字笔画："), nullptr);
        EXPECT_EQ(*FindLine(lines, "名字笔画："), c.strokes);
    }
}

TEST(ShowEvaluation, blocksThatExplainANameNeverCutACharacterOfAnOddName) {
    // The specified lines take such a name as they find it; the blocks after them analyse whole characters only.
    const auto lines =
        Texts(ShowEvaluation(Tables(), G("林"), G("A明"), Moment(2019, 3, 10, 5), RunTraces{}, std::nullopt));
    std::string all;
    for (const std::string& line : lines) {
        all += line;
    }
    EXPECT_EQ(all.find("\xEF\xBF\xBD"), std::string::npos) << "no byte shown as a character it is not";
    for (const char* heading : {"评分构成", "字义", "音韵", "推荐度"}) {
        SCOPED_TRACE(heading);
        const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.starts_with("-----") && line.find(heading) != std::string::npos;
        });
        ASSERT_NE(at, lines.end());
        ASSERT_NE(at + 1, lines.end());
        EXPECT_EQ(*(at + 1), "名字含非汉字字符“A”，本段不作分析\r\n");
    }
}

} // namespace
} // namespace velmora::analysis
