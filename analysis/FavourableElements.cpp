#include "analysis/FavourableElements.h"

#include "analysis/FavourableTexts.h"
#include "facilities/CalendarTexts.h"
#include "facilities/MessageFormat.h"
#include "facilities/MessageTexts.h"
#include "facilities/TextCodec.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Texts.h"

#include <algorithm>
#include <stdexcept>

namespace velmora::analysis {

namespace {

namespace ft = favourable_text;

constexpr int kStemCount = 10;
constexpr int kBranchCount = 12;

// Stem indices, from 甲, and branch indices, from 子.
namespace stem {
enum : int { Jia, Yi, Bing, Ding, Wu, Ji, Geng, Xin, Ren, Gui };
}
namespace branch {
enum : int { Zi, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu, Hai };
}

// The element of a stem, from 甲: 甲乙 木, 丙丁 火, 戊己 土, 庚辛 金, 壬癸 水.
constexpr std::array<Element, kStemCount> kStemElements{Element::Wood,  Element::Wood,  Element::Fire,  Element::Fire,
                                                        Element::Earth, Element::Earth, Element::Metal, Element::Metal,
                                                        Element::Water, Element::Water};

// A branch's hidden stems (藏干) with their shares of the branch's 10 units: main, middle, residual.
struct HiddenStem {
    int stem = 0; // 0 甲 … 9 癸
    int units = 0;
};
using HiddenStems = std::array<HiddenStem, 3>; // unused places have 0 units

constexpr std::array<HiddenStems, kBranchCount> kHiddenStems = [] {
    using namespace stem;
    return std::array<HiddenStems, kBranchCount>{{
        {{{Gui, 10}}},                     // 子 癸
        {{{Ji, 6}, {Gui, 3}, {Xin, 1}}},   // 丑 己癸辛
        {{{Jia, 6}, {Bing, 3}, {Wu, 1}}},  // 寅 甲丙戊
        {{{Yi, 10}}},                      // 卯 乙
        {{{Wu, 6}, {Yi, 3}, {Gui, 1}}},    // 辰 戊乙癸
        {{{Bing, 6}, {Wu, 3}, {Geng, 1}}}, // 巳 丙戊庚
        {{{Ding, 7}, {Ji, 3}}},            // 午 丁己
        {{{Ji, 6}, {Ding, 3}, {Yi, 1}}},   // 未 己丁乙
        {{{Geng, 6}, {Ren, 3}, {Wu, 1}}},  // 申 庚壬戊
        {{{Xin, 10}}},                     // 酉 辛
        {{{Wu, 6}, {Xin, 3}, {Ding, 1}}},  // 戌 戊辛丁
        {{{Ren, 7}, {Jia, 3}}},            // 亥 壬甲
    }};
}();

constexpr bool EachBranchCountsTen() {
    for (const HiddenStems& stems : kHiddenStems) {
        int units = 0;
        for (const HiddenStem& hidden : stems) {
            units += hidden.units;
        }
        if (units != 10) {
            return false;
        }
    }
    return true;
}
static_assert(EachBranchCountsTen());

// The seasonal states by month branch, in the chart's order 金 木 水 火 土: 旺 12, 相 11, 休 10, 囚 9, 死 8.
using Factors = std::array<int, kElementCount>;
constexpr Factors kSpring{9, 12, 10, 11, 8};  // 寅卯: 木旺 火相 水休 金囚 土死
constexpr Factors kSummer{8, 10, 9, 12, 11};  // 巳午: 火旺 土相 木休 水囚 金死
constexpr Factors kAutumn{12, 8, 11, 9, 10};  // 申酉: 金旺 水相 土休 火囚 木死
constexpr Factors kWinter{10, 11, 12, 8, 9};  // 亥子: 水旺 木相 金休 土囚 火死
constexpr Factors kEarthly{11, 9, 8, 10, 12}; // 辰戌丑未: 土旺 金相 火休 木囚 水死

constexpr const Factors& SeasonFactors(int monthBranch) {
    using namespace branch;
    switch (monthBranch) {
    case Yin:
    case Mao:
        return kSpring;
    case Si:
    case Wu:
        return kSummer;
    case Shen:
    case You:
        return kAutumn;
    case Hai:
    case Zi:
        return kWinter;
    default:
        return kEarthly;
    }
}

// The element names in the chart's order.
constexpr std::array<GbkView, kElementCount> kElementNames{text::kMetal, text::kWood, text::kWater, text::kFire,
                                                           text::kEarth};

// Position of a one-character name in a calendar list (names separated by single blanks); -1 when it is none.
int ListIndex(GbkView list, int count, GbkView name) noexcept {
    if (name.size() != 2) {
        return -1;
    }
    for (int index = 0; index < count; ++index) {
        if (list.substr(static_cast<std::size_t>(index) * 3, 2) == name) {
            return index;
        }
    }
    return -1;
}

struct StemBranch {
    int stem = 0;
    int branch = 0;
};

StemBranch ReadPillar(GbkView pillar) {
    const int stem = ListIndex(text::kStemNames, kStemCount, pillar.substr(0, 2));
    const int branch = ListIndex(text::kBranchNames, kBranchCount, pillar.substr(2, 2));
    if (pillar.size() != 4 || stem < 0 || branch < 0 || stem % 2 != branch % 2) {
        throw std::invalid_argument("a pillar of the favourable-elements method is no stem-branch pair");
    }
    return {stem, branch};
}

// The elements of list sorted by strength, weakest first (or strongest first), ties in the chart's order.
ElementList SortedByStrength(ElementList list, const std::array<int, kElementCount>& strengths, bool weakestFirst) {
    std::stable_sort(list.begin(), list.end(), [&](Element a, Element b) {
        const int sa = strengths[ElementIndex(a)];
        const int sb = strengths[ElementIndex(b)];
        if (sa != sb) {
            return weakestFirst ? sa < sb : sa > sb;
        }
        return ElementIndex(a) < ElementIndex(b);
    });
    return list;
}

// Whole percentages of values that sum to 100: each share rounded down, the units left over going to the largest
// remainders, ties in the chart's order.
std::array<int, kElementCount> WholePercentages(const std::array<int, kElementCount>& values, int total) {
    std::array<int, kElementCount> percentages{};
    std::array<int, kElementCount> remainders{};
    int left = 100;
    for (std::size_t i = 0; i < kElementCount; ++i) {
        percentages[i] = 100 * values[i] / total;
        remainders[i] = 100 * values[i] % total;
        left -= percentages[i];
    }
    for (; left > 0; --left) {
        std::size_t largest = 0;
        for (std::size_t i = 1; i < kElementCount; ++i) {
            if (remainders[i] > remainders[largest]) {
                largest = i;
            }
        }
        ++percentages[largest];
        remainders[largest] = -1;
    }
    return percentages;
}

// 金13、木22、水10、火25、土20
GbkText ElementNumbers(const std::array<int, kElementCount>& numbers) {
    GbkText line;
    for (std::size_t i = 0; i < kElementCount; ++i) {
        if (i > 0) {
            line += ft::kCountSeparator;
        }
        line += kElementNames[i];
        line += FromInteger(numbers[i]);
    }
    return line;
}

// 土、金、水
GbkText ElementNames(const ElementList& list) {
    GbkText line;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) {
            line += ft::kListSeparator;
        }
        line += ElementName(list[i]);
    }
    return line;
}

