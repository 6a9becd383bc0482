// The stroke tables as data: coverage, key rules and ranges.
#include "facilities/TextCodec.h"
#include "knowledge/BuiltinTables.h"
#include "knowledge/Strokes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace velmora::knowledge {
namespace {

using test::G;
using test::Tables;

using test::Gb2312Hanzi;

TEST(StrokeData, everyGb2312CharacterHasANumerologyAndAShownCount) {
    const auto all = Gb2312Hanzi();
    ASSERT_EQ(all.size(), 6763u);
    for (const GbkText& character : all) {
        const int numerology = LookupStroke(Tables(), character);
        EXPECT_TRUE(numerology >= 1 && numerology <= 40) << test::U(character) << " " << numerology;
        const int shown = CharacterStrokes(Tables(), character);
        EXPECT_TRUE(shown >= 1 && shown <= 40) << test::U(character) << " " << shown;
    }
}

TEST(StrokeData, onlyTheTenKnownCharactersHaveTwoNumerologyEntriesSideBySide) {
    const EmbeddedTable& table = data::kNumerologyStrokes;
    std::map<std::string, std::vector<std::size_t>> rowsOf;
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        rowsOf[std::string(table.cell(row, 0))].push_back(row);
    }
    std::set<std::string> repeated;
    for (const auto& [character, rows] : rowsOf) {
        if (rows.size() == 1)
            continue;
        repeated.insert(test::U(GbkView{character}));
        ASSERT_EQ(rows.size(), 2u) << test::U(GbkView{character});
        EXPECT_EQ(rows[1], rows[0] + 1) << test::U(GbkView{character}) << " entries are not side by side";
    }
    EXPECT_EQ(repeated, (std::set<std::string>{"哎", "冲", "储", "传", "从", "达", "奋", "侯", "受", "岳"}));
    // The second entries exist and do not count.
    const auto second = [&](const char* utf8) { return ToInteger(GbkView{table.cell(rowsOf[G(utf8).bytes()][1], 1)}); };
    EXPECT_EQ(second("冲"), 6);
    EXPECT_EQ(second("从"), 11);
    EXPECT_EQ(second("哎"), 11);
}

TEST(StrokeData, traditionalSurnamesAreShownWithTheirOwnCounts) {
    // A report shows a surname's strokes in its traditional form.
    for (const auto& [character, strokes] : {std::pair{"陳", 16}, {"陽", 17}, {"張", 11}, {"劉", 15}, {"華", 14}}) {
        EXPECT_EQ(CharacterStrokes(Tables(), G(character)), strokes) << character;
    }
}

TEST(StrokeData, displayGroupsOneAndTwoHoldExactlyTheirCharacters) {
    std::map<int, std::set<std::string>> largestGroup;
    for (const GbkText& character : Gb2312Hanzi()) {
        largestGroup[Tables().strokes().display(character)].insert(test::U(character));
    }
    EXPECT_EQ(largestGroup[1], (std::set<std::string>{"一", "乙"}));
    EXPECT_EQ(largestGroup[2],
              (std::set<std::string>{"二", "丁", "乃", "入", "了", "人", "刀", "刁", "力", "匕", "卜", "又"}));
}

TEST(StrokeData, aCharacterInSeveralDisplayGroupsHasARowForEach) {
    const EmbeddedTable& table = data::kDisplayStrokes;
    std::set<int> groupsOfGan;
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        if (GbkView{table.cell(row, 0)} == G("干"))
            groupsOfGan.insert(ToInteger(GbkView{table.cell(row, 1)}));
    }
    EXPECT_EQ(groupsOfGan, (std::set<int>{3, 11, 13}));
}

TEST(StrokeData, everyGbkHanziHasAnOrdinaryCount) {
    int hanzi = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail == 0x7F)
                continue;
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            const std::string utf8 = GbkToUtf8(GbkView{bytes});
            if (utf8.size() != 3)
                continue;
            const unsigned codePoint = (static_cast<unsigned char>(utf8[0]) & 0x0Fu) << 12 |
                                       (static_cast<unsigned char>(utf8[1]) & 0x3Fu) << 6 |
                                       (static_cast<unsigned char>(utf8[2]) & 0x3Fu);
            const bool ideograph =
                (codePoint >= 0x4E00 && codePoint <= 0x9FFF) || (codePoint >= 0xF900 && codePoint <= 0xFAFF);
            if (!ideograph)
                continue;
            ++hanzi;
            const int strokes = TraditionalStrokes(Tables(), GbkView{bytes});
            EXPECT_TRUE(strokes >= 1 && strokes <= 64) << utf8;
        }
    }
    EXPECT_EQ(hanzi, 20923);
    EXPECT_EQ(data::kOrdinaryStrokes.rowCount(), 20923u);
}

TEST(StrokeData, theKeptListHoldsTheSurnamesThatStayAsWritten) {
    std::set<std::string> kept;
    for (std::size_t row = 0; row < data::kKeptAsWritten.rowCount(); ++row) {
        kept.insert(test::U(GbkView{data::kKeptAsWritten.cell(row, 0)}));
    }
    for (const char* surname : {"范", "余", "于", "岳", "游", "党", "朴", "郁", "云", "庄", "万"}) {
        EXPECT_TRUE(kept.contains(surname)) << surname;
    }
}

} // namespace
} // namespace velmora::knowledge
