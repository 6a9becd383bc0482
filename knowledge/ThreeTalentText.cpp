#include "knowledge/ThreeTalentText.h"

#include "knowledge/BuiltinTables.h"
#include "knowledge/Texts.h"

#include <array>

namespace velmora::knowledge {

namespace {

using namespace text;

struct ElementNumerals {
    GbkView element;
    GbkView odd;
    GbkView even;
};

// 一 and 二 stand for 木, 三 and 四 for 火, 五 and 六 for 土, 七 and 八 for 金, 九 and 十 for 水.
constexpr std::array<ElementNumerals, 5> kOrder{{
    {kWood, kNumeralOne, kNumeralTwo},
    {kFire, kNumeralThree, kNumeralFour},
    {kEarth, kNumeralFive, kNumeralSix},
    {kMetal, kNumeralSeven, kNumeralEight},
    {kWater, kNumeralNine, kNumeralTen},
}};

GbkText Line(GbkView a, GbkView b, GbkView c) {
    return kIndent + a + kBlank + b + kBlank + c + kLineBreak;
}

} // namespace

GbkText ThreeTalentText() {
    const EmbeddedTable& table = data::kThreeTalents;
    if (table.rowCount() != kOrder.size() * kOrder.size() * kOrder.size()) {
        throw BrokenTableError(table.where(0) + ": expected 125 configurations");
    }
    GbkText text;
    std::size_t row = 0;
    for (const auto& heaven : kOrder) {
        for (const auto& person : kOrder) {
            for (const auto& earth : kOrder) {
                if (GbkView{table.cell(row, 0)} != heaven.element || GbkView{table.cell(row, 1)} != person.element ||
                    GbkView{table.cell(row, 2)} != earth.element) {
                    throw BrokenTableError(table, row, "configurations out of order");
                }
                const GbkView verdict{table.cell(row, 3)};
                if (verdict != kVerdictGood && verdict != kVerdictMixed && verdict != kVerdictBad &&
                    verdict != kVerdictHalfBad) {
                    throw BrokenTableError(table, row, "verdict must be 吉, 半吉, 凶 or 半凶");
                }
                text += Line(heaven.odd, person.odd, earth.odd);
                text += Line(heaven.element, person.element, earth.element);
                text += Line(heaven.even, person.even, earth.even);
                text += kIndent + GbkView{table.cell(row, 4)} + kVerdictOpen + verdict + kVerdictClose + kLineBreak;
                text += kLineBreak;
                ++row;
            }
        }
    }
    return text;
}

} // namespace velmora::knowledge
