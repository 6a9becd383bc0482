#include "knowledge/Classics.h"

#include "knowledge/Strokes.h"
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

std::uint16_t Code(std::string_view utf8) {
    return CharacterCode(G(utf8)).value();
}

// A small classics table written in UTF-8, rows of five cells.
class Fixture {
public:
    explicit Fixture(const std::vector<std::vector<std::string>>& rows) {
        for (const auto& row : rows) {
            for (const std::string& cell : row) {
                m_gbk.push_back(G(cell).bytes());
            }
        }
        for (const std::string& cell : m_gbk) {
            m_cells.emplace_back(cell);
        }
        m_lines.resize(rows.size(), 7);
        m_table = EmbeddedTable{"fixture.tsv", 5, m_cells, m_lines};
    }
    const EmbeddedTable& table() const { return m_table; }

private:
    std::vector<std::string> m_gbk;
    std::vector<std::string_view> m_cells;
    std::vector<std::uint32_t> m_lines;
    EmbeddedTable m_table;
};

// Loading: a work's first row names it and the rows after it hold a sentence only.
TEST(ClassicsLibrary, readsWorksAndTheirSentences) {
    const Fixture fixture({{"诗经", "国风·郑风", "子衿", "", "青青子衿，悠悠我心。"},
                           {"", "", "", "", "纵我不往，子宁不嗣音？"},
                           {"古文观止", "卷一", "郑伯克段于鄢", "左丘明", "初，郑武公娶于申。"}});
    const ClassicsLibrary library(fixture.table());
    ASSERT_EQ(library.workCount(), 2U);
    ASSERT_EQ(library.sentenceCount(), 3U);
    EXPECT_EQ(U(library.workOf(1).title), "子衿");
    EXPECT_TRUE(library.workOf(1).wellKnown);
    EXPECT_TRUE(library.workOf(1).oldest);
    EXPECT_EQ(U(library.workOf(2).author), "左丘明");
    EXPECT_FALSE(library.workOf(2).wellKnown);
    EXPECT_FALSE(library.workOf(2).oldest);

    // Clauses are the stretches between ，、：。！？；, positions in characters.
    std::vector<std::string> clauses;
    for (const ClassicClause& clause : library.clauses()) {
        clauses.push_back(U(library.sentence(clause.sentence).text.substr(2 * clause.first, 2 * clause.length)));
    }
    EXPECT_EQ(clauses,
              (std::vector<std::string>{"青青子衿", "悠悠我心", "纵我不往", "子宁不嗣音", "初", "郑武公娶于申"}));

    // Postings: each sentence once, ascending; punctuation is not indexed.
    const auto withZi = library.sentencesWith(Code("子"));
    EXPECT_EQ(std::vector<std::uint32_t>(withZi.begin(), withZi.end()), (std::vector<std::uint32_t>{0, 1}));
    const auto clausesWithWo = library.clausesWith(Code("我"));
    EXPECT_EQ(std::vector<std::uint32_t>(clausesWithWo.begin(), clausesWithWo.end()),
              (std::vector<std::uint32_t>{1, 2}));
    EXPECT_TRUE(library.sentencesWith(Code("，")).empty());
    EXPECT_TRUE(library.sentencesWith(Code("龘")).empty());

    // Adjacent pairs stop at punctuation; the oldest books' characters.
    EXPECT_TRUE(library.hasAdjacentPair(Code("子"), Code("衿")));
    EXPECT_FALSE(library.hasAdjacentPair(Code("衿"), Code("子")));
    EXPECT_FALSE(library.hasAdjacentPair(Code("衿"), Code("悠")));
    EXPECT_TRUE(library.inOldestBooks(Code("衿")));
    EXPECT_FALSE(library.inOldestBooks(Code("武")));
}

TEST(ClassicsLibrary, refusesBrokenRows) {
    const std::vector<std::vector<std::vector<std::string>>> broken{
        {{"", "", "", "", "青青子衿。"}},                                             // continues no work
        {{"诗经", "", "子衿", "", "青青子衿。"}, {"", "", "子衿", "", "悠悠我心。"}}, // a continuation with a title
        {{"诗经", "", "子衿", "", "青青子衿ab。"}},                                   // one-byte characters
        {{"诗经", "", "子衿", "", ""}},                                               // no sentence
    };
    for (const auto& rows : broken) {
        const Fixture fixture(rows);
        EXPECT_THROW(ClassicsLibrary{fixture.table()}, BrokenTableError) << rows.back().back();
    }
}

// The built-in table: the index agrees with a plain scan of every sentence.
TEST(ClassicsLibrary, builtInIndexAgreesWithTheSentences) {
    const ClassicsLibrary& library = Tables().classics();
    ASSERT_GT(library.sentenceCount(), 20000U);
    for (const char* utf8 : {"子", "衿", "之", "德", "睿", "龘"}) {
        const GbkText character = G(utf8);
        std::vector<std::uint32_t> scanned;
        for (std::uint32_t id = 0; id < library.sentenceCount(); ++id) {
            const ClassicSentence& sentence = library.sentence(id);
            for (std::size_t i = 0; i < sentence.length(); ++i) {
                if (sentence.character(i) == character.view()) {
                    scanned.push_back(id);
                    break;
                }
            }
        }
        const auto indexed = library.sentencesWith(Code(utf8));
        EXPECT_EQ(std::vector<std::uint32_t>(indexed.begin(), indexed.end()), scanned) << utf8;
    }
    // The reference line is there as written.
    bool found = false;
    for (std::uint32_t id = 0; id < library.sentenceCount() && !found; ++id) {
        found = U(library.sentence(id).text) == "青青子衿，悠悠我心。" && U(library.workOf(id).book) == "诗经" &&
                U(library.workOf(id).title) == "子衿";
    }
    EXPECT_TRUE(found);
}

} // namespace
} // namespace velmora::knowledge
