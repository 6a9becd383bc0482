#include "knowledge/CharacterFacts.h"

#include "knowledge/BuiltinTables.h"
#include "knowledge/KnowledgeTables.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora::knowledge {
namespace {

using test::G;
using test::Tables;
using test::U;

const CharacterFacts& Facts() {
    return Tables().facts();
}

TEST(CharacterFacts, levelsFollowTheKtghPositions) {
    // Positions from Unihan kTGH: 矗 3500 and 乂 3501, 齉 6500 and 亍 6501, 蠼 8105 stand at the level bounds.
    const struct {
        const char* character;
        int level;
    } cases[] = {
        {"一", 1}, {"的", 1}, {"矗", 1}, {"乂", 2}, {"劼", 2}, {"瑄", 2}, {"璟", 2},
        {"赟", 2}, {"齉", 2}, {"亍", 3}, {"昳", 3}, {"堃", 3}, {"婳", 3}, {"喆", 3},
        {"嫄", 3}, {"蠼", 3}, {"珮", 0}, {"龘", 0}, {"A", 0},  {"", 0},   {"王明", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Facts().level(G(c.character)), c.level) << c.character;
    }
}

TEST(CharacterFacts, nameReadingsFollowTheReviewedPolyphones) {
    const struct {
        const char* character;
        const char* reading;
    } cases[] =
        {
            {"长", "cháng"}, {"拓", "tuò"},  {"珩", "héng"}, {"晟", "shèng"}, {"偲", "sī"},
            {"朝", "zhāo"},  {"昳", "yì"},   {"乐", "lè"},   {"行", "xíng"},  {"重", "zhòng"},
            {"少", "shào"},  {"隽", "juàn"}, {"卓", "zhuó"}, // the standard reading, not Unihan's older zhuō
            {"绩", "jì"},    {"明", "míng"}, // not a polyphone a name reads otherwise: the first reading
            {"兙", "shíkè"}, // no facts row: the reading table's first reading, a reviewed unit character here
            {"龘", "dá"},    {"A", ""},
        };
    for (const auto& c : cases) {
        EXPECT_EQ(U(Facts().nameReading(G(c.character))), c.reading) << c.character;
    }
    // The plain reading table still gives the dictionary's first reading.
    EXPECT_EQ(U(NamePinyin(Tables(), G("长"), false)), "zhǎng");
}

TEST(CharacterFacts, meaningsAndGlossesOfNameCharacters) {
    EXPECT_EQ(U(Facts().meaning(G("璟"))), "玉的光彩");
    EXPECT_EQ(U(Facts().english(G("璟"))), "luster of gem");
    EXPECT_EQ(Facts().sentiment(G("璟")), Sentiment::Positive);
    EXPECT_EQ(Facts().sentiment(G("枭")), Sentiment::Negative);
    EXPECT_EQ(Facts().sentiment(G("之")), Sentiment::Neutral);
    EXPECT_EQ(Facts().sentiment(G("萧")), Sentiment::Negative); // 萧瑟, however often it is a surname
    for (const char* character : {"宇", "婷", "喆", "堃", "赟", "劼", "瑄", "婳", "昳", "晞", "嫄"}) {
        EXPECT_TRUE(Facts().hasFacts(G(character))) << character;
        EXPECT_FALSE(Facts().meaning(G(character)).empty()) << character;
    }
}

TEST(CharacterFacts, sharesComeFromTheCorpusOfEachSex) {
    // 宇 is 835 of 40,947 boys' and 236 of 27,891 girls' given-name character occurrences.
    EXPECT_NEAR(Facts().maleShare(G("宇")), 835.0 / 40947, 1e-6);
    EXPECT_NEAR(Facts().femaleShare(G("宇")), 236.0 / 27891, 1e-6);
    EXPECT_EQ(Facts().femaleShare(G("婳")), 0.0); // a reviewed addition the corpus never saw
    EXPECT_EQ(Facts().sexLean(G("丽")), SexLean::Female);
    EXPECT_EQ(Facts().sexLean(G("伟")), SexLean::Male);
    EXPECT_EQ(Facts().sexLean(G("宇")), SexLean::Male);
    EXPECT_EQ(Facts().sexLean(G("婳")), SexLean::Neutral);
}

TEST(CharacterFacts, aCharacterWithoutFactsHasEmptyTextsAndNoShares) {
    for (const char* text : {"龘", "A", "", "王明"}) {
        EXPECT_FALSE(Facts().hasFacts(G(text))) << text;
        EXPECT_TRUE(Facts().meaning(G(text)).empty()) << text;
        EXPECT_TRUE(Facts().english(G(text)).empty()) << text;
        EXPECT_EQ(Facts().sentiment(G(text)), Sentiment::Neutral) << text;
        EXPECT_EQ(Facts().maleShare(G(text)), 0.0) << text;
        EXPECT_EQ(Facts().femaleShare(G(text)), 0.0) << text;
        EXPECT_EQ(Facts().sexLean(G(text)), SexLean::Neutral) << text;
    }
}

TEST(CharacterFacts, radicalsAreTheKangxiNumbers) {
    const struct {
        const char* character;
        int radical;
    } cases[] = {
        {"浩", 85},  {"涵", 85},  {"婷", 38},  {"宇", 40},
        {"明", 72},  {"杰", 75},  {"璟", 96},  {"龙", 212}, // 龙 and 龍 share the radical
        {"说", 149}, {"语", 149}, {"钰", 167}, {"鹏", 196}, // simplified radicals count as their full forms
        {"龘", 0},   {"A", 0},    {"", 0},     {"王明", 0}, // no facts row: unknown
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Facts().radical(G(c.character)), c.radical) << c.character;
    }
    EXPECT_EQ(Facts().radical(G("浩")), Facts().radical(G("涵")));
    EXPECT_NE(Facts().radical(G("浩")), Facts().radical(G("婷")));
}

