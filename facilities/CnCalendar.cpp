#include "facilities/CnCalendar.h"

#include "facilities/CalendarTexts.h"
#include "facilities/EmbeddedTable.h"
#include "facilities/Gregorian.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora::data {

extern const EmbeddedTable kSolarTermTable;  // time, term: every solar term 1899-12..2101-01, in time order
extern const EmbeddedTable kLunarMonthTable; // first_day, lunar_year, month, leap, days: in order, 1900..2100

} // namespace velmora::data

namespace velmora {

namespace {

constexpr int kStemCount = 10;
constexpr int kBranchCount = 12;
constexpr int kCycleLength = 60;
constexpr int kTermCount = 24;
constexpr int kNaYinCount = 30;
constexpr int kMinutesPerDay = 24 * 60;

constexpr int kFirstYear = 1900;
constexpr int kLastYear = 2100;
// A year whose pillar is 甲子, position 0 of the cycle.
constexpr int kFirstPairYear = 1984;
// Cycle position of the day pillar of 1900-01-01, 甲戌.
constexpr int kFirstDayPair = 10;
// The earthly branch 寅, which the first month of a chart year (opened by 立春) carries.
constexpr int kTigerBranch = 2;

constexpr int Modulo(int value, int divisor) noexcept {
    return (value % divisor + divisor) % divisor;
}

// Days from 1900-01-01 to a Gregorian date of year 1 or later; negative before 1900.
constexpr int DayNumber(int year, int month, int day) noexcept {
    const int y = month <= 2 ? year - 1 : year;
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 693901; // 693901: the same count for 1900-01-01
}
static_assert(DayNumber(1900, 1, 1) == 0 && DayNumber(1900, 3, 1) == 59 && DayNumber(2000, 3, 1) == 36584);

constexpr int kLastDay = DayNumber(kLastYear, 12, 31);

// The names of a calendar text list are `width` characters each, separated by single spaces.
constexpr GbkView ListItem(GbkView list, int index, int width) noexcept {
    const auto length = static_cast<std::size_t>(2 * width);
    return list.substr(static_cast<std::size_t>(index) * (length + 1), length);
}

constexpr bool IsList(GbkView list, int count, int width) noexcept {
    const auto length = static_cast<std::size_t>(2 * width);
    if (list.size() != static_cast<std::size_t>(count) * (length + 1) - 1) {
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::size_t place = i % (length + 1);
        const char byte = list.bytes()[i];
        if (place == length ? byte != ' ' : place % 2 == 0 && !IsLeadByte(byte)) {
            return false;
        }
    }
    return true;
}

static_assert(IsList(text::kStemNames, kStemCount, 1));
static_assert(IsList(text::kBranchNames, kBranchCount, 1));
static_assert(IsList(text::kAnimalNames, kBranchCount, 1));
static_assert(IsList(text::kSolarTermNames, kTermCount, 2));
static_assert(IsList(text::kNaYinNames, kNaYinCount, 3));

// Position of name in a calendar text list of count names; -1 when it is none of them.
int ListIndex(GbkView list, int count, int width, GbkView name) noexcept {
    for (int index = 0; index < count; ++index) {
        if (ListItem(list, index, width) == name) {
            return index;
        }
    }
    return -1;
}

// The cycle position (0 to 59) of a stem and a branch of equal parity: the one that is the stem modulo 10 and the
// branch modulo 12.
constexpr int PairIndex(int stem, int branch) noexcept {
    return Modulo(6 * stem - 5 * branch, kCycleLength);
}
static_assert(PairIndex(0, 0) == 0 && PairIndex(1, 1) == 1 && PairIndex(0, 10) == 10 && PairIndex(9, 11) == 59);

using PairBytes = std::array<char, 4>;

// The sixty stem-branch texts in cycle order, laid out once so that each can be handed out as a view.
constexpr std::array<PairBytes, kCycleLength> kPairs = [] {
    std::array<PairBytes, kCycleLength> pairs{};
    for (int index = 0; index < kCycleLength; ++index) {
        const std::string_view stem = ListItem(text::kStemNames, index % kStemCount, 1).bytes();
        const std::string_view branch = ListItem(text::kBranchNames, index % kBranchCount, 1).bytes();
        pairs[static_cast<std::size_t>(index)] = {stem[0], stem[1], branch[0], branch[1]};
    }
    return pairs;
}();

GbkView Pair(int index) noexcept {
    const PairBytes& bytes = kPairs[static_cast<std::size_t>(index)];
    return GbkView{std::string_view(bytes.data(), bytes.size())};
}

// The number written with count digits at pos; -1 when the text is too short or a character is no digit.
int Digits(std::string_view text, std::size_t pos, std::size_t count) noexcept {
    if (pos + count > text.size()) {
        return -1;
    }
    int value = 0;
    for (const char c : text.substr(pos, count)) {
        if (c < '0' || c > '9') {
            return -1;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

struct TableDate {
    int year = 0;
    int month = 0;
    int day = 0; // day number, from 1900-01-01
};

// A date written YYYY-MM-DD at the start of text; none when it is malformed or no real date.
std::optional<TableDate> ParseDate(std::string_view text) {
    const int year = Digits(text, 0, 4);
    const int month = Digits(text, 5, 2);
    const int day = Digits(text, 8, 2);
    if (text.size() < 10 || text[4] != '-' || text[7] != '-' || year < 1 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month)) {
        return std::nullopt;
    }
    return TableDate{year, month, DayNumber(year, month, day)};
}

struct TableMinute {
    int year = 0;
    int month = 0;
    int minute = 0; // minutes from 1900-01-01 00:00
};

// A time written YYYY-MM-DDTHH:MM; none when it is malformed.
std::optional<TableMinute> ParseMinute(std::string_view text) {
    const auto date = ParseDate(text);
    const int hour = Digits(text, 11, 2);
    const int minute = Digits(text, 14, 2);
    if (!date || text.size() != 16 || text[10] != 'T' || text[13] != ':' || hour < 0 || hour > 23 || minute < 0 ||
        minute > 59) {
        return std::nullopt;
    }
    return TableMinute{date->year, date->month, date->day * kMinutesPerDay + hour * 60 + minute};
}

int DayOf(const BirthMoment& moment) noexcept {
    return DayNumber(moment.year(), moment.month(), moment.day());
}

} // namespace

// The built-in tables, checked and indexed for lookups by day and by minute.
class CnCalendar::Table {
public:
    // A month of the chart: the minute its 节 begins (at or after it, a moment is in the month), the Gregorian
    // year whose 立春 opened the chart year, and the month's earthly branch (0 子 to 11 亥).
    struct ChartMonth {
        int start = 0;
        int chartYear = 0;
        int branch = 0;
    };

    struct LunarMonth {
        int firstDay = 0; // day number of 初一
        int year = 0;
        int number = 0;
        bool leap = false;
        int days = 0;
    };

    Table() {
        readTerms();
        readMonths();
    }

    // The chart month of a minute from 1900-01-01 00:00 to 2100-12-31 23:59.
    const ChartMonth& chartMonthAt(int minute) const noexcept {
        const auto next = std::upper_bound(m_chartMonths.begin(), m_chartMonths.end(), minute,
                                           [](int value, const ChartMonth& month) { return value < month.start; });
        return *(next - 1);
    }

    // The lunar month holding a day number from 0 (1900-01-01) to 2100-12-31.
    const LunarMonth& lunarMonthOf(int day) const noexcept {
        return m_lunarMonths[m_lunarMonthOfDay[static_cast<std::size_t>(day)]];
    }

private:
    void readTerms() {
        const EmbeddedTable& table = data::kSolarTermTable;
        if (table.columnCount != 2 || table.rowCount() == 0) {
            throw BrokenTableError(table.where(0) + ": expected rows of the columns time and term");
        }
        std::array<int, kLastYear - kFirstYear + 1> termsInYear{};
        int previousStart = 0;
        int previousTerm = 0;
        for (std::size_t row = 0; row < table.rowCount(); ++row) {
            const auto time = ParseMinute(table.cell(row, 0));
            if (!time) {
                throw BrokenTableError(table, row, "time must be YYYY-MM-DDTHH:MM");
            }
            const int term = ListIndex(text::kSolarTermNames, kTermCount, 2, GbkView{table.cell(row, 1)});
            if (term < 0) {
                throw BrokenTableError(table, row, "no solar term of the 24");
            }
            if (row > 0 && time->minute <= previousStart) {
                throw BrokenTableError(table, row, "solar terms must be in time order");
            }
            if (row > 0 && term != (previousTerm + 1) % kTermCount) {
                throw BrokenTableError(table, row, "solar terms must follow each other in the order of the year");
            }
            if (time->month != term / 2 + 1) {
                throw BrokenTableError(table, row, "solar term outside its Gregorian month");
            }
            if (time->year >= kFirstYear && time->year <= kLastYear) {
                ++termsInYear[static_cast<std::size_t>(time->year - kFirstYear)];
            }
            if (term % 2 == 0) {
                // 小寒, in January, opens the 丑 month, the last of the chart year that began the year before.
                m_chartMonths.push_back(
                    {time->minute, term == 0 ? time->year - 1 : time->year, (term / 2 + 1) % kBranchCount});
            }
            previousStart = time->minute;
            previousTerm = term;
        }
        for (int year = kFirstYear; year <= kLastYear; ++year) {
            const int count = termsInYear[static_cast<std::size_t>(year - kFirstYear)];
            if (count != kTermCount) {
                throw BrokenTableError(table.where(0) + ": " + std::to_string(year) + " has " + std::to_string(count) +
                                       " solar terms, expected 24");
            }
        }
        if (m_chartMonths.empty() || m_chartMonths.front().start > 0) {
            throw BrokenTableError(table, 0, "no 节 at or before 1900-01-01 00:00");
        }
        if (m_chartMonths.back().start <= kLastDay * kMinutesPerDay + 23 * 60) {
            throw BrokenTableError(table, table.rowCount() - 1, "no 节 after 2100-12-31 23:00");
        }
    }

    void readMonths() {
        const EmbeddedTable& table = data::kLunarMonthTable;
        if (table.columnCount != 5 || table.rowCount() == 0) {
            throw BrokenTableError(table.where(0) +
                                   ": expected rows of the columns first_day, lunar_year, month, leap and days");
        }
        bool yearComplete = false; // the current lunar year began with 正月 in the table
        int monthsInYear = 0;
        const auto checkYear = [&](std::size_t lastRow) {
            if (yearComplete && monthsInYear != 12 && monthsInYear != 13) {
                throw BrokenTableError(table, lastRow,
                                       "lunar year of " + std::to_string(monthsInYear) + " months, expected 12 or 13");
            }
        };
        for (std::size_t row = 0; row < table.rowCount(); ++row) {
            const auto first = ParseDate(table.cell(row, 0));
            if (!first || table.cell(row, 0).size() != 10) {
                throw BrokenTableError(table, row, "first_day must be a date YYYY-MM-DD");
            }
            const std::string_view leap = table.cell(row, 3);
            const LunarMonth month{first->day, ToInteger(GbkView{table.cell(row, 1)}),
                                   ToInteger(GbkView{table.cell(row, 2)}), leap == "1",
                                   ToInteger(GbkView{table.cell(row, 4)})};
            if (month.number < 1 || month.number > 12 || (leap != "0" && leap != "1")) {
                throw BrokenTableError(table, row, "month must be 1 to 12 and leap 0 or 1");
            }
            if (month.days != 29 && month.days != 30) {
                throw BrokenTableError(table, row, "a lunar month has 29 or 30 days");
            }
            if (row > 0) {
                const LunarMonth& previous = m_lunarMonths.back();
                if (month.firstDay != previous.firstDay + previous.days) {
                    throw BrokenTableError(table, row, "month does not begin the day after the one before ends");
                }
                const bool follows =
                    month.leap ? month.number == previous.number && !previous.leap && month.year == previous.year
                    : month.number == 1 ? previous.number == 12 && month.year == previous.year + 1
                                        : month.number == previous.number + 1 && month.year == previous.year;
                if (!follows) {
                    throw BrokenTableError(table, row,
                                           "months must run 1 to 12 in a lunar year, a leap month repeating the one "
                                           "before it");
                }
            }
            if (row == 0 || month.year != m_lunarMonths.back().year) {
                if (row > 0) {
                    checkYear(row - 1);
                }
                yearComplete = month.number == 1 && !month.leap;
                monthsInYear = 0;
            }
            ++monthsInYear;
            m_lunarMonths.push_back(month);
        }
        if (m_lunarMonths.back().number == 12) {
            checkYear(table.rowCount() - 1);
        }
        const LunarMonth& last = m_lunarMonths.back();
        if (m_lunarMonths.front().firstDay > 0 || last.firstDay + last.days <= kLastDay) {
            throw BrokenTableError(table.where(0) + ": the months must cover 1900-01-01 to 2100-12-31");
        }
        m_lunarMonthOfDay.resize(static_cast<std::size_t>(kLastDay) + 1);
        for (std::size_t index = 0; index < m_lunarMonths.size(); ++index) {
            const LunarMonth& month = m_lunarMonths[index];
            for (int day = std::max(month.firstDay, 0); day < month.firstDay + month.days && day <= kLastDay; ++day) {
                m_lunarMonthOfDay[static_cast<std::size_t>(day)] = static_cast<std::uint16_t>(index);
            }
        }
    }

    std::vector<ChartMonth> m_chartMonths;
    std::vector<LunarMonth> m_lunarMonths;
    std::vector<std::uint16_t> m_lunarMonthOfDay; // by day number
};

CnCalendar::CnCalendar() : m_table(std::make_unique<const Table>()) {}

CnCalendar::~CnCalendar() = default;

LunarDay CnCalendar::LunarDate(const BirthMoment& moment) const {
    const int day = DayOf(moment);
    const Table::LunarMonth& month = m_table->lunarMonthOf(day);
    return LunarDay{month.year, month.number, day - month.firstDay + 1, month.leap};
}

Pillars CnCalendar::FourPillars(const BirthMoment& moment) const {
    const int day = DayOf(moment);
    const Table::ChartMonth& month = m_table->chartMonthAt(day * kMinutesPerDay + moment.hour() * 60);
    const int year = Modulo(month.chartYear - kFirstPairYear, kCycleLength);
    // 五虎遁: the 寅 month of a 甲 or 己 year is 丙寅, of an 乙 or 庚 year 戊寅, and so on.
    const int monthStem =
        (2 * (year % kStemCount) + 2 + Modulo(month.branch - kTigerBranch, kBranchCount)) % kStemCount;
    const int dayPair = Modulo(kFirstDayPair + day + (moment.hour() == 23 ? 1 : 0), kCycleLength);
    // 五鼠遁: the 子 hour of a 甲 or 己 day is 甲子, of an 乙 or 庚 day 丙子, and so on.
    const int hourBranch = (moment.hour() + 1) / 2 % kBranchCount;
    const int hourStem = (2 * (dayPair % kStemCount) + hourBranch) % kStemCount;
    return Pillars{Pair(year), Pair(PairIndex(monthStem, month.branch)), Pair(dayPair),
                   Pair(PairIndex(hourStem, hourBranch))};
}

GbkText CnCalendar::ZodiacAnimal(const BirthMoment& moment) const {
    const Table::ChartMonth& month = m_table->chartMonthAt(DayOf(moment) * kMinutesPerDay + moment.hour() * 60);
    return ListItem(text::kAnimalNames, Modulo(month.chartYear - kFirstPairYear, kBranchCount), 1);
}

GbkView CnCalendar::CycleStemBranch(int position) noexcept {
    if (position < 1 || position > kCycleLength) {
        return {};
    }
    return Pair(position - 1);
}

GbkView CnCalendar::NaYinOf(GbkView stemBranch) noexcept {
    if (stemBranch.size() != 4) {
        return {};
    }
    const int stem = ListIndex(text::kStemNames, kStemCount, 1, stemBranch.substr(0, 2));
    const int branch = ListIndex(text::kBranchNames, kBranchCount, 1, stemBranch.substr(2, 2));
    if (stem < 0 || branch < 0 || stem % 2 != branch % 2) {
        return {};
    }
    return ListItem(text::kNaYinNames, PairIndex(stem, branch) / 2, 3);
}

} // namespace velmora
