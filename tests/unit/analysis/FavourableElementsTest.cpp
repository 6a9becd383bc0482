#include "analysis/FavourableElements.h"

#include "analysis/BirthChart.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <span>
#include <stdexcept>

namespace velmora::analysis {
namespace {

using test::G;
using test::Tables;
using test::U;

BirthMoment Moment(int year, int month, int day, int hour) {
    return BirthMoment::make(year, month, day, hour).value();
}

// Elements written as a UTF-8 text such as "水金土", in order.
ElementList Elements(std::string_view utf8) {
    ElementList list;
    const GbkText gbk = G(utf8);
    for (std::size_t pos = 0; pos < gbk.size(); pos += 2) {
        list.push_back(ElementOfName(gbk.view().substr(pos, 2)).value());
    }
    return list;
}

std::string Names(const ElementList& list) {
    std::string names;
    for (const Element element : list) {
        names += U(ElementName(element));
    }
    return names;
}

using Numbers = std::array<int, kElementCount>; // 金 木 水 火 土

// Charts worked by hand from the documented method. Per branch, the hidden stems give (in units of 10 per branch):
// 子 水10; 丑 土6 水3 金1; 寅 木6 火3 土1; 卯 木10; 辰 土6 木3 水1; 巳 火6 土3 金1; 午 火7 土3; 未 土6 火3 木1;
// 申 金6 水3 土1; 酉 金10; 戌 土6 金3 火1; 亥 水7 木3. Percentages: 100·s/T rounded down, the units left over to
// the largest remainders 100·s mod T.
struct HandWorkedChart {
    const char* what;
    BirthMoment moment;
    const char* pillars; // year month day hour
    Numbers counts;
    Numbers strengths;
    int total;
    int party;
    DayMasterStrength strength;
    int shareTenths;
    Numbers percentages;
    const char* favourable;
    const char* unfavourable;
    bool climate;
};

const HandWorkedChart kHandWorked[] = {
    // 丁丑 庚戌 辛卯 戊戌, day master 辛 金. Stems 火10 金10 金10 土10; 丑 土6 水3 金1; 戌 twice 土12 金6 火2;
    // 卯 木10; 戌 土6 金3 火1. 戌 month: 土12 金11 火10 木9 水8. s = 330 90 24 130 408, T = 982.
    // p = 金330 + 土408 = 738; 73800 ≥ 55·982 = 54010: 偏强 (75.1%). Favourable: what 金 produces (水24), controls
    // (木90), is controlled by (火130), weakest first; unfavourable 土408, 金330. Percentages 33 9 2 13 41 leave 2,
    // remainders 594 162 436 234 538: 金 and 土 get one.
    {"clearly strong",
     Moment(1997, 10, 16, 20),
     "丁丑 庚戌 辛卯 戊戌",
     {30, 10, 3, 13, 34},
     {330, 90, 24, 130, 408},
     982,
     738,
     DayMasterStrength::Strong,
     751,
     {34, 9, 2, 13, 42},
     "水木火",
     "土金",
     false},
    // 庚子 甲申 戊子 壬戌, day master 戊 土. Stems 金10 木10 土10 水10; 子 水10; 申 twice 金12 水6 土2; 子 水10;
    // 戌 土6 金3 火1. 申 month: 金12 水11 土10 火9 木8. s = 300 80 396 9 180, T = 965.
    // p = 土180 + 火9 = 189; 18900 ≤ 45·965 = 43425: 偏弱 (19.6%). Favourable 火9, 土180; unfavourable what 土
    // produces (金300), controls (水396), is controlled by (木80), strongest first. Percentages 31 8 41 0 18 leave
    // 2, remainders 85 280 35 900 630: 火 and 土.
    {"clearly weak",
     Moment(2020, 8, 13, 20),
     "庚子 甲申 戊子 壬戌",
     {25, 10, 36, 1, 18},
     {300, 80, 396, 9, 180},
     965,
     189,
     DayMasterStrength::Weak,
     196,
     {31, 8, 41, 1, 19},
     "火土",
     "水金木",
     false},
    // 壬午 己酉 己酉 己巳, day master 己 土. Stems 水10 土30; 午 火7 土3; 酉 twice 金20; 酉 金10; 巳 火6 土3 金1.
    // 酉 month: 金12 水11 土10 火9 木8. s = 372 0 110 117 360, T = 959.
    // p = 土360 + 火117 = 477; 43155 < 47700 < 52745: 中和 (49.7%). 5·s against 959: 金1860 and 土1800 above
    // (unfavourable, strongest first), 木0, 水550, 火585 below (favourable, weakest first). Percentages 38 0 11 12 37
    // leave 2, remainders 758 0 451 192 517: 金 and 土.
    {"balanced",
     Moment(2002, 10, 8, 10),
     "壬午 己酉 己酉 己巳",
     {31, 0, 10, 13, 36},
     {372, 0, 110, 117, 360},
     959,
     477,
     DayMasterStrength::Balanced,
     497,
     {39, 0, 11, 12, 38},
     "木水火",
     "金土",
     false},
    // 壬寅 壬子 辛卯 己丑, day master 辛 金. Stems 水20 金10 土10; 寅 木6 火3 土1; 子 twice 水20; 卯 木10;
    // 丑 土6 水3 金1. 子 month: 水12 木11 金10 土9 火8. s = 110 176 516 24 153, T = 979.
    // p = 金110 + 土153 = 263 ≤ 44055/100: 偏弱 (26.9%). Favourable 金110, 土153; unfavourable 水516, 木176, 火24.
    // Winter month and 10·24 = 240 < 979: 火 leaves the unfavourable list and becomes the first favourable element.
    // Percentages 11 17 52 2 15 leave 3, remainders 231 957 692 442 615: 木, 水, 土.
    {"winter short of fire",
     Moment(1962, 12, 19, 1),
     "壬寅 壬子 辛卯 己丑",
     {11, 16, 43, 3, 17},
     {110, 176, 516, 24, 153},
     979,
     263,
     DayMasterStrength::Weak,
     269,
     {11, 18, 53, 2, 16},
     "火金土",
     "水木",
     true},
    // 己酉 辛未 丁未 辛亥, day master 丁 火. Stems 土10 金20 火10; 酉 金10; 未 twice 土12 火6 木2; 未 土6 火3 木1;
    // 亥 水7 木3. 未 month: 土12 金11 火10 木9 水8. s = 330 54 56 190 336, T = 966.
    // p = 火190 + 木54 = 244; 24400 ≤ 43470: 偏弱 (25.3%). Favourable 木54, 火190; unfavourable 土336, 金330, 水56.
    // Summer month and 10·56 = 560 < 966: 水 moves to the front of the favourable list. Percentages 34 5 5 19 34
    // leave 3, remainders 156 570 770 646 756: 水, 土, 火.
    {"summer short of water",
     Moment(2029, 7, 16, 21),
     "己酉 辛未 丁未 辛亥",
     {30, 6, 7, 19, 28},
     {330, 54, 56, 190, 336},
     966,
     244,
     DayMasterStrength::Weak,
     253,
     {34, 5, 6, 20, 35},
     "水木火",
     "土金",
     true},
    // 清明 1991 fell at 15:05 on 5 April: at 15:00 the month is still 辛卯, at 16:00 壬辰; hour and day stay.
    // 辛未 辛卯 乙巳 甲申, day master 乙 木. Stems 金20 木20; 未 土6 火3 木1; 卯 twice 木20; 巳 火6 土3 金1;
    // 申 金6 水3 土1. 卯 month: 木12 火11 水10 金9 土8. s = 243 492 30 99 80, T = 944.
    // p = 木492 + 水30 = 522; 52200 ≥ 51920: 偏强 (55.2%). Favourable 土80, 火99, 金243; unfavourable 木, 水.
    // Percentages 25 52 3 10 8 leave 2, remainders 700 112 168 460 448: 金, 火.
    {"an hour before 清明",
     Moment(1991, 4, 5, 15),
     "辛未 辛卯 乙巳 甲申",
     {27, 41, 3, 9, 10},
     {243, 492, 30, 99, 80},
     944,
     522,
     DayMasterStrength::Strong,
     552,
     {26, 52, 3, 11, 8},
     "土火金",
     "木水",
     false},
    // 辛未 壬辰 乙巳 甲申. Stems 金10 水10 木20; 未 土6 火3 木1; 辰 twice 土12 木6 水2; 巳 火6 土3 金1;
    // 申 金6 水3 土1. 辰 month: 土12 金11 火10 木9 水8. s = 187 243 120 90 264, T = 904.
    // p = 木243 + 水120 = 363; 36300 ≤ 40680: 偏弱 (40.2%). Favourable 水120, 木243; unfavourable 土264, 金187,
    // 火90. Percentages 20 26 13 9 29 leave 3, remainders 620 796 248 864 184: 火, 木, 金.
    {"an hour after 清明",
     Moment(1991, 4, 5, 16),
     "辛未 壬辰 乙巳 甲申",
     {17, 27, 15, 9, 22},
     {187, 243, 120, 90, 264},
     904,
     363,
     DayMasterStrength::Weak,
     402,
     {21, 27, 13, 10, 29},
     "水木",
     "土金火",
     false},
};

TEST(FavourableElements, handWorkedChartsGiveTheDocumentedNumbersAndLists) {
    for (const HandWorkedChart& c : kHandWorked) {
        SCOPED_TRACE(c.what);
        const BirthChart chart = ComputeBirthChart(Tables(), c.moment);
        const Pillars& p = chart.pillars;
        ASSERT_EQ(U(p.year) + " " + U(p.month) + " " + U(p.day) + " " + U(p.hour), c.pillars);

        const FavourableElements e = ComputeFavourableElements(Tables(), c.moment);
        EXPECT_EQ(e.counts, c.counts);
        EXPECT_EQ(e.strengths, c.strengths);
        EXPECT_EQ(e.total, c.total);
        EXPECT_EQ(U(e.dayMaster), U(p.day.view().substr(0, 2)));
        EXPECT_EQ(e.party, c.party);
        EXPECT_EQ(e.dayMasterStrength, c.strength);
        EXPECT_EQ(PartyShareTenths(e), c.shareTenths);
        EXPECT_EQ(e.percentages, c.percentages);
        EXPECT_EQ(Names(e.favourable), c.favourable);
        EXPECT_EQ(Names(e.unfavourable), c.unfavourable);
        EXPECT_EQ(e.climateRule, c.climate);
        EXPECT_FALSE(e.userSpecified);

        // the chart and the moment give the same result
        const FavourableElements fromChart = FavourableElementsOf(chart);
        EXPECT_EQ(fromChart.percentages, e.percentages);
        EXPECT_EQ(fromChart.favourable, e.favourable);
    }
}

TEST(FavourableElements, tiesGoInTheOrderMetalWoodWaterFireEarth) {
    // 戊申 庚子 辛亥 乙酉, day master 辛 金. Stems 土10 金20 木10; 申 金6 水3 土1; 子 twice 水20; 亥 水7 木3;
    // 酉 金10. 子 month: 水12 木11 金10 土9 火8. s = 360 143 360 0 99, T = 962; p = 360 + 99 = 459, between
    // 43290 and 52910: 中和. 5·s: 金 and 水 1800 above, 火0, 土495, 木715 below.
    // 金 and 水 tie at 360: 金 first. Percentages 37 14 37 0 10 leave 2, remainders 406 832 406 0 280: 木, then
    // 金 before 水 at 406. Winter with fire 0 < T/10: the condition holds, and 火 is already first.
    const FavourableElements e = FavourableElementsOf(Pillars{G("戊申"), G("庚子"), G("辛亥"), G("乙酉")});
    EXPECT_EQ(e.strengths, (Numbers{360, 143, 360, 0, 99}));
    EXPECT_EQ(e.dayMasterStrength, DayMasterStrength::Balanced);
    EXPECT_EQ(e.percentages, (Numbers{38, 15, 37, 0, 10}));
    EXPECT_EQ(Names(e.favourable), "火土木");
    EXPECT_EQ(Names(e.unfavourable), "金水");
    EXPECT_TRUE(e.climateRule);
}

// Properties over moments drawn from 1900 to 2100.
TEST(FavourableElements, everyChartKeepsTheMethodsSumsAndOrders) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> year(1900, 2100), month(1, 12), day(1, 28), hour(0, 23);
    for (int drawn = 0; drawn < 2000; ++drawn) {
        const BirthMoment moment = Moment(year(random), month(random), day(random), hour(random));
        const FavourableElements e = ComputeFavourableElements(Tables(), moment);
        SCOPED_TRACE(testing::Message() << moment.year() << '-' << moment.month() << '-' << moment.day() << 'T'
                                        << moment.hour());
        int counted = 0;
        int weighted = 0;
        int percent = 0;
        for (std::size_t i = 0; i < kElementCount; ++i) {
            counted += e.counts[i];
            weighted += e.strengths[i];
            percent += e.percentages[i];
            // a whole percentage is its exact share rounded down or up
            const long long exact100 = 100LL * e.strengths[i];
            EXPECT_LE(static_cast<long long>(e.percentages[i]) * e.total, exact100 + e.total - 1);
            EXPECT_GE(static_cast<long long>(e.percentages[i] + 1) * e.total, exact100 + 1);
        }
        EXPECT_EQ(counted, 90);
        EXPECT_EQ(weighted, e.total);
        EXPECT_EQ(percent, 100);

        // no element is both favourable and unfavourable, or listed twice
        for (const Element element : kChartElementOrder) {
            const auto inFavourable = std::count(e.favourable.begin(), e.favourable.end(), element);
            const auto inUnfavourable = std::count(e.unfavourable.begin(), e.unfavourable.end(), element);
            EXPECT_LE(inFavourable + inUnfavourable, 1);
        }
        // favourable weakest first after any climate element, unfavourable strongest first
        const auto strength = [&](Element element) { return e.strengths[ElementIndex(element)]; };
        const std::size_t sortedFrom = e.climateRule ? 1 : 0;
        for (std::size_t i = sortedFrom + 1; i < e.favourable.size(); ++i) {
            EXPECT_LE(strength(e.favourable[i - 1]), strength(e.favourable[i]));
        }
        for (std::size_t i = 1; i < e.unfavourable.size(); ++i) {
            EXPECT_GE(strength(e.unfavourable[i - 1]), strength(e.unfavourable[i]));
        }
        if (e.climateRule) {
            ASSERT_FALSE(e.favourable.empty());
            const Element climate = e.favourable.front();
            EXPECT_TRUE(climate == Element::Fire || climate == Element::Water);
            EXPECT_LT(10 * strength(climate), e.total);
        }
        // strong and weak charts split all five elements between the lists
        if (e.dayMasterStrength != DayMasterStrength::Balanced) {
            EXPECT_EQ(e.favourable.size() + e.unfavourable.size(), kElementCount);
        }
        // the share shown falls on the same side of 45% and 55% as the integer rule
        const int share = PartyShareTenths(e);
        if (e.dayMasterStrength == DayMasterStrength::Strong) {
            EXPECT_GE(share, 550);
        } else if (e.dayMasterStrength == DayMasterStrength::Weak) {
            EXPECT_LE(share, 450);
        } else {
            EXPECT_GT(share, 450);
            EXPECT_LT(share, 550);
        }
        for (const GbkText& reason : std::span(e.reasons).first(5)) {
            EXPECT_FALSE(reason.empty());
        }
    }
}

TEST(FavourableElements, reasonsCarryEachStepsNumbers) {
    const FavourableElements e = ComputeFavourableElements(Tables(), Moment(1997, 10, 16, 20));
    EXPECT_NE(U(e.reason(FavourableStep::Counts)).find("金30、木10、水3、火13、土34，共90分"), std::string::npos)
        << U(e.reason(FavourableStep::Counts));
    EXPECT_NE(U(e.reason(FavourableStep::Season)).find("生于戌月，旺、相、休、囚、死依次为土、金、火、木、水"),
              std::string::npos)
        << U(e.reason(FavourableStep::Season));
    EXPECT_NE(U(e.reason(FavourableStep::Season)).find("合计982"), std::string::npos);
    EXPECT_EQ(U(e.reason(FavourableStep::DayMaster)),
              "日主辛金生于戌月，金与生它的土合占全部力量的75.1%，达到55%，属偏强。");
    EXPECT_NE(U(e.reason(FavourableStep::Lists)).find("偏强"), std::string::npos);
    EXPECT_NE(U(e.reason(FavourableStep::Climate)).find("不在冬夏"), std::string::npos);
    EXPECT_TRUE(e.reason(FavourableStep::UserNamed).empty());

    const FavourableElements winter = ComputeFavourableElements(Tables(), Moment(1962, 12, 19, 1));
    EXPECT_EQ(U(winter.reason(FavourableStep::Climate)),
              "生于冬季（亥、子、丑月），火的力量24不足合计979的一成，需要调候，火列为第一喜用。");
}

TEST(FavourableElements, pillarsThatAreNoStemBranchPairAreRefused) {
    EXPECT_THROW(FavourableElementsOf(Pillars{G("甲子"), G("xx"), G("戊辰"), G("庚午")}), std::invalid_argument);
    EXPECT_THROW(FavourableElementsOf(Pillars{G("甲子"), G("甲丑"), G("戊辰"), G("庚午")}), std::invalid_argument);
    EXPECT_THROW(FavourableElementsOf(Pillars{}), std::invalid_argument);
}

TEST(FavourableElements, theElementCyclesAreTheCustomaryOnes) {
    const struct {
        const char* element;
        const char* produces;
        const char* controls;
    } cycles[] = {{"木", "火", "土"}, {"火", "土", "金"}, {"土", "金", "水"}, {"金", "水", "木"}, {"水", "木", "火"}};
    for (const auto& c : cycles) {
        const Element element = Elements(c.element).front();
        EXPECT_EQ(Names({ProducedBy(element)}), c.produces);
        EXPECT_EQ(Names({ControlledBy(element)}), c.controls);
        EXPECT_EQ(ProducerOf(ProducedBy(element)), element);
        EXPECT_EQ(ControllerOf(ControlledBy(element)), element);
    }
    EXPECT_EQ(ElementOfName(G(" 水 ")), Element::Water);
    EXPECT_EQ(ElementOfName(G("　金")), Element::Metal);
    EXPECT_EQ(ElementOfName(G("水木")), std::nullopt);
    EXPECT_EQ(ElementOfName(G("")), std::nullopt);
}

// Elements the user names.
TEST(FavourableElements, parsesElementNamesInTheirOrder) {
    const struct {
        const char* text;
        const char* elements; // empty: refused
        const char* message;  // part of the error
    } cases[] = {
        {"水木", "水木", nullptr},    {"土", "土", nullptr},          {"金木水火土", "金木水火土", nullptr},
        {"火金", "火金", nullptr},    {"", "", "请至少填写一种五行"}, {"水水", "", "“水”重复了"},
        {"木水木", "", "“木”重复了"}, {"风", "", "“风”不是五行"},     {"水,木", "", "“,”不是五行"},
        {"水 木", "", "“ ”不是五行"}, {"water", "", "“w”不是五行"},
    };
    for (const auto& c : cases) {
        const Result<ElementList> parsed = ParseElementNames(G(c.text));
        if (c.message == nullptr) {
            ASSERT_TRUE(parsed.ok()) << c.text;
            EXPECT_EQ(Names(*parsed), c.elements);
        } else {
            ASSERT_FALSE(parsed.ok()) << c.text;
            EXPECT_NE(parsed.error().message.find(c.message), std::string::npos) << parsed.error().message;
            EXPECT_EQ(parsed.error().kind, ErrorKind::Input);
        }
    }
}

TEST(FavourableElements, userNamedElementsReplaceTheListsAndAreMarked) {
    const FavourableElements computed = ComputeFavourableElements(Tables(), Moment(1997, 10, 16, 20));
    const FavourableElements named = WithUserFavourable(computed, Elements("土金"));
    EXPECT_TRUE(named.userSpecified);
    EXPECT_EQ(Names(named.favourable), "土金"); // the very elements the method finds unfavourable, in the user's order
    EXPECT_TRUE(named.unfavourable.empty());
    EXPECT_EQ(named.percentages, computed.percentages);
    EXPECT_EQ(named.dayMasterStrength, computed.dayMasterStrength);
    EXPECT_EQ(named.climateRule, computed.climateRule);
    EXPECT_NE(U(named.reason(FavourableStep::UserNamed)).find("用户指定：土、金"), std::string::npos)
        << U(named.reason(FavourableStep::UserNamed));
    EXPECT_FALSE(computed.userSpecified);
}

} // namespace
} // namespace velmora::analysis
