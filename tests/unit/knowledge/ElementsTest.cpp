#include "knowledge/Elements.h"

#include "knowledge/BuiltinTables.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace velmora::knowledge {
namespace {

using test::G;
using test::Tables;
using test::U;

std::string Element(const char* text) {
    return U(CharacterElement(Tables(), G(text)));
}

TEST(CharacterElement, givesThePromisedElementsOfNameCharacters) {
    const struct {
        const char* character;
        const char* element;
    } cases[] = {
        {"土", "土"},
        {"金", "金"},
        {"木", "木"},
        {"水", "水"},
        {"火", "火"},
        {"又", "土"},
        {"王", "土"},
        {"李", "火"},
        {"张", "火"},
        {"刘", "火"},
        {"陈", "火"},
        {"杨", "木"},
        {"黄", "土"},
        {"赵", "火"},
        {"吴", "木"},
        {"周", "金"},
        {"林", "木"},
        {"一", "土"},
        {"子", "水"},
        {"平", "水"},
        {"宇", "土"},
        {"秀", "金"},
        {"明", "水"},
        {"欣", "木"},
        {"军", "木"},
        {"勇", "土"},
        {"怡", "土"},
        {"芳", "木"},
        {"洋", "水"},
        {"娟", "木"},
        {"玲", "火"},
        {"轩", "土"},
        {"伟", "土"},
        {"英", "木"},
        {"敏", "水"},
        {"涛", "水"},
        {"浩", "水"},
        {"梓", "木"},
        {"强", "木"},
        {"杰", "木"},
        {"超", "金"},
        {"然", "金"},
        {"涵", "水"},
        {"华", "水"},
        {"娜", "火"},
        {"磊", "土"},
        {"辉", "水"},
        {"静", "金"},
        {"霞", "水"},
        {"丽", "火"},
        // In two lists: the later list in the order 土 木 火 水 金 wins
        {"文", "水"},
        {"章", "火"},
        {"自", "火"},
        // Traditional forms take the element of their simplified form
        {"陳", "火"},
        {"劉", "火"},
        {"張", "火"},
        {"黃", "土"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Element(c.character), c.element) << c.character;
    }
}

TEST(CharacterElement, singleByteCharactersAndUnknownTextsHaveNone) {
    for (const char* text : {"a", "1", "*", " ", "\r", "\n", "", "ab", "王a", "😀"}) {
        EXPECT_EQ(U(CharacterElement(Tables(), GbkView{text})), "") << text;
    }
    EXPECT_EQ(U(CharacterElement(Tables(), GbkView{"\xCD"})), "") << "a lone lead byte matches nothing";
}

TEST(CharacterElement, aRunOfCharactersIsFoundOnlyWhereItStandsInAList) {
    // The first two characters of the 土 list, side by side in it.
    const EmbeddedTable& table = data::kElements;
    const GbkText run = GbkText{GbkView{table.cell(0, 0)}} + GbkView{table.cell(1, 0)};
    ASSERT_EQ(U(GbkView{table.cell(1, 1)}), "土");
    EXPECT_EQ(U(CharacterElement(Tables(), run)), "土");
    EXPECT_EQ(Element("王明"), "") << "two characters that do not stand together";
    // Bytes that span neighbouring characters of a list do not count.
    const GbkText three = run + GbkView{table.cell(2, 0)};
    const GbkText spanning{three.bytes().substr(1, 4)};
    EXPECT_EQ(U(CharacterElement(Tables(), spanning)), "");
}

TEST(NameElementText, joinsTheElementsWithHyphensKeepingEmptyPlaces) {
    const struct {
        std::string text;
        const char* joined;
    } cases[] = {
        {G("木火").bytes(), "木-火"},
        {"a" + G("火").bytes(), "-火"},
        {G("火").bytes() + "a", "火-"},
        {G("王a明").bytes(), "土--水"},
        {"   ", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U(NameElementText(Tables(), GbkView{c.text})), c.joined) << U(GbkView{c.text});
    }
}

TEST(ElementData, everyGb2312CharacterHasAnElement) {
    for (const GbkText& character : test::Gb2312Hanzi()) {
        EXPECT_FALSE(CharacterElement(Tables(), character).empty()) << U(character) << " has no element";
    }
}

} // namespace
} // namespace velmora::knowledge
