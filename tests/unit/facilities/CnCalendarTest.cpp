/*
 * Checks CnCalendar's lunar dates, four pillars, zodiac animal, sixty-pair cycle and na yin names,
 * and the range check of BirthMoment. One test compares every row of an embedded reference table
 * with the calendar's answers. Others pin the turns at 立春 and at the minute of a solar term.
 * Sweeps over every noon from 1900 to 2100 require the day pillar to step by one cycle position,
 * the lunar date to step by one day, and the year pillar to change only with a 寅 month. A shared
 * calendar instance, Moment and EveryDay build the inputs, and CyclePosition turns a pillar back
 * into its position 1 to 60 so that consecutive pillars can be compared.
 */
#include "facilities/CnCalendar.h"

#include "facilities/EmbeddedTable.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace velmora::data {
// moment (YYYY-MM-DDTHH), lunar year, month, day, leap, year, month, day and hour pillars, animal: lunar-javascript's
// answers for sample moments.
extern const EmbeddedTable kReferenceChecks;
} // namespace velmora::data

namespace velmora {
namespace {

using test::G;
using test::U;

// A single calendar is built on first use and shared by every test, so the sweeps call into one
// instance.
const CnCalendar& Calendar() {
    static const CnCalendar calendar;
    return calendar;
}

BirthMoment Moment(int year, int month, int day, int hour) {
    auto moment = BirthMoment::make(year, month, day, hour);
    // The failure is recorded, and a fixed moment of 2000-01-01 0:00 is returned so the caller
    // gets a value and the test runs on instead of reading an empty result.
    if (!moment) {
        ADD_FAILURE() << "no birth moment " << year << "-" << month << "-" << day << " " << hour;
        return BirthMoment::make(2000, 1, 1, 0).value();
    }
    return moment.value();
}

// Every date of the years firstYear to lastYear, in order, at hour.
std::vector<BirthMoment> EveryDay(int firstYear, int lastYear, int hour) {
    std::vector<BirthMoment> days;
    for (int year = firstYear; year <= lastYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            // Day runs to 31 in every month. make refuses dates such as 2-30 or 4-31, so those are
            // skipped and only real dates are kept, in calendar order.
            for (int day = 1; day <= 31; ++day) {
                if (auto moment = BirthMoment::make(year, month, day, hour)) {
                    days.push_back(moment.value());
                }
            }
        }
    }
    return days;
}

// Position 1 to 60 of a stem-branch text in the cycle; 0 for a text that is no pair.
int CyclePosition(GbkView pair) {
    // Linear search over the cycle. For example, 甲戌 matches at position 11.
    for (int position = 1; position <= 60; ++position) {
        if (CnCalendar::CycleStemBranch(position) == pair) {
            return position;
        }
    }
    return 0;
}

// The position after a position of the cycle.
int NextPosition(int position) {
    // Wraps the end of the cycle: 59 gives 60, and 60 gives 1.
    return position % 60 + 1;
}

std::string Describe(const BirthMoment& moment) {
    return std::to_string(moment.year()) + "-" + std::to_string(moment.month()) + "-" + std::to_string(moment.day()) +
           " " + std::to_string(moment.hour()) + ":00";
}

TEST(CnCalendar, agreesWithTheReferenceLibraryAtEveryReferenceMoment) {
    const EmbeddedTable& rows = data::kReferenceChecks;
    ASSERT_GE(rows.rowCount(), 50u);
    for (std::size_t row = 0; row < rows.rowCount(); ++row) {
        // Reads an integer from part of a cell. Column 0 holds YYYY-MM-DDTHH, so offsets 0 to 3
        // give the year, 5 to 6 the month, 8 to 9 the day and 11 to 12 the hour, skipping the
        // separators.
        const auto number = [&](std::size_t column, std::size_t pos = 0, std::size_t count = std::string_view::npos) {
            return ToInteger(GbkView{rows.cell(row, column).substr(pos, count)});
        };
        const auto text = [&](std::size_t column) { return U(GbkView{rows.cell(row, column)}); };
        SCOPED_TRACE(rows.where(row) + " " + text(0));
        const BirthMoment moment = Moment(number(0, 0, 4), number(0, 5, 2), number(0, 8, 2), number(0, 11, 2));

        const LunarDay lunar = Calendar().LunarDate(moment);
        EXPECT_EQ(lunar.year, number(1));
        EXPECT_EQ(lunar.month, number(2));
        EXPECT_EQ(lunar.day, number(3));
        // Column 4 is 1 for a leap month.
        EXPECT_EQ(lunar.leap, number(4) == 1);

        // Columns 5 to 8 hold the year, month, day and hour pillars, and column 9 holds the
        // animal.
        const Pillars pillars = Calendar().FourPillars(moment);
        EXPECT_EQ(U(pillars.year), text(5));
        EXPECT_EQ(U(pillars.month), text(6));
        EXPECT_EQ(U(pillars.day), text(7));
        EXPECT_EQ(U(pillars.hour), text(8));
        EXPECT_EQ(U(Calendar().ZodiacAnimal(moment)), text(9));
    }
}

TEST(CnCalendar, yearPillarAndAnimalTurnAtTheMinuteOfLiChun) {
    const struct {
        int year, month, day, hour;
        const char* yearPillar;
        const char* animal;
    } cases[] = {
        {2019, 2, 4, 10, "戊戌", "狗"}, // 立春 2019-02-04 11:14:21
        {2019, 2, 4, 12, "己亥", "猪"},
        // 立春 2008-02-04 19:00:24: the 19:00 moment lies 24 seconds before it.
        {2008, 2, 4, 19, "丁亥", "猪"},
        {2008, 2, 4, 20, "戊子", "鼠"},
        // 正月初一 1984 comes before 立春: the lunar year has turned, the chart year has not.
        {1984, 2, 2, 12, "癸亥", "猪"},
    };
    // The moments are whole hours, so 10:00 falls before a 立春 at 11:14 and 12:00 falls after it.
    // The year pillar and animal follow 立春, not the lunar new year.
    for (const auto& c : cases) {
        const BirthMoment moment = Moment(c.year, c.month, c.day, c.hour);
        SCOPED_TRACE(Describe(moment));
        EXPECT_EQ(U(Calendar().FourPillars(moment).year), c.yearPillar);
        EXPECT_EQ(U(Calendar().ZodiacAnimal(moment)), c.animal);
    }
}

TEST(CnCalendar, monthPillarTurnsAtTheWholeMinuteOfATermAndNotBefore) {
    // 小暑 1996-07-07 falls exactly on 04:00:00; 惊蛰 2019-03-06 at 05:09:46.
    const struct {
        int year, month, day, hour;
        const char* monthPillar;
    } cases[] = {
        {1996, 7, 7, 3, "甲午"},
        {1996, 7, 7, 4, "乙未"},
        {2019, 3, 6, 5, "丙寅"},
        {2019, 3, 6, 6, "丁卯"},
    };
    // On 小暑 1996 the 04:00 moment already counts as the new month because the term falls exactly
    // on the hour. On 惊蛰 2019 the 05:00 moment still belongs to the old month, since the term
    // comes at 05:09:46.
    for (const auto& c : cases) {
        const BirthMoment moment = Moment(c.year, c.month, c.day, c.hour);
        EXPECT_EQ(U(Calendar().FourPillars(moment).month), c.monthPillar) << Describe(moment);
    }
}

TEST(CnCalendar, everyDayAdvancesTheDayPillarOnceAndTheLunarDateByOneDay) {
    const std::vector<BirthMoment> noons = EveryDay(1900, 2100, 12);
    // 201 × 365 + 49 = 73414. 1900 and 2100 are not leap years, and 2000 is.
    ASSERT_EQ(noons.size(), 73414u); // 201 years, 49 of them leap years
    for (std::size_t i = 1; i < noons.size(); ++i) {
        const BirthMoment& yesterday = noons[i - 1];
        const BirthMoment& today = noons[i];
        SCOPED_TRACE(Describe(today));
        const Pillars before = Calendar().FourPillars(yesterday);
        const Pillars now = Calendar().FourPillars(today);
        // The day pillar moves one cycle position per day, wrapping from 60 to 1, with no gaps or
        // repeats across the whole range.
        ASSERT_EQ(CyclePosition(now.day), NextPosition(CyclePosition(before.day)));

        const LunarDay previous = Calendar().LunarDate(yesterday);
        const LunarDay lunar = Calendar().LunarDate(today);
        const bool nextDay = lunar.year == previous.year && lunar.month == previous.month &&
                             lunar.leap == previous.leap && lunar.day == previous.day + 1;
        // Day 1 after day 29 or 30 accepts any change of month, leap flag or year, so the turns
        // into a leap month and into a new lunar year pass here.
        const bool newMonth = lunar.day == 1 && (previous.day == 29 || previous.day == 30);
        ASSERT_TRUE(nextDay || newMonth) << previous.year << "/" << previous.month << "/" << previous.day << " then "
                                         << lunar.year << "/" << lunar.month << "/" << lunar.day;

        // From 23:00 the day pillar is the next day's; the lunar date stays the calendar day's.
        const BirthMoment lateEvening = Moment(yesterday.year(), yesterday.month(), yesterday.day(), 23);
        // 22:00 and 23:00 on the same date must give the same lunar date, even though their day
        // pillars differ.
        const BirthMoment evening = Moment(yesterday.year(), yesterday.month(), yesterday.day(), 22);
        ASSERT_EQ(Calendar().FourPillars(lateEvening).day, now.day);
        const LunarDay late = Calendar().LunarDate(lateEvening);
        const LunarDay early = Calendar().LunarDate(evening);
        ASSERT_TRUE(late.year == early.year && late.month == early.month && late.day == early.day &&
                    late.leap == early.leap);
    }
    // Anchors the chain of day pillars: 1900-01-01 is 甲戌, position 11.
    EXPECT_EQ(U(Calendar().FourPillars(noons.front()).day), "甲戌");
}

TEST(CnCalendar, monthPillarsRunThroughTheCycleAndTheYearTurnsWithTheTigerMonth) {
    const std::vector<BirthMoment> noons = EveryDay(1900, 2100, 12);
    int monthChanges = 0;
    for (std::size_t i = 1; i < noons.size(); ++i) {
        SCOPED_TRACE(Describe(noons[i]));
        const Pillars before = Calendar().FourPillars(noons[i - 1]);
        const Pillars now = Calendar().FourPillars(noons[i]);
        // The year pillar may change only where the month pillar changes.
        if (now.month == before.month) {
            ASSERT_EQ(now.year, before.year);
            continue;
        }
        ++monthChanges;
        ASSERT_EQ(CyclePosition(now.month), NextPosition(CyclePosition(before.month)));
        // substr(2) drops the two-byte stem and keeps the branch.
        const bool tigerMonth = U(now.month.view().substr(2)) == "寅";
        ASSERT_EQ(CyclePosition(now.year),
                  tigerMonth ? NextPosition(CyclePosition(before.year)) : CyclePosition(before.year));
    }
    // Each calendar year from 1900 to 2100 holds twelve month starts, so the sweep sees 2412
    // changes.
    EXPECT_EQ(monthChanges, 201 * 12);
}

TEST(CnCalendar, hourPillarsTurnEveryTwoHoursFromElevenAtNight) {
    const char* const branches[] = {"子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉", "戌", "亥"};
    const std::vector<BirthMoment> days = EveryDay(2023, 2024, 0);
    // Seeded from 2022-12-31 23:00 so that the first moment, 2023-01-01 0:00, is compared with the
    // 子 hour already begun the evening before.
    int previous = CyclePosition(Calendar().FourPillars(Moment(2022, 12, 31, 23)).hour);
    for (const BirthMoment& midnight : days) {
        for (int hour = 0; hour < 24; ++hour) {
            const BirthMoment moment = Moment(midnight.year(), midnight.month(), midnight.day(), hour);
            const Pillars pillars = Calendar().FourPillars(moment);
            const int position = CyclePosition(pillars.hour);
            // The 子 hour (23:00 to 00:59) turns at 23:00, each later branch at an odd hour.
            ASSERT_EQ(position, hour % 2 == 1 ? NextPosition(previous) : previous) << Describe(moment);
            // (hour + 1) / 2 % 12 maps 23 and 0 to 子, 1 and 2 to 丑, and 21 and 22 to 亥.
            ASSERT_EQ(U(pillars.hour.view().substr(2)), branches[(hour + 1) / 2 % 12]) << Describe(moment);
            previous = position;
        }
    }
}

// Each pair is two two-byte GBK characters. The stem repeats every 10 positions and the branch
// every 12, so the 60 pairs are all distinct, and any position outside 1 to 60 gives empty text.
TEST(CnCalendar, cycleStemBranchNamesSixtyDistinctPairsFromJiaZiToGuiHai) {
    std::set<std::string> pairs;
    for (int position = 1; position <= 60; ++position) {
        const GbkView pair = CnCalendar::CycleStemBranch(position);
        ASSERT_EQ(pair.size(), 4u) << position;
        pairs.insert(U(pair));
        if (position > 10) {
            EXPECT_EQ(pair.substr(0, 2), CnCalendar::CycleStemBranch(position - 10).substr(0, 2)) << position;
        }
        if (position > 12) {
            EXPECT_EQ(pair.substr(2), CnCalendar::CycleStemBranch(position - 12).substr(2)) << position;
        }
    }
    EXPECT_EQ(pairs.size(), 60u);
    EXPECT_EQ(U(CnCalendar::CycleStemBranch(1)), "甲子");
    EXPECT_EQ(U(CnCalendar::CycleStemBranch(2)), "乙丑");
    EXPECT_EQ(U(CnCalendar::CycleStemBranch(11)), "甲戌");
    EXPECT_EQ(U(CnCalendar::CycleStemBranch(60)), "癸亥");
    for (const int outside : {0, 61, -1}) {
        EXPECT_TRUE(CnCalendar::CycleStemBranch(outside).empty()) << outside;
    }
}

TEST(CnCalendar, naYinNamesTwoNeighbouringPairsAndNothingElse) {
    const struct {
        const char* pair;
        const char* naYin;
    } cases[] = {
        {"甲子", "海中金"},
        {"乙丑", "海中金"},
        {"丙寅", "炉中火"},
        {"丁卯", "炉中火"},
        {"甲戌", "山头火"},
        {"壬午", "杨柳木"},
        {"丙午", "天河水"},
        {"壬戌", "大海水"},
        {"癸亥", "大海水"},
        // No pair of the cycle: a stem alone, the wrong order, a stem and branch of unlike parity, extra text.
        {"甲", ""},
        {"子甲", ""},
        {"甲丑", ""},
        {"甲子 ", ""},
        {"", ""},
    };
    // Text that is no cycle pair, including one with a trailing blank, gets an empty na yin name.
    for (const auto& c : cases) {
        EXPECT_EQ(U(CnCalendar::NaYinOf(G(c.pair))), c.naYin) << c.pair;
    }
    std::set<std::string> names;
    for (int position = 1; position <= 60; ++position) {
        names.insert(U(CnCalendar::NaYinOf(CnCalendar::CycleStemBranch(position))));
    }
    // Positions 1 and 2, 3 and 4, and so on share a name, so 60 pairs give 30 names, none of them
    // empty.
    EXPECT_EQ(names.size(), 30u);
    EXPECT_EQ(names.count(""), 0u);
}

TEST(BirthMoment, acceptsRealDatesOf1900To2100AndRefusesTheRest) {
    const struct {
        int year, month, day, hour;
        bool valid;
    } cases[] = {
        {2020, 2, 29, 12, true},  {1900, 1, 1, 0, true},     {2100, 12, 31, 23, true}, {2000, 2, 29, 0, true},
        {2019, 4, 30, 5, true},   {1899, 12, 31, 23, false}, {2101, 1, 1, 0, false},   {2019, 2, 29, 12, false},
        {1900, 2, 29, 12, false}, {2100, 2, 29, 12, false},  {2020, 2, 30, 12, false}, {2019, 4, 31, 12, false},
        {2019, 13, 1, 12, false}, {2019, 0, 1, 12, false},   {2019, 1, 0, 12, false},  {2019, 1, 32, 12, false},
        {2019, 1, 1, 24, false},  {2019, 1, 1, -1, false},
    };
    // Only real dates from 1900-01-01 0:00 to 2100-12-31 23:00 pass. Every refusal carries the
    // same message and ErrorKind::BirthDate.
    for (const auto& c : cases) {
        const auto moment = BirthMoment::make(c.year, c.month, c.day, c.hour);
        const std::string date = std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day) +
                                 " " + std::to_string(c.hour);
        ASSERT_EQ(moment.ok(), c.valid) << date;
        if (moment) {
            EXPECT_EQ(moment->year(), c.year);
            EXPECT_EQ(moment->month(), c.month);
            EXPECT_EQ(moment->day(), c.day);
            EXPECT_EQ(moment->hour(), c.hour);
        } else {
            EXPECT_EQ(moment.error().message, "请填写正确的出生日期（1900年至2100年）") << date;
            EXPECT_EQ(moment.error().kind, ErrorKind::BirthDate) << date;
        }
    }
}

} // namespace
} // namespace velmora