bool Contains(const ElementList& list, Element element) {
    return std::find(list.begin(), list.end(), element) != list.end();
}

GbkText CountsReason(const FavourableElements& e) {
    return ft::kCountsIntro + ElementNumbers(e.counts) + ft::kCountsTotal;
}

GbkText SeasonReason(const FavourableElements& e) {
    // The elements at 旺, 相, 休, 囚 and 死, from the factors 12 down to 8.
    GbkText states;
    for (int factor = 12; factor >= 8; --factor) {
        for (std::size_t i = 0; i < kElementCount; ++i) {
            if (e.seasonFactors[i] == factor) {
                if (factor < 12) {
                    states += ft::kListSeparator;
                }
                states += kElementNames[i];
            }
        }
    }
    return ft::kSeasonBorn + e.monthBranch + ft::kSeasonStates + states + ft::kSeasonFactors +
           ElementNumbers(e.strengths) + ft::kSeasonTotal + FromInteger(e.total) + ft::kStop;
}

GbkText DayMasterReason(const FavourableElements& e) {
    const int tenths = PartyShareTenths(e);
    GbkView verdict = ft::kPartyBalanced;
    if (e.dayMasterStrength == DayMasterStrength::Strong) {
        verdict = ft::kPartyStrong;
    } else if (e.dayMasterStrength == DayMasterStrength::Weak) {
        verdict = ft::kPartyWeak;
    }
    return ft::kPartyDayMaster + e.dayMaster + ElementName(e.dayMasterElement) + ft::kPartyBornIn + e.monthBranch +
           ft::kPartyOwn + ElementName(e.dayMasterElement) + ft::kPartyProducer +
           ElementName(ProducerOf(e.dayMasterElement)) + ft::kPartyShare + FromInteger(tenths / 10) + ft::kPoint +
           FromInteger(tenths % 10) + ft::kPercent + verdict;
}

