#include "knowledge/Classics.h"

#include "knowledge/ClassicPhrases.h"
#include "knowledge/Strokes.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>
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

// A small classics table written in UTF-8, rows of six cells.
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
        m_table = EmbeddedTable{"fixture.tsv", 6, m_cells, m_lines};
    }
    const EmbeddedTable& table() const { return m_table; }

private:
    std::vector<std::string> m_gbk;
    std::vector<std::string_view> m_cells;
    std::vector<std::uint32_t> m_lines;
    EmbeddedTable m_table;
};

// Loading: a work's first row names it and the rows after it hold a sentence and its sense only.
TEST(ClassicsLibrary, readsWorksAndTheirSentences) {
    const Fixture fixture({{"诗经", "国风·郑风", "子衿", "", "青青子衿，悠悠我心。", "good"},
                           {"", "", "", "", "纵我不往，子宁不嗣音？", "good"},
                           {"", "", "", "", "一日不见，如三月兮！", "bad"},
                           {"古文观止", "卷一", "郑伯克段于鄢", "左丘明", "初，郑武公娶于申。", "good"}});
    const ClassicsLibrary library(fixture.table());
    ASSERT_EQ(library.workCount(), 2U);
    ASSERT_EQ(library.sentenceCount(), 4U);
    EXPECT_EQ(U(library.workOf(1).title), "子衿");
    EXPECT_TRUE(library.workOf(1).wellKnown);
    EXPECT_TRUE(library.workOf(1).oldest);
    EXPECT_EQ(U(library.workOf(3).author), "左丘明");
    EXPECT_FALSE(library.workOf(3).wellKnown);
    EXPECT_FALSE(library.workOf(3).oldest);
    EXPECT_TRUE(library.sentence(1).goodSense);
    EXPECT_FALSE(library.sentence(2).goodSense);

    // Clauses are the stretches between ，、：。！？；, positions in characters, of every sentence.
    std::vector<std::string> clauses;
    for (const ClassicClause& clause : library.clauses()) {
        clauses.push_back(U(library.sentence(clause.sentence).text.substr(2 * clause.first, 2 * clause.length)));
    }
    EXPECT_EQ(clauses, (std::vector<std::string>{"青青子衿", "悠悠我心", "纵我不往", "子宁不嗣音", "一日不见",
                                                 "如三月兮", "初", "郑武公娶于申"}));

    // Postings: each sentence once, ascending; the sentence of bad sense is no source; punctuation is not indexed.
    const auto withZi = library.sourcesWith(Code("子"));
    EXPECT_EQ(std::vector<std::uint32_t>(withZi.begin(), withZi.end()), (std::vector<std::uint32_t>{0, 1}));
    EXPECT_TRUE(library.sourcesWith(Code("见")).empty());
    const auto clausesWithWo = library.clausesWith(Code("我"));
    EXPECT_EQ(std::vector<std::uint32_t>(clausesWithWo.begin(), clausesWithWo.end()),
              (std::vector<std::uint32_t>{1, 2}));
    EXPECT_TRUE(library.sourcesWith(Code("，")).empty());
    EXPECT_TRUE(library.sourcesWith(Code("龘")).empty());

    // The oldest books' characters, in sentences of good sense only.
    EXPECT_TRUE(library.inOldestBooks(Code("衿")));
    EXPECT_FALSE(library.inOldestBooks(Code("武")));
    EXPECT_FALSE(library.inOldestBooks(Code("见")));
}

TEST(ClassicsLibrary, refusesBrokenRows) {
    const std::vector<std::vector<std::vector<std::string>>> broken{
        {{"", "", "", "", "青青子衿。", "good"}}, // continues no work
        {{"诗经", "", "子衿", "", "青青子衿。", "good"}, {"", "", "子衿", "", "悠悠我心。", "good"}}, // a title
        {{"诗经", "", "子衿", "", "青青子衿ab。", "good"}}, // one-byte characters
        {{"诗经", "", "子衿", "", "", "good"}},             // no sentence
        {{"诗经", "", "子衿", "", "青青子衿。", ""}},       // no sense
        {{"诗经", "", "子衿", "", "青青子衿。", "fine"}},   // a sense of neither kind
    };
    for (const auto& rows : broken) {
        const Fixture fixture(rows);
        EXPECT_THROW(ClassicsLibrary{fixture.table()}, BrokenTableError) << rows.back()[4];
    }
}

