// The birth chart (生辰八字) of a birth moment: pillars, elements, what is missing, NaYin and the chart lines.
#pragma once

#include "facilities/BirthMoment.h"
#include "facilities/CnCalendar.h"
#include "facilities/GbkText.h"

#include <array>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::analysis {

// Counts in the fixed order 金, 木, 水, 火, 土.
inline constexpr std::size_t kElementCount = 5;

struct BirthChart {
    Pillars pillars;                                // year, month, day, hour
    GbkText elementText;                            // eight element characters, each followed by a comma
    std::array<int, kElementCount> elementCounts{}; // 金 木 水 火 土, 0 to 8 each
    GbkText missing;    // each element with no occurrence, in the order 金 木 水 火 土, followed by two blanks
    GbkText countsLine; // 五行个数： 金：N个  木：N个  水：N个  火：N个  土：N个
};

// The chart of moment.
BirthChart ComputeBirthChart(const knowledge::KnowledgeTables& tables, const BirthMoment& moment);

// The chart of four given pillars.
BirthChart ChartFromPillars(const knowledge::KnowledgeTables& tables, Pillars pillars);

// The stem-branch element rows of the four pillars joined (木,水,火,木,…); a pillar that is no stem-branch pair of
// the cycle adds nothing.
GbkText PillarElements(const knowledge::KnowledgeTables& tables, const Pillars& pillars);

// The NaYin names of the four pillars separated by single blanks.
GbkText PillarNaYin(const Pillars& pillars);

// The first missing element (金, 木, 水, 火 or 土); empty when the chart lacks none.
GbkView FirstMissingElement(const BirthChart& chart);

// True when the element of character is firstMissing, both compared with blanks stripped from their ends.
bool SuppliesMissingElement(const knowledge::KnowledgeTables& tables, GbkView character, GbkView firstMissing);

// The nine lines of the chart as the chart window and the report show them, each ending in CR LF: 属相, 四柱,
// 八字, 五行, 纳音, 五行 again, the counts, 五行缺 and the favourable element (喜用神).
std::array<GbkText, 9> BirthChartLines(const knowledge::KnowledgeTables& tables, const BirthMoment& moment);

// The same nine lines for a computed chart and its zodiac animal.
std::array<GbkText, 9> ChartLines(const BirthChart& chart, GbkView animal);

} // namespace velmora::analysis
