// The 81 numbers of name numerology: title, verdict and four readings of each.
#pragma once

#include "facilities/GbkText.h"

#include <array>
#include <vector>

namespace velmora::knowledge {

class KnowledgeTables;

// Columns of a number's row.
enum class NumberColumn { Title = 0, Verdict = 1, Fortune = 2, Family = 3, Health = 4, Meaning = 5 };

inline constexpr int kNumberCount = 81;
inline constexpr int kNumberColumnCount = 6;

using NumberRow = std::array<GbkText, kNumberColumnCount>;

class NumberTable {
public:
    // Throws BrokenTableError unless the built-in table has rows 1 to 81 in order, each with its title
    // "第N数理" and a verdict of 吉, 半吉 or 凶.
    NumberTable();

    // Rows in number order: row index r holds number r + 1.
    const std::vector<NumberRow>& rows() const noexcept { return m_rows; }

private:
    std::vector<NumberRow> m_rows;
};

// The text of number's row in column 0 to 5 (0 title, 1 verdict, 2 基业, 3 家庭, 4 健康, 5 含义); the empty text for a
// number outside 1 to 81 or a column outside 0 to 5.
GbkView NumberCell(const KnowledgeTables& tables, int number, int column) noexcept;

} // namespace velmora::knowledge