TEST(LeanOf, oneShareLeansWhenItIsAtLeastTwiceTheOther) {
    const struct {
        double male;
        double female;
        SexLean lean;
    } cases[] = {
        {0.010, 0.005, SexLean::Male},     {0.010, 0.0051, SexLean::Neutral}, {0.005, 0.010, SexLean::Female},
        {0.0051, 0.010, SexLean::Neutral}, {0.003, 0.003, SexLean::Neutral},  {0.0, 0.0, SexLean::Neutral},
        {0.00002, 0.0, SexLean::Male},     {0.0, 0.00002, SexLean::Female},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LeanOf(c.male, c.female), c.lean) << c.male << " " << c.female;
    }
}

// ---- broken built-in data

class BrokenFactsTest : public ::testing::Test {
protected:
    // A facts table of the given rows (UTF-8 fields) and a level table with one row.
    CharacterFacts build(const std::vector<std::vector<std::string>>& rows, const std::string& level = "1") {
        m_storage.clear();
        m_factCells.clear();
        m_levelCells.clear();
        m_storage.reserve(rows.size() * 8 + 2); // the views below must not move
        for (const auto& row : rows) {
            for (const std::string& field : row) {
                m_storage.push_back(G(field.c_str()).bytes());
                m_factCells.push_back(m_storage.back());
            }
        }
        m_storage.push_back(G("一").bytes());
        m_levelCells.push_back(m_storage.back());
        m_storage.push_back(level);
        m_levelCells.push_back(m_storage.back());
        m_lines.assign(rows.size() + 1, 3);
        const EmbeddedTable facts{"char_facts.tsv", 8, m_factCells, m_lines};
        const EmbeddedTable levels{"char_levels.tsv", 2, m_levelCells, m_lines};
        return CharacterFacts(facts, levels, Tables().pinyin());
    }

private:
    std::vector<std::string> m_storage;
    std::vector<std::string_view> m_factCells;
    std::vector<std::string_view> m_levelCells;
    std::vector<std::uint32_t> m_lines;
};

