#include "knowledge/Strokes.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace velmora::knowledge {
namespace {

using test::G;
using test::Tables;

struct StrokeCase {
    const char* character;
    int strokes;
};

TEST(LookupStroke, givesThePromisedNumerologyCounts) {
    const StrokeCase cases[] = {
        // Common surnames
        {"王", 4},
        {"李", 7},
        {"张", 11},
        {"刘", 15},
        {"陈", 16},
        {"杨", 13},
        {"黄", 12},
        {"赵", 14},
        {"吴", 7},
        {"周", 8},
        {"徐", 10},
        {"孙", 10},
        {"马", 10},
        {"朱", 6},
        {"胡", 11},
        {"郭", 15},
        {"何", 7},
        {"高", 10},
        {"林", 8},
        {"罗", 20},
        {"郑", 19},
        {"梁", 11},
        {"谢", 17},
        {"宋", 6},
        {"唐", 10},
        {"许", 11},
        {"韩", 17},
        {"冯", 12},
        {"邓", 19},
        {"曹", 11},
        // Common given-name characters
        {"一", 1},
        {"子", 3},
        {"文", 4},
        {"平", 5},
        {"宇", 6},
        {"秀", 7},
        {"明", 8},
        {"欣", 8},
        {"军", 9},
        {"勇", 9},
        {"怡", 9},
        {"芳", 10},
        {"洋", 10},
        {"娟", 10},
        {"玲", 10},
        {"轩", 10},
        {"伟", 11},
        {"英", 11},
        {"敏", 11},
        {"涛", 11},
        {"浩", 11},
        {"梓", 11},
        {"强", 12},
        {"杰", 12},
        {"超", 12},
        {"然", 12},
        {"涵", 13},
        {"华", 14},
        {"娜", 14},
        {"磊", 15},
        {"辉", 15},
        {"静", 16},
        {"霞", 17},
        {"丽", 19},
        // Traditional-form counts, and the first of two entries
        {"爱", 13},
        {"宝", 20},
        {"万", 15},
        {"千", 3},
        {"哎", 8},
        {"冲", 24},
        {"储", 17},
        {"传", 12},
        {"从", 4},
        {"达", 15},
        {"奋", 8},
        {"侯", 9},
        {"受", 8},
        {"岳", 8},
        {"欧", 15},
        {"阳", 17},
        {"小", 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LookupStroke(Tables(), G(c.character)), c.strokes) << c.character;
    }
}

TEST(LookupStroke, missesAreMinusOne) {
    for (const char* text : {"龜", "麤", "欧阳", "王明", "a", "1", " ", "ab", "", "\r\n"}) {
        EXPECT_EQ(LookupStroke(Tables(), G(text)), -1) << text;
    }
    EXPECT_EQ(LookupStroke(Tables(), GbkView{"\xB0"}), -1);
    EXPECT_EQ(LookupStroke(Tables(), GbkView{"\xFF\xFF"}), -1);
}

TEST(CharacterStrokes, takesTheLargestGroupThenTheTraditionalForm) {
    const StrokeCase cases[] = {
        // Largest group wins
        {"一", 1},
        {"千", 24},
        {"万", 15},
        {"于", 8},
        {"干", 13},
        {"麤", 33},
        {"吁", 32},
        // Common name characters
        {"王", 4},
        {"李", 7},
        {"张", 11},
        {"刘", 15},
        {"陈", 16},
        {"杨", 13},
        {"黄", 12},
        {"赵", 14},
        {"吴", 7},
        {"周", 15},
        {"林", 8},
        {"子", 3},
        {"文", 4},
        {"平", 5},
        {"宇", 6},
        {"秀", 7},
        {"明", 8},
        {"欣", 11},
        {"军", 9},
        {"勇", 9},
        {"怡", 9},
        {"芳", 10},
        {"洋", 10},
        {"娟", 10},
        {"玲", 10},
        {"轩", 10},
        {"英", 11},
        {"敏", 11},
        {"涛", 18},
        {"浩", 11},
        {"梓", 11},
        {"强", 16},
        {"杰", 12},
        {"超", 12},
        {"然", 12},
        {"涵", 12},
        {"华", 14},
        {"娜", 10},
        {"磊", 15},
        {"辉", 15},
        {"静", 16},
        {"霞", 17},
        {"丽", 19},
        // Counted by the traditional form: 哎 by its own ordinary count, 龜 as its own traditional form, 伟 as 偉
        {"哎", 8},
        {"龜", 16},
        {"伟", 11},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterStrokes(Tables(), G(c.character)), c.strokes) << c.character;
    }
}

