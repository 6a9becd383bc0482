// The elements of the sixty stem-branch pairs, as the birth chart counts them.
#pragma once

#include "facilities/GbkText.h"

#include <array>

namespace velmora::knowledge {

class KnowledgeTables;

inline constexpr int kCycleLength = 60;

// Row p (1 to 60) of the cycle that starts 甲子, 乙丑: the element of its stem, a comma, the element of its branch
// and a comma ("木,水," for 甲子). Stems 甲乙 木, 丙丁 火, 戊己 土, 庚辛 金, 壬癸 水; branches 寅卯 木, 巳午 火,
// 辰戌丑未 土, 申酉 金, 亥子 水.
class StemBranchElementTable {
public:
    StemBranchElementTable();
    const std::array<GbkText, kCycleLength>& rows() const noexcept { return m_rows; }

private:
    std::array<GbkText, kCycleLength> m_rows;
};

// Row position (1 to 60); the empty text outside that range.
GbkView StemBranchElementRow(const KnowledgeTables& tables, int position) noexcept;

} // namespace velmora::knowledge