// The rule of the day master's strength, without the lists (the report shows them beside it).
GbkText ListsReason(const FavourableElements& e) {
    if (e.dayMasterStrength == DayMasterStrength::Strong) {
        return ft::kStrongRule + ft::kStop;
    }
    if (e.dayMasterStrength == DayMasterStrength::Weak) {
        return ft::kWeakRule + ft::kStop;
    }
    const bool even = std::all_of(e.strengths.begin(), e.strengths.end(), [&](int s) { return 5 * s == e.total; });
    return (even ? ft::kBalancedEven : ft::kBalancedRule) + ft::kStop;
}

GbkText ClimateReason(const FavourableElements& e, int monthBranch) {
    const bool winter = monthBranch == branch::Hai || monthBranch == branch::Zi || monthBranch == branch::Chou;
    const bool summer = monthBranch == branch::Si || monthBranch == branch::Wu || monthBranch == branch::Wei;
    if (!winter && !summer) {
        return ft::kSeasonBorn + e.monthBranch + ft::kClimateOtherSeason;
    }
    if (!e.climateRule) {
        return GbkText{winter ? ft::kClimateWinterEnough : ft::kClimateSummerEnough};
    }
    const Element wanted = winter ? Element::Fire : Element::Water;
    return (winter ? ft::kClimateWinterApplies : ft::kClimateSummerApplies) +
           FromInteger(e.strengths[ElementIndex(wanted)]) + ft::kClimateBelow + FromInteger(e.total) +
           ft::kClimateTenth + (winter ? ft::kClimateFireFirst : ft::kClimateWaterFirst);
}

} // namespace

Element ProducedBy(Element element) noexcept {
    switch (element) {
    case Element::Wood:
        return Element::Fire;
    case Element::Fire:
        return Element::Earth;
    case Element::Earth:
        return Element::Metal;
    case Element::Metal:
        return Element::Water;
    case Element::Water:
        return Element::Wood;
    }
    return element;
}

Element ProducerOf(Element element) noexcept {
    return ProducedBy(ProducedBy(ProducedBy(ProducedBy(element))));
}

Element ControlledBy(Element element) noexcept {
    return ProducedBy(ProducedBy(element));
}

Element ControllerOf(Element element) noexcept {
    return ProducedBy(ProducedBy(ProducedBy(element)));
}

GbkView ElementName(Element element) noexcept {
    return kElementNames[ElementIndex(element)];
}