TEST(CharacterStrokes, singleByteCharactersHaveNoStrokes) {
    for (const char* text : {" ", "1", "a", "h", "z", "\r", "\n", "*", ""}) {
        EXPECT_EQ(CharacterStrokes(Tables(), GbkView{text}), 0) << text;
    }
    EXPECT_EQ(CharacterStrokes(Tables(), GbkView{"\xB0"}), 0);
}

TEST(TraditionalStrokes, givesEachCharacterItsOwnOrdinaryCount) {
    const StrokeCase cases[] = {
        {"華", 10}, {"萬", 12}, {"张", 7},  {"張", 11}, {"伟", 6},  {"偉", 11}, {"卝", 4}, {"羋", 8},
        {"羐", 10}, {"瑴", 14}, {"彛", 16}, {"龜", 16}, {"彞", 18}, {"龞", 27}, {"丨", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TraditionalStrokes(Tables(), G(c.character)), c.strokes) << c.character;
    }
    EXPECT_EQ(TraditionalStrokes(Tables(), G("王明")), 4) << "only the first character counts";
    EXPECT_EQ(TraditionalStrokes(Tables(), G("a王")), 0) << "a first byte below 127 gives 0";
    EXPECT_EQ(TraditionalStrokes(Tables(), GbkView{}), 0);
}

TEST(NameStrokeText, joinsTheShownCountsWithHyphens) {
    EXPECT_EQ(NameStrokeText(Tables(), G("王明")), GbkText{"4-8"});
    EXPECT_EQ(NameStrokeText(Tables(), G("王 明")), GbkText{"4-0-8"});
    EXPECT_EQ(NameStrokeText(Tables(), G("歐陽")), GbkText{"15-17"});
    EXPECT_EQ(NameStrokeText(Tables(), G("林")), GbkText{"8"});
    EXPECT_EQ(NameStrokeText(Tables(), G("")), GbkText{});
    EXPECT_EQ(NameStrokeText(Tables(), G("   ")), GbkText{});
}

TEST(NameStrokeText, countsACharacterKeptAsWrittenByItsOwnForm) {
    // 郁 and 范 stay as written in the traditional line, so the stroke line counts them as written (not 鬱 29,
    // 範 15), as the grids do; 万 and 于 keep the counts the product quotes.
    const struct {
        const char* name;
        const char* strokes;
    } cases[] = {
        {"郁明", "13-8"}, {"范", "11"}, {"党", "10"}, {"余", "7"}, {"岳", "8"}, {"万", "15"}, {"于", "8"}, {"干", "13"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NameStrokeText(Tables(), G(c.name)), G(c.strokes)) << c.name;
        EXPECT_EQ(ToTraditional(Tables(), G(c.name)), G(c.name)) << c.name;
    }
    // The traditional form still counts its own strokes.
    EXPECT_EQ(CharacterStrokes(Tables(), G("鬱")), 29);
}

TEST(ToTraditional, keepsNameCharactersThatAreTraditionalInTheirOwnRight) {
    for (const char* surname : {"范", "余", "于", "岳", "游", "党", "朴", "郁", "云", "庄", "万"}) {
        EXPECT_EQ(ToTraditional(Tables(), G(surname)), G(surname)) << surname;
    }
    EXPECT_EQ(ToTraditional(Tables(), G("欧阳伟")), G("歐陽偉"));
}

} // namespace
} // namespace velmora::knowledge
