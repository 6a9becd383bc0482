#include "knowledge/NumberTable.h"

#include "knowledge/KnowledgeTables.h"
#include "knowledge/StemBranchElements.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace velmora::knowledge {
namespace {

using test::G;
using test::Tables;
using test::U;

std::string Cell(int number, int column) {
    return U(NumberCell(Tables(), number, column));
}

TEST(NumberCell, answersTheReferenceCellsAndNothingOutsideTheTable) {
    EXPECT_EQ(Cell(1, 1), "吉");
    EXPECT_EQ(Cell(17, 1), "半吉");
    EXPECT_EQ(Cell(2, 1), "凶");
    EXPECT_EQ(Cell(81, 0), "第81数理");
    EXPECT_EQ(Cell(81, 1), "吉");
    EXPECT_EQ(Cell(1, 0), "第1数理");
    for (const int number : {0, 82, -1, 1000}) {
        EXPECT_EQ(Cell(number, 1), "") << number;
    }
    EXPECT_EQ(Cell(1, 6), "");
    EXPECT_EQ(Cell(1, -1), "");
}

TEST(NumberTable, verdictsFollowTheTraditionalTable) {
    // G 吉, H 半吉, X 凶, for the numbers 1 to 81.
    const std::string verdicts = "GXGXGGGGX"
                                 "XGXGXGGHH"
                                 "XXGXGGHXX"
                                 "XHHGGGXGX"
                                 "GHHXGXXXG"
                                 "XGGXXHGXX"
                                 "XXGHXXGXG"
                                 "XGXGGXXHX"
                                 "HXHXHHXXG";
    ASSERT_EQ(verdicts.size(), 81u);
    int good = 0, mixed = 0, bad = 0;
    for (int number = 1; number <= 81; ++number) {
        const char code = verdicts[static_cast<std::size_t>(number - 1)];
        const std::string expected = code == 'G' ? "吉" : code == 'H' ? "半吉" : "凶";
        EXPECT_EQ(Cell(number, 1), expected) << number;
        EXPECT_EQ(Cell(number, 0), "第" + std::to_string(number) + "数理");
        (code == 'G' ? good : code == 'H' ? mixed : bad)++;
    }
    EXPECT_EQ(good, 30);
    EXPECT_EQ(mixed, 14);
    EXPECT_EQ(bad, 37);
}

TEST(NumberTable, rowOneReadsAsPromised) {
    EXPECT_EQ(Cell(1, 2), "聪明、多学、成功、富贵、名誉、幸福、财帛、进田。");
    EXPECT_EQ(Cell(1, 3), "竹木成林、父母有荫、家庭圆满、子女多孝。");
    EXPECT_EQ(Cell(1, 4), "：“三才”善良者身体安康，可望长寿，否则不遇。");
    EXPECT_TRUE(Cell(1, 5).starts_with("万事万物的基本数。"));
}

TEST(NumberTable, readingsKeepTheirLengthsAndTheLineBreakOfTen) {
    const struct {
        int column;
        std::size_t shortest;
        std::size_t longest;
    } limits[] = {{2, 12, 36}, {3, 5, 34}, {4, 9, 36}, {5, 21, 132}};
    for (int number = 1; number <= 81; ++number) {
        for (const auto& limit : limits) {
            const std::size_t length = SplitCharacters(NumberCell(Tables(), number, limit.column)).size();
            EXPECT_TRUE(length >= limit.shortest && length <= limit.longest)
                << number << " column " << limit.column << " has " << length << " characters";
        }
    }
    EXPECT_NE(Cell(10, 3).find("\r\n"), std::string::npos);
}

TEST(StemBranchElementTable, followsTheElementRule) {
    const struct {
        int position;
        const char* row;
    } cases[] = {{1, "木,水,"},  {2, "木,土,"},  {3, "火,木,"}, {5, "土,土,"},
                 {59, "水,土,"}, {60, "水,水,"}, {0, ""},       {61, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(U(StemBranchElementRow(Tables(), c.position)), c.row) << c.position;
    }
}

} // namespace
} // namespace velmora::knowledge