std::optional<Element> ElementOfName(GbkView name) {
    const GbkText trimmed = TrimBlanks(name);
    for (const Element element : kChartElementOrder) {
        if (ElementName(element) == trimmed.view()) {
            return element;
        }
    }
    return std::nullopt;
}

Colour ElementColour(Element element) noexcept {
    switch (element) {
    case Element::Wood:
        return {0x2e, 0x8b, 0x3a}; // green
    case Element::Fire:
        return {0xd0, 0x2a, 0x1e}; // red
    case Element::Earth:
        return {0xb5, 0x83, 0x1f}; // ochre
    case Element::Metal:
        return {0x7d, 0x7f, 0x86}; // grey
    case Element::Water:
        return {0x1f, 0x5f, 0xc8}; // blue
    }
    return {};
}

GbkView DayMasterStrengthName(DayMasterStrength strength) noexcept {
    switch (strength) {
    case DayMasterStrength::Strong:
        return ft::kStrong;
    case DayMasterStrength::Weak:
        return ft::kWeak;
    case DayMasterStrength::Balanced:
        break;
    }
    return ft::kBalanced;
}

int PartyShareTenths(const FavourableElements& elements) noexcept {
    if (elements.total <= 0) {
        return 0;
    }
    const long long scaled = 1000LL * elements.party;
    const int down = static_cast<int>(scaled / elements.total);
    const int up = static_cast<int>((scaled + elements.total - 1) / elements.total);
    switch (elements.dayMasterStrength) {
    case DayMasterStrength::Strong:
        return down;
    case DayMasterStrength::Weak:
        return up;
    case DayMasterStrength::Balanced:
        break;
    }
    return std::max(down, 451);
}

