#include "knowledge/SoundWords.h"

#include "knowledge/BuiltinTables.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace velmora::knowledge {
namespace {

using test::G;
using test::Tables;
using test::U;

const SoundWords& Words() {
    return Tables().soundWords();
}

std::vector<SyllableId> Syllables(std::string_view pinyin) {
    std::vector<SyllableId> ids;
    std::string text = std::string(pinyin) + " ";
    for (std::size_t pos = 0, gap; (gap = text.find(' ', pos)) != std::string::npos; pos = gap + 1) {
        ids.push_back(Words().syllable(std::string_view(text).substr(pos, gap - pos - 1)));
    }
    return ids;
}

TEST(SoundWords, findsEveryWordOfTheListByItsSyllables) {
    ASSERT_EQ(Words().wordCount(), data::kSoundWords.rowCount());
    std::set<std::string> keys;
    for (std::uint32_t index = 0; index < Words().wordCount(); ++index) {
        const SoundWord& word = Words().word(index);
        EXPECT_TRUE(keys.insert(std::string(word.word.bytes())).second) << U(word.word) << " listed twice";
        EXPECT_GE(word.length, 2);
        EXPECT_LE(word.length, 4);
        EXPECT_EQ(word.word.size(), 2u * word.length) << U(word.word);
        EXPECT_FALSE(word.meaning.empty()) << U(word.word);
        const auto ids = Syllables(word.pinyin.bytes());
        const auto found = Words().wordsSounding(ids);
        EXPECT_NE(std::find(found.begin(), found.end(), index), found.end()) << U(word.word);
    }
}

TEST(SoundWords, holdsTheClassicPunsAsWellKnownAndUnsuitable) {
    for (const char* pun : {"肚子疼", "屎真香", "饭桶", "无人要", "猪一群", "禽兽", "卫生巾", "神经病", "流放",
                            "狐狸精", "膀胱", "下贱人", "没良心", "妓从良", "真缺德", "肚脐眼"}) {
        bool found = false;
        for (std::uint32_t index = 0; index < Words().wordCount(); ++index) {
            const SoundWord& word = Words().word(index);
            if (word.word == G(pun)) {
                found = true;
                EXPECT_TRUE(word.pun) << pun;
                EXPECT_EQ(word.severity, WordSeverity::Unsuitable) << pun;
            }
        }
        EXPECT_TRUE(found) << pun;
    }
}

// Words graded and labelled by the sense a listener hears, whatever the dictionary lists first; the famous names a
// pun is told with.
TEST(SoundWords, gradeAndLabelWordsByTheSenseAListenerHears) {
    const struct {
        const char* word;
        WordSeverity severity;
        const char* category;
        const char* names; // "" for none
    } cases[] = {
        {"霉运", WordSeverity::Caution, "不幸", ""},      // bad luck, no illness
        {"犯霉运", WordSeverity::Unsuitable, "不幸", ""}, // the whole name 范梅蕴
        {"刻薄", WordSeverity::Caution, "可笑", ""},      // unkind, no crime
        {"太监", WordSeverity::Unsuitable, "骂人", ""},   // a eunuch, said as an insult
        {"淫欲", WordSeverity::Unsuitable, "色情", ""},     {"春梦", WordSeverity::Unsuitable, "色情", ""},
        {"绝望", WordSeverity::Unsuitable, "不幸", ""},     {"男妓", WordSeverity::Caution, "色情", ""},
        {"饭桶", WordSeverity::Unsuitable, "骂人", "范统"}, {"禽兽", WordSeverity::Unsuitable, "骂人", "秦寿"},
        {"膀胱", WordSeverity::Unsuitable, "可笑", "庞光"},
    };
    for (const auto& c : cases) {
        const SoundWord* found = nullptr;
        for (std::uint32_t index = 0; index < Words().wordCount(); ++index) {
            found = Words().word(index).word == G(c.word) ? &Words().word(index) : found;
        }
        ASSERT_NE(found, nullptr) << c.word;
        EXPECT_EQ(found->severity, c.severity) << c.word;
        EXPECT_EQ(U(found->category), c.category) << c.word;
        EXPECT_EQ(U(found->names), c.names) << c.word;
        EXPECT_EQ(found->toldAs(G(c.names)), c.names[0] != '\0') << c.word;
    }
    // struck: shì shì is heard as 事事 or 世事 first; the others few listeners know, or mean no harm (陈年佳酿)
    for (const char* struck : {"逝世", "阴穴", "拳交", "私运", "顽匪", "陈年"}) {
        for (std::uint32_t index = 0; index < Words().wordCount(); ++index) {
            EXPECT_NE(Words().word(index).word, G(struck)) << struck;
        }
    }
}

TEST(SoundWords, unknownSyllablesAndShortRunsMatchNothing) {
    EXPECT_EQ(Words().syllable("xyzzy"), 0);
    EXPECT_NE(Words().syllable("liu"), 0);
    const std::vector<SyllableId> one{Words().syllable("liu")};
    EXPECT_TRUE(Words().wordsSounding(one).empty());
    const std::vector<SyllableId> unknown{Words().syllable("liu"), 0};
    EXPECT_TRUE(Words().wordsSounding(unknown).empty());
}

TEST(CommonSurnames, rankTheHundredCommonestInOrder) {
    const EmbeddedTable& table = data::kCommonSurnames;
    ASSERT_EQ(table.rowCount(), 100u);
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        EXPECT_EQ(Words().commonSurnameRank(GbkView{table.cell(row, 0)}), static_cast<int>(row) + 1);
    }
    // the ranking's head as published
    const char* head[] = {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周"};
    for (int rank = 1; rank <= 10; ++rank) {
        EXPECT_EQ(Words().commonSurnameRank(G(head[rank - 1])), rank) << head[rank - 1];
    }
    EXPECT_FALSE(Words().commonSurnameRank(G("涵")));
    EXPECT_FALSE(Words().commonSurnameRank(G("欧阳")));
}

TEST(OrdinaryWords, holdWordsOfTwoAndThreeCharactersOnly) {
    EXPECT_TRUE(Words().isOrdinaryWord(G("骄傲")));
    EXPECT_TRUE(Words().isOrdinaryWord(G("心思")));
    EXPECT_TRUE(Words().isOrdinaryWord(G("神经病")));
    EXPECT_FALSE(Words().isOrdinaryWord(G("思远")));
    EXPECT_FALSE(Words().isOrdinaryWord(G("人")));
    for (std::size_t row = 0; row < data::kOrdinaryWords.rowCount(); ++row) {
        const std::size_t size = data::kOrdinaryWords.cell(row, 0).size();
        ASSERT_TRUE(size == 4 || size == 6) << U(GbkView{data::kOrdinaryWords.cell(row, 0)});
    }
}

TEST(CommonReadings, listTwoOrMoreReadingsOfPolyphonesOnly) {
    const auto readings = Words().commonReadings(G("长"));
    ASSERT_GE(readings.size(), 2u);
    EXPECT_NE(std::find(readings.begin(), readings.end(), "chang2"), readings.end());
    EXPECT_NE(std::find(readings.begin(), readings.end(), "zhang3"), readings.end());
    EXPECT_TRUE(Words().commonReadings(G("涵")).empty());
}

} // namespace
} // namespace velmora::knowledge

