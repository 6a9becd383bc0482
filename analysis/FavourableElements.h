// The birth chart's favourable elements (五行喜用): the strength of the day master by the balancing method (扶抑)
// with a climate step (调候), every step's numbers kept with its reason, or elements the user named instead.
#pragma once

#include "analysis/BirthChart.h"
#include "analysis/Report.h"
#include "facilities/BirthMoment.h"
#include "facilities/CnCalendar.h"
#include "facilities/GbkText.h"
#include "facilities/Result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::analysis {

// The five elements; their values are the chart's order 金 木 水 火 土, which also breaks every tie below.
enum class Element : std::uint8_t { Metal, Wood, Water, Fire, Earth };

// The elements in the chart's order (金 木 水 火 土).
inline constexpr std::array<Element, kElementCount> kChartElementOrder{Element::Metal, Element::Wood, Element::Water,
                                                                       Element::Fire, Element::Earth};
// The elements in the customary order of the strength bars (木 火 土 金 水, each producing the next).
inline constexpr std::array<Element, kElementCount> kDisplayElementOrder{Element::Wood, Element::Fire, Element::Earth,
                                                                         Element::Metal, Element::Water};

// The element's place in the chart's order, 0 to 4: the index into the arrays below.
constexpr std::size_t ElementIndex(Element element) noexcept {
    return static_cast<std::size_t>(element);
}

// The element that element produces (木 produces 火, 火 土, 土 金, 金 水, 水 木).
Element ProducedBy(Element element) noexcept;
// The element that produces element.
Element ProducerOf(Element element) noexcept;
// The element that element controls (木 controls 土, 土 水, 水 火, 火 金, 金 木).
Element ControlledBy(Element element) noexcept;
// The element that controls element.
Element ControllerOf(Element element) noexcept;

// 金, 木, 水, 火 or 土.
GbkView ElementName(Element element) noexcept;

// The element a text names (金 … 土; blanks at either end, ASCII or full-width, ignored); none for any other text,
// the empty one included.
std::optional<Element> ElementOfName(GbkView name);

// The element's customary colour in the report and the window: 木 green, 火 red, 土 ochre, 金 grey, 水 blue.
Colour ElementColour(Element element) noexcept;

enum class DayMasterStrength : std::uint8_t { Strong, Balanced, Weak }; // 偏强, 中和, 偏弱

// 偏强, 中和 or 偏弱.
GbkView DayMasterStrengthName(DayMasterStrength strength) noexcept;

// Elements in order of preference, each at most once.
using ElementList = std::vector<Element>;

// The steps whose reasons FavourableElements keeps.
enum class FavourableStep : std::uint8_t { Counts, Season, DayMaster, Lists, Climate, UserNamed };
inline constexpr std::size_t kFavourableStepCount = 6;

// Every number of the method for one chart. The arrays are in the chart's order (ElementIndex).
struct FavourableElements {
    // Step 1: whole units of each element; each stem 10, each branch 10 shared among its hidden stems, the month
    // branch twice, so 90 in all.
    std::array<int, kElementCount> counts{};
    // Step 2: the month branch (子 … 亥) and each element's seasonal factor (旺 12, 相 11, 休 10, 囚 9, 死 8).
    GbkText monthBranch;
    std::array<int, kElementCount> seasonFactors{};
    // Step 2: the strengths s = count × factor and their sum T (720 to 1080).
    std::array<int, kElementCount> strengths{};
    int total = 0;
    // The strengths as whole percentages of T that sum to 100 (largest remainder, ties in the chart's order).
    std::array<int, kElementCount> percentages{};
    // Step 3: the day stem (甲 … 癸), its element, the party p (its element's s plus its producer's) and the verdict:
    // 偏强 when 100·p ≥ 55·T, 偏弱 when 100·p ≤ 45·T, otherwise 中和.
    GbkText dayMaster;
    Element dayMasterElement = Element::Metal;
    int party = 0;
    DayMasterStrength dayMasterStrength = DayMasterStrength::Balanced;
    // Steps 4 and 5, or step 6: favourable elements, the weakest (or the climate element) first; unfavourable ones,
    // the strongest first. Elements the user named stand in the order named, and nothing is then unfavourable.
    ElementList favourable;
    ElementList unfavourable;
    // Step 5's condition: a 亥, 子 or 丑 month with 10·s(火) < T, or a 巳, 午 or 未 month with 10·s(水) < T.
    bool climateRule = false;
    // Step 6: the favourable elements are the user's, not the method's.
    bool userSpecified = false;
    // Each step's reason in plain words, with its numbers (GBK, no line breaks); the user-named step's is empty
    // unless userSpecified.
    std::array<GbkText, kFavourableStepCount> reasons{};

    const GbkText& reason(FavourableStep step) const { return reasons[static_cast<std::size_t>(step)]; }
};

// The method for four pillars as the calendar gives them (stem-branch texts such as 丙午). Throws
// std::invalid_argument for a pillar that is no stem-branch pair.
FavourableElements FavourableElementsOf(const Pillars& pillars);

// The method for a computed chart.
FavourableElements FavourableElementsOf(const BirthChart& chart);

// The method for the chart of moment.
FavourableElements ComputeFavourableElements(const knowledge::KnowledgeTables& tables, const BirthMoment& moment);

// Element names as a user types them, such as 水木: each of 金木水火土 at most once, nothing else. Fails
// (ErrorKind::Input) for an empty text, any other character, or an element named twice, naming the character.
Result<ElementList> ParseElementNames(GbkView text);

// computed with the favourable elements the user named (non-empty, each once) in their order: nothing is then
// unfavourable, and the reason of the user-named step says so. Strengths, the day master and the climate condition
// stay as computed.
FavourableElements WithUserFavourable(FavourableElements computed, ElementList named);

// The day master's party as a share of T in tenths of a percent (582 for 58.2%), rounded so that it falls on the
// same side of 45% and 55% as the integer rule: down for 偏强, up for 偏弱, and for 中和 down but above 450.
int PartyShareTenths(const FavourableElements& elements) noexcept;

} // namespace velmora::analysis
