// CnCalendar: the Chinese calendar of a birth moment, from a built-in table of solar terms and lunar months
// for 1900–2100 (Beijing time).
#pragma once

#include "facilities/BirthMoment.h"
#include "facilities/GbkText.h"

#include <memory>

namespace velmora {

struct LunarDay {
    int year = 0;  // the lunar year, which begins at 正月初一
    int month = 0; // 1 to 12
    int day = 0;   // 1 to 30
    bool leap = false;
};

// The four pillars of a moment, each a stem-branch text such as 甲子.
struct Pillars {
    GbkText year;
    GbkText month;
    GbkText day;
    GbkText hour;
};

class CnCalendar {
public:
    // Builds the calendar from the built-in tables; throws BrokenTableError when they are broken.
    CnCalendar();
    ~CnCalendar();
    CnCalendar(const CnCalendar&) = delete;
    CnCalendar& operator=(const CnCalendar&) = delete;

    // The lunar date of the moment's calendar day, at 23:00 too (only the day pillar moves on at 23:00).
    LunarDay LunarDate(const BirthMoment& moment) const;

    // Year pillar from the exact time of 立春, month pillar from the exact time of each 节, day pillar changing at
    // 23:00 (the 子 hour starts the next day), hour pillar from the day stem and the two-hour branch.
    Pillars FourPillars(const BirthMoment& moment) const;

    // The zodiac animal (属相) of the year pillar's branch, so it changes at 立春 too.
    GbkText ZodiacAnimal(const BirthMoment& moment) const;

    // The stem-branch text of a position of the sixty-pair cycle: 1 is 甲子, 60 is 癸亥; empty outside 1–60.
    static GbkView CycleStemBranch(int position) noexcept;

    // The NaYin (纳音) name of a stem-branch pair (甲子 海中金); empty for a text that is no pair of the cycle.
    static GbkView NaYinOf(GbkView stemBranch) noexcept;

private:
    class Table;
    std::unique_ptr<const Table> m_table;
};

} // namespace velmora