namespace velmora::knowledge {
namespace {

// A word list of the given rows (UTF-8 fields: word, pinyin, severity, pun, category, meaning, names), with no ordinary
// words, surnames or readings.
class WordListFixture : public ::testing::Test {
protected:
    SoundWords build(const std::vector<std::vector<std::string>>& rows) {
        m_storage.clear();
        m_cells.clear();
        m_storage.reserve(rows.size() * 7); // the views below must not move
        for (const auto& row : rows) {
            for (const std::string& field : row) {
                m_storage.push_back(G(field.c_str()).bytes());
                m_cells.push_back(m_storage.back());
            }
        }
        m_lines.assign(rows.size(), 3);
        const EmbeddedTable words{"sound_words.tsv", 7, m_cells, m_lines};
        const EmbeddedTable ordinary{"ordinary_words.tsv", 1, m_none, m_noLines};
        const EmbeddedTable surnames{"common_surnames.tsv", 2, m_none, m_noLines};
        const EmbeddedTable readings{"common_readings.tsv", 2, m_none, m_noLines};
        return SoundWords(words, ordinary, surnames, readings);
    }

private:
    std::vector<std::string> m_storage;
    std::vector<std::string_view> m_cells;
    std::vector<std::uint32_t> m_lines;
    std::vector<std::string_view> m_none;
    std::vector<std::uint32_t> m_noLines;
};

TEST_F(WordListFixture, refusesAWordListedTwiceEvenUnderTwoReadings) {
    const std::vector<std::string> first{"王八", "wang2 ba1", "不宜", "yes", "骂人", "骂人的话", ""};
    const std::vector<std::string> second{"王八", "wang2 ba5", "注意", "no", "色情", "骂人的话", ""};
    const std::vector<std::string> other{"饭桶", "fan4 tong3", "不宜", "yes", "骂人", "骂人无用", "范统"};
    EXPECT_EQ(build({first, other}).wordCount(), 2u);
    EXPECT_THROW(build({first, second}), BrokenTableError);
    EXPECT_THROW(build({first, other, first}), BrokenTableError);
}

// The famous names a pun is told with: each whole, surname included; only a pun may have them.
TEST_F(WordListFixture, knowsTheFamousNamesOfAPun) {
    const SoundWords words = build({{"神经病", "shen2 jing1 bing4", "不宜", "yes", "骂人", "骂人的话", "沈京兵,沈金冰"},
                                    {"饭桶", "fan4 tong3", "不宜", "yes", "骂人", "骂人无用", ""}});
    const struct {
        std::uint32_t index;
        const char* characters;
        bool told;
    } cases[] = {{0, "沈京兵", true}, {0, "沈金冰", true}, {0, "沈京", false}, {0, "京兵", false}, {1, "范统", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(words.word(c.index).toldAs(G(c.characters)), c.told) << c.characters;
    }
    EXPECT_THROW(build({{"棺材", "guan1 cai5", "不宜", "no", "死亡", "与死亡有关的词", "关才"}}), BrokenTableError);
}

} // namespace
} // namespace velmora::knowledge
