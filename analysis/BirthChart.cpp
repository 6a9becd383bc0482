#include "analysis/BirthChart.h"

#include "analysis/ReportTexts.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Texts.h"

namespace velmora::analysis {

namespace {

namespace rt = report_text;

// The elements in the chart's order.
constexpr std::array<GbkView, kElementCount> kChartOrder{text::kMetal, text::kWood, text::kWater, text::kFire,
                                                         text::kEarth};

std::array<GbkView, 4> PillarList(const Pillars& pillars) {
    return {pillars.year, pillars.month, pillars.day, pillars.hour};
}

// Non-overlapping occurrences of needle in haystack.
int CountOccurrences(GbkView haystack, GbkView needle) {
    int count = 0;
    for (std::size_t pos = haystack.find(needle); pos != std::string_view::npos;
         pos = haystack.find(needle, pos + needle.size())) {
        ++count;
    }
    return count;
}

} // namespace

GbkText PillarElements(const knowledge::KnowledgeTables& tables, const Pillars& pillars) {
    GbkText elements;
    for (const GbkView pillar : PillarList(pillars)) {
        for (int position = 1; position <= knowledge::kCycleLength; ++position) {
            if (CnCalendar::CycleStemBranch(position) == pillar) {
                elements += knowledge::StemBranchElementRow(tables, position);
                break;
            }
        }
    }
    return elements;
}

GbkText PillarNaYin(const Pillars& pillars) {
    GbkText line;
    for (const GbkView pillar : PillarList(pillars)) {
        line += text::kBlank;
        line += CnCalendar::NaYinOf(pillar);
    }
    return TrimBlanks(line);
}

BirthChart ComputeBirthChart(const knowledge::KnowledgeTables& tables, const BirthMoment& moment) {
    return ChartFromPillars(tables, tables.calendar().FourPillars(moment));
}

BirthChart ChartFromPillars(const knowledge::KnowledgeTables& tables, Pillars pillars) {
    BirthChart chart;
    chart.pillars = std::move(pillars);
    chart.elementText = PillarElements(tables, chart.pillars);
    for (std::size_t i = 0; i < kElementCount; ++i) {
        chart.elementCounts[i] = CountOccurrences(chart.elementText, kChartOrder[i]);
        if (chart.elementCounts[i] == 0) {
            chart.missing += kChartOrder[i] + rt::kTwoBlanks;
        }
    }
    const auto count = [&](std::size_t i) { return FromInteger(chart.elementCounts[i]); };
    chart.countsLine = rt::kCountsLabel + count(0) + rt::kCountsWood + count(1) + rt::kCountsWater + count(2) +
                       rt::kCountsFire + count(3) + rt::kCountsEarth + count(4) + rt::kCountsEnd;
    return chart;
}

GbkView FirstMissingElement(const BirthChart& chart) {
    return chart.missing.view().substr(0, 2);
}

bool SuppliesMissingElement(const knowledge::KnowledgeTables& tables, GbkView character, GbkView firstMissing) {
    return TrimBlanks(knowledge::CharacterElement(tables, character)) == TrimBlanks(firstMissing);
}

std::array<GbkText, 9> BirthChartLines(const knowledge::KnowledgeTables& tables, const BirthMoment& moment) {
    return ChartLines(ComputeBirthChart(tables, moment), tables.calendar().ZodiacAnimal(moment));
}

std::array<GbkText, 9> ChartLines(const BirthChart& chart, GbkView animal) {
    const Pillars& p = chart.pillars;
    const GbkView end = text::kLineBreak;
    const GbkText favourable =
        chart.missing.empty() ? GbkText{rt::kFavourableNone} : rt::kFavourableLabel + chart.missing;
    return {
        rt::kAnimalLabel + animal + end,
        rt::kPillarsLabel + p.year + rt::kYearSuffix + p.month + rt::kMonthSuffix + p.day + rt::kDaySuffix + p.hour +
            rt::kHourSuffix + end,
        rt::kEightCharactersLabel + p.year + text::kBlank + p.month + text::kBlank + p.day + text::kBlank + p.hour +
            end,
        rt::kElementsLabel + chart.elementText + end,
        rt::kNaYinLabel + PillarNaYin(p) + end,
        rt::kElementsAgainLabel + chart.elementText + end,
        chart.countsLine + end,
        rt::kMissingLabel + chart.missing + end,
        favourable + end,
    };
}

} // namespace velmora::analysis