// Pairs: adjacent in order in a sentence of good sense, punctuation parting them; the best sentence is one of the
// well-known books where there is one, else the first.
TEST(ClassicPhrases, indexesThePairsOfSentencesOfGoodSense) {
    const Fixture fixture({{"古文观止", "卷一", "甲", "", "明月清风，明德。", "good"},
                           {"", "", "", "", "明月几时有？", "good"},
                           {"诗经", "国风", "乙", "", "明月皎皎，清风徐来。", "good"},
                           {"", "", "", "", "德明，死生。", "bad"},
                           {"论语", "", "丙", "", "风清，月白。", "good"}});
    const ClassicsLibrary library(fixture.table());
    const ClassicPhrases phrases(library);
    EXPECT_TRUE(phrases.adjacent(Code("明"), Code("月")));
    EXPECT_EQ(phrases.bestSentence(Code("明"), Code("月")), 2U) << "诗经 before 古文观止";
    EXPECT_EQ(phrases.bestSentence(Code("明"), Code("德")), 0U);
    EXPECT_EQ(phrases.bestSentence(Code("风"), Code("清")), 4U);
    EXPECT_FALSE(phrases.adjacent(Code("风"), Code("明"))) << "parted by ，";
    EXPECT_FALSE(phrases.adjacent(Code("月"), Code("明"))) << "only the other way round";
    EXPECT_FALSE(phrases.adjacent(Code("德"), Code("明"))) << "only in a sentence of bad sense";
    EXPECT_FALSE(phrases.adjacent(Code("死"), Code("生")));
    EXPECT_FALSE(phrases.adjacent(Code("，"), Code("明")));
    EXPECT_EQ(phrases.bestSentence(Code("死"), Code("生")), ClassicPhrases::kNoSentence);

    const auto followers = phrases.followers(Code("明"));
    EXPECT_EQ(std::vector<std::uint16_t>(followers.begin(), followers.end()),
              (std::vector<std::uint16_t>{Code("德"), Code("月")}))
        << "ascending codes";
    const auto sentences = phrases.followerSentences(Code("明"));
    EXPECT_EQ(std::vector<std::uint32_t>(sentences.begin(), sentences.end()), (std::vector<std::uint32_t>{0, 2}));
    EXPECT_TRUE(phrases.followers(Code("德")).empty());
    // 明月 月清 清风 明德, 月几 几时 时有, 月皎 皎皎 风徐 徐来, 风清 月白.
    EXPECT_EQ(phrases.pairCount(), 13U);
}