TEST_F(BrokenFactsTest, aSoundTableBuilds) {
    const CharacterFacts facts = build({{"璟", "玉的光彩", "positive", "luster", "jǐng", "0.1", "0", "96"}});
    EXPECT_EQ(U(facts.meaning(G("璟"))), "玉的光彩");
    EXPECT_EQ(facts.radical(G("璟")), 96);
    EXPECT_EQ(facts.level(G("一")), 1);
}

TEST_F(BrokenFactsTest, brokenRowsThrow) {
    const std::vector<std::string> good{"璟", "玉的光彩", "positive", "luster", "jǐng", "0.1", "0", "96"};
    auto with = [&](std::size_t column, const char* value) {
        std::vector<std::string> row = good;
        row[column] = value;
        return row;
    };
    EXPECT_THROW(build({good, good}), BrokenTableError);      // listed twice
    EXPECT_THROW(build({with(0, "璟璟")}), BrokenTableError); // not one character
    EXPECT_THROW(build({with(2, "kind")}), BrokenTableError); // unknown sentiment
    EXPECT_THROW(build({with(1, "")}), BrokenTableError);     // no meaning
    EXPECT_THROW(build({with(4, "")}), BrokenTableError);     // no name reading
    EXPECT_THROW(build({with(5, "1.5")}), BrokenTableError);  // share above 1
    EXPECT_THROW(build({with(6, "-0.1")}), BrokenTableError); // share below 0
    EXPECT_THROW(build({with(6, "0.1x")}), BrokenTableError); // not a number
    EXPECT_THROW(build({with(7, "215")}), BrokenTableError);  // no such radical
    EXPECT_THROW(build({with(7, "-1")}), BrokenTableError);   // no such radical
    EXPECT_THROW(build({with(7, "85.7")}), BrokenTableError); // the radical alone, not the residual strokes
    EXPECT_THROW(build({with(7, "")}), BrokenTableError);     // no radical at all
    EXPECT_THROW(build({good}, "4"), BrokenTableError);       // no such level
    EXPECT_THROW(build({good}, "0"), BrokenTableError);       // outside the table has no row
}

TEST(CharacterFactsData, everyRowOfTheBuiltInTablesIsWellFormed) {
    // Every facts row reads a meaning of 4 to 12 characters, a name reading among the character's readings, a
    // Kangxi radical, and an English gloss of at most 60 characters that never ends on a blank or a separator.
    const EmbeddedTable& table = data::kCharFacts;
    ASSERT_GT(table.rowCount(), 2000u);
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        const GbkView character{table.cell(row, 0)};
        const std::size_t meaningBytes = table.cell(row, 1).size();
        EXPECT_TRUE(meaningBytes >= 8 && meaningBytes <= 24) << table.where(row);
        const std::vector<GbkText> readings = Tables().pinyin().readings(character);
        EXPECT_NE(std::find(readings.begin(), readings.end(), GbkText{GbkView{table.cell(row, 4)}}), readings.end())
            << table.where(row);
        const int radical = Facts().radical(character);
        EXPECT_TRUE(radical >= 1 && radical <= 214) << table.where(row);
        const std::string english{table.cell(row, 3)};
        // Characters, not bytes: a gloss may quote a hanzi, two GBK bytes with the high bit set.
        const auto wide = std::count_if(english.begin(), english.end(), [](char c) { return (c & 0x80) != 0; });
        EXPECT_LE(english.size() - static_cast<std::size_t>(wide) / 2, 60u) << table.where(row);
        if (!english.empty()) {
            EXPECT_EQ(std::string_view(" ,;:").find(english.back()), std::string_view::npos) << table.where(row);
        }
    }
}

} // namespace
} // namespace velmora::knowledge