FavourableElements FavourableElementsOf(const Pillars& pillars) {
    const std::array<StemBranch, 4> read{ReadPillar(pillars.year), ReadPillar(pillars.month), ReadPillar(pillars.day),
                                         ReadPillar(pillars.hour)};
    FavourableElements e;

    // Step 1: stems 10 each, branches 10 shared among their hidden stems, the month branch twice.
    for (std::size_t pillar = 0; pillar < read.size(); ++pillar) {
        const auto [stem, branch] = read[pillar];
        e.counts[ElementIndex(kStemElements[static_cast<std::size_t>(stem)])] += 10;
        const int times = pillar == 1 ? 2 : 1;
        for (const HiddenStem& hidden : kHiddenStems[static_cast<std::size_t>(branch)]) {
            e.counts[ElementIndex(kStemElements[static_cast<std::size_t>(hidden.stem)])] += times * hidden.units;
        }
    }

    // Step 2: the season of the month branch.
    const int monthBranch = read[1].branch;
    e.monthBranch = GbkText{pillars.month.view().substr(2, 2)};
    e.seasonFactors = SeasonFactors(monthBranch);
    for (std::size_t i = 0; i < kElementCount; ++i) {
        e.strengths[i] = e.counts[i] * e.seasonFactors[i];
        e.total += e.strengths[i];
    }
    e.percentages = WholePercentages(e.strengths, e.total);

    // Step 3: the day master's party against 55% and 45% of T.
    e.dayMaster = GbkText{pillars.day.view().substr(0, 2)};
    const Element self = kStemElements[static_cast<std::size_t>(read[2].stem)];
    e.dayMasterElement = self;
    e.party = e.strengths[ElementIndex(self)] + e.strengths[ElementIndex(ProducerOf(self))];
    if (100 * e.party >= 55 * e.total) {
        e.dayMasterStrength = DayMasterStrength::Strong;
    } else if (100 * e.party <= 45 * e.total) {
        e.dayMasterStrength = DayMasterStrength::Weak;
    } else {
        e.dayMasterStrength = DayMasterStrength::Balanced;
    }

    // Step 4: the lists, favourable weakest first and unfavourable strongest first.
    const ElementList drains{ProducedBy(self), ControlledBy(self), ControllerOf(self)};
    const ElementList supports{self, ProducerOf(self)};
    ElementList& favourable = e.favourable;
    ElementList& unfavourable = e.unfavourable;
    switch (e.dayMasterStrength) {
    case DayMasterStrength::Strong:
        favourable = drains;
        unfavourable = supports;
        break;
    case DayMasterStrength::Weak:
        favourable = supports;
        unfavourable = drains;
        break;
    case DayMasterStrength::Balanced:
        for (const Element element : kChartElementOrder) {
            const int fivefold = 5 * e.strengths[ElementIndex(element)];
            if (fivefold < e.total) {
                favourable.push_back(element);
            } else if (fivefold > e.total) {
                unfavourable.push_back(element);
            }
        }
        break;
    }
    favourable = SortedByStrength(std::move(favourable), e.strengths, true);
    unfavourable = SortedByStrength(std::move(unfavourable), e.strengths, false);

    // Step 5: fire for a cold chart, water for a hot one.
    std::optional<Element> climate;
    if ((monthBranch == branch::Hai || monthBranch == branch::Zi || monthBranch == branch::Chou) &&
        10 * e.strengths[ElementIndex(Element::Fire)] < e.total) {
        climate = Element::Fire;
    } else if ((monthBranch == branch::Si || monthBranch == branch::Wu || monthBranch == branch::Wei) &&
               10 * e.strengths[ElementIndex(Element::Water)] < e.total) {
        climate = Element::Water;
    }
    e.climateRule = climate.has_value();
    if (climate) {
        std::erase(e.favourable, *climate);
        e.favourable.insert(e.favourable.begin(), *climate);
        std::erase(e.unfavourable, *climate);
    }

    e.reasons[static_cast<std::size_t>(FavourableStep::Counts)] = CountsReason(e);
    e.reasons[static_cast<std::size_t>(FavourableStep::Season)] = SeasonReason(e);
    e.reasons[static_cast<std::size_t>(FavourableStep::DayMaster)] = DayMasterReason(e);
    e.reasons[static_cast<std::size_t>(FavourableStep::Lists)] = ListsReason(e);
    e.reasons[static_cast<std::size_t>(FavourableStep::Climate)] = ClimateReason(e, monthBranch);
    return e;
}

FavourableElements FavourableElementsOf(const BirthChart& chart) {
    return FavourableElementsOf(chart.pillars);
}

FavourableElements ComputeFavourableElements(const knowledge::KnowledgeTables& tables, const BirthMoment& moment) {
    return FavourableElementsOf(tables.calendar().FourPillars(moment));
}

Result<ElementList> ParseElementNames(GbkView text) {
    if (text.empty()) {
        return Error{std::string(message::kElementNamesEmpty), ErrorKind::Input};
    }
    ElementList named;
    for (const GbkText& character : SplitCharacters(text)) {
        const std::optional<Element> element =
            character.size() == 2 ? ElementOfName(character) : std::optional<Element>{};
        if (!element) {
            return Error{FillMessage(message::kNotAnElement, {GbkToUtf8(character)}), ErrorKind::Input};
        }
        if (Contains(named, *element)) {
            return Error{FillMessage(message::kElementRepeated, {GbkToUtf8(character)}), ErrorKind::Input};
        }
        named.push_back(*element);
    }
    if (named.empty()) { // blanks only
        return Error{std::string(message::kElementNamesEmpty), ErrorKind::Input};
    }
    return named;
}

FavourableElements WithUserFavourable(FavourableElements computed, ElementList named) {
    computed.reasons[static_cast<std::size_t>(FavourableStep::UserNamed)] =
        ft::kUserNamed + ElementNames(named) + ft::kUserNamedEnd;
    computed.favourable = std::move(named);
    computed.unfavourable.clear();
    computed.userSpecified = true;
    return computed;
}

} // namespace velmora::analysis