// The built-in table: the index agrees with a plain scan of every sentence of good sense.
TEST(ClassicsLibrary, builtInIndexAgreesWithTheSentences) {
    const ClassicsLibrary& library = Tables().classics();
    ASSERT_GT(library.sentenceCount(), 20000U);
    for (const char* utf8 : {"子", "衿", "之", "德", "睿", "死", "龘"}) {
        const GbkText character = G(utf8);
        std::vector<std::uint32_t> scanned;
        for (std::uint32_t id = 0; id < library.sentenceCount(); ++id) {
            const ClassicSentence& sentence = library.sentence(id);
            for (std::size_t i = 0; sentence.goodSense && i < sentence.length(); ++i) {
                if (sentence.character(i) == character.view()) {
                    scanned.push_back(id);
                    break;
                }
            }
        }
        const auto indexed = library.sourcesWith(Code(utf8));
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

// Each sentence of the built-in table in UTF-8, with its work's title.
struct Row {
    std::string title;
    std::string text;
    bool goodSense = true;
};
const std::vector<Row>& BuiltInRows() {
    static const std::vector<Row> rows = [] {
        std::vector<Row> all;
        const ClassicsLibrary& library = Tables().classics();
        for (std::uint32_t id = 0; id < library.sentenceCount(); ++id) {
            all.push_back({U(library.workOf(id).title), U(library.sentence(id).text), library.sentence(id).goodSense});
        }
        return all;
    }();
    return rows;
}

// Whether every occurrence of character in text stands inside one of the words.
bool OnlyInWords(const std::string& text, const std::string& character, const std::vector<std::string>& words) {
    for (std::size_t at = text.find(character); at != std::string::npos; at = text.find(character, at + 1)) {
        const bool covered = std::any_of(words.begin(), words.end(), [&](const std::string& word) {
            for (std::size_t w = word.find(character); w != std::string::npos; w = word.find(character, w + 1)) {
                if (at >= w && text.compare(at - w, word.size(), word) == 0) {
                    return true;
                }
            }
            return false;
        });
        if (!covered) {
            return false;
        }
    }
    return true;
}

// What a reader found in the table once: headings and fragments stored as sentences, a modern translation, variant
// characters, a sentence cut at ；. None of them may come back.
TEST(ClassicsLibrary, builtInTableHoldsSentencesAReaderCanQuote) {
    const std::set<std::string> notSentences{"管仲", "晏子", "上篇",   "中篇",     "下篇",      "既备",
                                             "佥曰", "曰：", "乱曰：", "其辞曰：", "子卿足下："};
    const std::vector<std::string> translation{"汉昭帝逝世", "刚刚登上皇位", "奏书说"};
    const std::vector<std::string> variants{"褔", "々", "葅"};
    for (const Row& row : BuiltInRows()) {
        EXPECT_FALSE(notSentences.contains(row.text)) << row.title << " " << row.text;
        for (const std::string& words : translation)
            EXPECT_EQ(row.text.find(words), std::string::npos) << row.text;
        for (const std::string& variant : variants)
            EXPECT_EQ(row.text.find(variant), std::string::npos) << row.text;
        // 於 stays only in a name or an interjection, 馀 only where 余 would read as "I".
        EXPECT_TRUE(OnlyInWords(row.text, "於", {"於陵", "樊於期", "於戏", "於穆", "於乎"})) << row.text;
        EXPECT_TRUE(OnlyInWords(row.text, "馀", {"醒馀", "馀醒", "惜馀"})) << row.text;
        // A sentence never ends in the middle: not at ，、：； (a cut), and ； never ends one.
        for (const std::string mark : {"，", "、", "：", "；"})
            EXPECT_FALSE(row.text.ends_with(mark)) << row.title << " " << row.text;
    }

    // Sentences that were cut, run together with a heading or left out, now whole.
    const std::vector<std::pair<std::string, std::string>> whole{
        {"心术", "凡兵上义；不义，虽利勿动。"},
        {"有瞽", "既备乃奏，箫管备举。"},
        {"天问", "佥曰何忧，何不课而行之？"},
        {"离骚", "乱曰：已矣哉！"},
        {"尚德缓刑书", "昭帝崩，昌邑王贺废，宣帝初即位，路温舒上书，言宜尚德缓刑。"},
        {"尚德缓刑书", "其辞曰：臣闻齐有无知之祸，而桓公以兴；晋有骊姬之难，而文公用伯。"},
        {"静夜思", "床前明月光，疑是地上霜。"},
        {"齐桓公伐楚", "赐我先君履：东至于海，西至于河，南至于穆陵，北至于无棣。"},
        {"宋人及楚人平", "司马子反曰：然则君请处于此，臣请归尔。"},
    };
    for (const auto& [title, text] : whole) {
        const bool found = std::any_of(BuiltInRows().begin(), BuiltInRows().end(),
                                       [&](const Row& row) { return row.title == title && row.text == text; });
        EXPECT_TRUE(found) << title << " " << text;
    }
}

// The sense the table gives a few sentences the review decided, by word or by hand.
TEST(ClassicsLibrary, builtInSenseFollowsTheReview) {
    const std::vector<std::pair<std::string, bool>> cases{
        {"天降滔德，女兴是力。", false},             // struck by hand: 张天力 was offered it as a source
        {"燕婉之求，蘧篨不鲜。", false},             // struck by hand: mocks an ugly husband
        {"身既死兮神以灵，魂魄毅兮为鬼雄。", false}, // 死
        {"青青子衿，悠悠我心。", true},
        {"沧海月明珠有泪，蓝田日暖玉生烟。", true},     // holds 泪, kept by hand
        {"子曰：知者不惑，仁者不忧，勇者不惧。", true}, // 不忧 is harmless
    };
    for (const auto& [text, good] : cases) {
        bool seen = false;
        for (const Row& row : BuiltInRows()) {
            if (row.text == text) {
                seen = true;
                EXPECT_EQ(row.goodSense, good) << text;
            }
        }
        EXPECT_TRUE(seen) << text;
    }
    // A funeral text is struck whole.
    std::size_t funeral = 0;
    for (const Row& row : BuiltInRows()) {
        if (row.title == "祭十二郎文") {
            ++funeral;
            EXPECT_FALSE(row.goodSense) << row.text;
        }
    }
    EXPECT_GT(funeral, 20U);
}

// The pair index against a direct scan of the table: pairs of a sample of sentences, the same pairs reversed, and
// every pair of a set of name characters.
TEST(ClassicPhrases, builtInAgreesWithAScanOfTheTable) {
    const ClassicsLibrary& library = Tables().classics();
    const ClassicPhrases& phrases = Tables().classicPhrases();
    // The best sentence holding first and second adjacent, by a scan: well-known books first, then the first.
    const auto scan = [&](std::uint16_t first, std::uint16_t second) {
        std::uint32_t best = ClassicPhrases::kNoSentence;
        if (!IsIndexedCode(first) || !IsIndexedCode(second))
            return best; // punctuation parts a pair
        const std::string pair{static_cast<char>(first >> 8U), static_cast<char>(first & 0xFFU),
                               static_cast<char>(second >> 8U), static_cast<char>(second & 0xFFU)};
        for (std::uint32_t id = 0; id < library.sentenceCount(); ++id) {
            const std::string_view text = library.sentence(id).text.bytes();
            bool holds = false;
            for (std::size_t at = text.find(pair); library.sentence(id).goodSense && !holds && at != text.npos;
                 at = text.find(pair, at + 1))
                holds = at % 2 == 0;
            if (holds && (best == ClassicPhrases::kNoSentence ||
                          (library.workOf(id).wellKnown && !library.workOf(best).wellKnown))) {
                best = id;
            }
        }
        return best;
    };
    std::set<std::pair<std::uint16_t, std::uint16_t>> pairs;
    for (std::uint32_t id = 0; id < library.sentenceCount(); id += 613) {
        const ClassicSentence& sentence = library.sentence(id);
        for (std::size_t i = 0; i + 1 < sentence.length(); ++i) {
            pairs.insert({sentence.code(i), sentence.code(i + 1)});
            pairs.insert({sentence.code(i + 1), sentence.code(i)});
        }
    }
    const std::string names = "子衿明月思远浩然雨泽天力欣怡";
    for (std::size_t a = 0; a < names.size(); a += 3)
        for (std::size_t b = 0; b < names.size(); b += 3)
            pairs.insert({Code(names.substr(a, 3)), Code(names.substr(b, 3))});
    std::size_t adjacent = 0;
    for (const auto& [first, second] : pairs) {
        const std::uint32_t expected = scan(first, second);
        EXPECT_EQ(phrases.adjacent(first, second), expected != ClassicPhrases::kNoSentence) << first << " " << second;
        EXPECT_EQ(phrases.bestSentence(first, second), expected) << first << " " << second;
        adjacent += expected != ClassicPhrases::kNoSentence ? 1 : 0;
    }
    EXPECT_GT(adjacent, 100U);
    EXPECT_LT(adjacent, pairs.size()) << "the sample holds pairs that stand nowhere";

    // Followers of a few characters, by a scan.
    for (const char* utf8 : {"明", "子", "之", "衿"}) {
        const std::uint16_t code = Code(utf8);
        std::set<std::uint16_t> scanned;
        for (std::uint32_t id = 0; id < library.sentenceCount(); ++id) {
            const ClassicSentence& sentence = library.sentence(id);
            for (std::size_t i = 0; sentence.goodSense && i + 1 < sentence.length(); ++i) {
                if (sentence.code(i) == code && IsIndexedCode(sentence.code(i + 1)))
                    scanned.insert(sentence.code(i + 1));
            }
        }
        const auto followers = phrases.followers(code);
        EXPECT_EQ(std::vector<std::uint16_t>(followers.begin(), followers.end()),
                  std::vector<std::uint16_t>(scanned.begin(), scanned.end()))
            << utf8;
    }
}

} // namespace
} // namespace velmora::knowledge
