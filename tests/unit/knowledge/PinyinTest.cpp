#include "knowledge/Pinyin.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <map>

namespace velmora::knowledge {
namespace {

using test::G;
using test::Tables;
using test::U;

std::string Pinyin(const char* text, bool spaced = false) {
    return U(NamePinyin(Tables(), G(text), spaced));
}

TEST(NamePinyin, readsTheFirstToneMarkedReadingOfEachCharacter) {
    const struct {
        const char* text;
        const char* reading;
    } cases[] = {
        {"林", "lín"},  {"王", "wáng"}, {"王林", "wánglín"}, {"中", "zhōng"}, {"张", "zhāng"},
        {"波", "bō"},   {"定", "dìng"}, {"权", "quán"},      {"子", "zǐ"},    {"卜", "bǔ"},
        {"卝", "guàn"}, {"羋", "mǐ"},   {"羐", "líng"},      {"瑴", "jué"},   {"彛", "yí"},
        {"龜", "guī"},  {"彞", "yí"},   {"龞", "biē"},       {"丨", "gǔn"},   {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Pinyin(c.text), c.reading) << c.text;
    }
}

TEST(NamePinyin, spacingPutsABlankAfterEveryReading) {
    EXPECT_EQ(Pinyin("王林", true), "wáng lín ");
}

TEST(NamePinyin, takesTwoBytesAtATimeAndIgnoresATrailingOddByte) {
    const GbkText threeBytes = G("林") + GbkView{"a"};
    EXPECT_EQ(U(NamePinyin(Tables(), threeBytes, false)), "lín");
}

// A fall-back that records what it is asked, in place of the platform's.
class RecordingFallback : public PinyinFallback {
public:
    GbkText reading(GbkView character) const override {
        asked.push_back(U(character));
        return G("(") + character + G(")");
    }
    mutable std::vector<std::string> asked;
};

TEST(PinyinTable, asksTheFallBackOnlyForCharactersTheTableLacks) {
    // A fixture table that knows 林 twice (the first row counts) and lacks 分.
    const std::vector<std::string> cells{
        G("林").bytes(),   G("lín").bytes(), "", G("林").bytes(), "lin", "", G("王").bytes(),
        G("wáng").bytes(), G("wàng").bytes()};
    const std::vector<std::string_view> views(cells.begin(), cells.end());
    const std::vector<std::uint32_t> lines{3, 4, 5};
    const EmbeddedTable fixture{"fixture.tsv", 3, views, lines};
    RecordingFallback fallback;
    const PinyinTable table(fixture, fallback);
    EXPECT_EQ(U(table.namePinyin(G("林分王"), true)), "lín (分) wáng ");
    EXPECT_EQ(fallback.asked, std::vector<std::string>{"分"});
}

TEST(PinyinTable, listsEveryReadingOfACharacterFirstReadingFirst) {
    const auto readings = [](const char* character) {
        std::vector<std::string> all;
        for (const GbkText& reading : Tables().pinyin().readings(G(character))) {
            all.push_back(U(reading));
        }
        return all;
    };
    EXPECT_EQ(readings("长"), (std::vector<std::string>{"zhǎng", "cháng"}));
    EXPECT_EQ(readings("林"), (std::vector<std::string>{"lín"}));
    EXPECT_TRUE(readings("林木").empty());
    EXPECT_TRUE(readings("a").empty());
}

TEST(IcuPinyinFallback, readsCharactersThroughTheHanLatinTransliterator) {
    const IcuPinyinFallback icu;
    const std::map<std::string, std::string> expected{{"分", "fēn"}, {"份", "fèn"}, {"芬", "fēn"}, {"纷", "fēn"}};
    for (const auto& [character, reading] : expected) {
        EXPECT_EQ(U(icu.reading(G(character))), reading) << character;
    }
    EXPECT_EQ(U(icu.reading(GbkView{"\xB0"})), "") << "no character, no reading";
}

TEST(SurnamePinyin, readsSurnamesAsSurnamesInBothForms) {
    const struct {
        const char* surname;
        const char* reading;
    } cases[] = {
        {"单", "shàn"},
        {"單", "shàn"},
        {"曾", "zēng"},
        {"仇", "qiú"},
        {"解", "xiè"},
        {"区", "ōu"},
        {"區", "ōu"},
        {"查", "zhā"},
        {"盖", "gě"},
        {"乐", "yuè"},
        {"朴", "piáo"},
        {"尉迟", "yùchí"},
        {"尉遲", "yùchí"},
        // Not listed: the characters' own readings, run together
        {"王", "wáng"},
        {"欧阳", "ōuyáng"},
        {"歐陽", "ōuyáng"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U(SurnamePinyin(Tables(), G(c.surname))), c.reading) << c.surname;
    }
}

TEST(PinyinData, everyGb2312CharacterHasAToneMarkedReading) {
    const std::string tones = "āáǎàēéěèīíǐìōóǒòūúǔùǖǘǚǜńňǹ";
    for (const GbkText& character : test::Gb2312Hanzi()) {
        const std::string reading = U(NamePinyin(Tables(), character, false));
        bool toned = false;
        for (std::size_t i = 0; i + 1 < reading.size() && !toned; ++i) {
            toned =
                static_cast<unsigned char>(reading[i]) >= 0xC3 && tones.find(reading.substr(i, 2)) != std::string::npos;
        }
        EXPECT_TRUE(toned) << U(character) << " reads '" << reading << "'";
    }
}

} // namespace
} // namespace velmora::knowledge
