#include "knowledge/NumberTable.h"

#include "knowledge/BuiltinTables.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Texts.h"

namespace velmora::knowledge {

NumberTable::NumberTable() {
    const EmbeddedTable& table = data::kNumberTable;
    if (table.rowCount() != kNumberCount) {
        throw BrokenTableError(table.where(0) + ": expected 81 rows");
    }
    m_rows.reserve(kNumberCount);
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        const int number = static_cast<int>(row) + 1;
        if (ToInteger(GbkView{table.cell(row, 0)}) != number) {
            throw BrokenTableError(table, row, "numbers must run from 1 to 81 in order");
        }
        NumberRow cells;
        for (int column = 0; column < kNumberColumnCount; ++column) {
            cells[static_cast<std::size_t>(column)] =
                GbkText{GbkView{table.cell(row, static_cast<std::size_t>(column) + 1)}};
        }
        if (cells[0] != text::kTitlePrefix + FromInteger(number) + text::kTitleSuffix) {
            throw BrokenTableError(table, row, "title must be 第N数理");
        }
        const GbkView verdict = cells[1];
        if (verdict != text::kVerdictGood && verdict != text::kVerdictMixed && verdict != text::kVerdictBad) {
            throw BrokenTableError(table, row, "verdict must be 吉, 半吉 or 凶");
        }
        m_rows.push_back(std::move(cells));
    }
}

GbkView NumberCell(const KnowledgeTables& tables, int number, int column) noexcept {
    if (number < 1 || number > kNumberCount || column < 0 || column >= kNumberColumnCount) {
        return {};
    }
    return tables.numbers().rows()[static_cast<std::size_t>(number - 1)][static_cast<std::size_t>(column)];
}

} // namespace velmora::knowledge
