#include "knowledge/StemBranchElements.h"

#include "knowledge/KnowledgeTables.h"
#include "knowledge/Texts.h"

namespace velmora::knowledge {

StemBranchElementTable::StemBranchElementTable() {
    using namespace text;
    // 甲 乙 丙 丁 戊 己 庚 辛 壬 癸
    const std::array<GbkView, 10> stems{kWood, kWood, kFire, kFire, kEarth, kEarth, kMetal, kMetal, kWater, kWater};
    // 子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥
    const std::array<GbkView, 12> branches{kWater, kEarth, kWood,  kWood,  kEarth, kFire,
                                           kFire,  kEarth, kMetal, kMetal, kEarth, kWater};
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        m_rows[i] = stems[i % stems.size()] + kElementSeparator + branches[i % branches.size()] + kElementSeparator;
    }
}

GbkView StemBranchElementRow(const KnowledgeTables& tables, int position) noexcept {
    if (position < 1 || position > kCycleLength) {
        return {};
    }
    return tables.stemBranchElements().rows()[static_cast<std::size_t>(position - 1)];
}

} // namespace velmora::knowledge
