#include "analysis/SourceFinder.h"

#include "analysis/SourceBlock.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace velmora::analysis {
namespace {

using test::G;
using test::Tables;
using test::U;

constexpr std::size_t kAll = 100000;

std::string CharacterAt(GbkView text, std::size_t position) {
    return U(text.substr(2 * position, 2));
}

// How a sentence holds a two-character name, found by a plain walk: 0 adjacent and in order, 1 in order with
// others between, 2 only the other way round.
int PairRank(GbkView text, GbkView first, GbkView second) {
    std::vector<std::size_t> a, b;
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        if (text.substr(2 * i, 2) == first)
            a.push_back(i);
        if (text.substr(2 * i, 2) == second)
            b.push_back(i);
    }
    for (const std::size_t i : a) {
        if (std::find(b.begin(), b.end(), i + 1) != b.end())
            return 0;
    }
    return !a.empty() && !b.empty() && a.front() < b.back() ? 1 : 2;
}

// Every result's marks stand on the name's characters, counted in characters, each position once.
void ExpectMarksOnName(const std::vector<SourceMatch>& found, const std::string& name) {
    for (const SourceMatch& match : found) {
        ASSERT_FALSE(match.marks.empty()) << U(match.text);
        EXPECT_TRUE(std::is_sorted(match.marks.begin(), match.marks.end()));
        EXPECT_EQ(std::adjacent_find(match.marks.begin(), match.marks.end()), match.marks.end());
        for (const std::size_t mark : match.marks) {
            ASSERT_LT(mark, match.text.size() / 2);
            EXPECT_NE(name.find(CharacterAt(match.text, mark)), std::string::npos) << U(match.text) << " " << mark;
        }
    }
}

TEST(FindSources, findsANameInItsKnownLineFirst) {
    const auto found = FindSources(Tables(), G("子衿"), 3);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(U(found[0].book), "诗经");
    EXPECT_EQ(U(found[0].title), "子衿");
    EXPECT_EQ(U(found[0].text), "青青子衿，悠悠我心。");
    EXPECT_EQ(found[0].marks, (std::vector<std::size_t>{2, 3}));
}

// Marks count characters, not bytes: 依依 stands after four characters and a comma.
TEST(FindSources, marksAreCharacterPositions) {
    const auto found = FindSources(Tables(), G("依依"), 1);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(U(found[0].text), "昔我往矣，杨柳依依。");
    EXPECT_EQ(found[0].marks, (std::vector<std::size_t>{7, 8}));
}

// A punctuation mark typed inside a name is no character of it: the stretch 衿，悠 of 青青子衿，悠悠我心 counts
// and marks the two characters only (a stretch over the mark once marked a position the name does not hold).
TEST(FindSources, aMarkInsideTheNameIsNoPartOfAStretch) {
    const auto found = FindSources(Tables(), G("衿，悠"), 3);
    ASSERT_FALSE(found.empty());
    ExpectMarksOnName(found, "衿悠");
    EXPECT_EQ(U(found[0].text), "青青子衿，悠悠我心。");
}

// 月明 occurs adjacent, in order with others between and the other way round; the results come in that order, and
// within each rank the four best-known books come first, then the library's order.
TEST(FindSources, ranksAdjacentThenInOrderThenEitherOrder) {
    const auto found = FindSources(Tables(), G("月明"), kAll);
    std::vector<int> ranks;
    for (const SourceMatch& match : found)
        ranks.push_back(PairRank(match.text, G("月"), G("明")));
    ASSERT_FALSE(ranks.empty());
    EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end()));
    for (const int rank : {0, 1, 2})
        EXPECT_NE(std::find(ranks.begin(), ranks.end(), rank), ranks.end()) << "no sentence of rank " << rank;

    const auto wellKnown = [](GbkView book) {
        const std::string name = U(book);
        return name == "诗经" || name == "楚辞" || name == "唐诗三百首" || name == "宋词三百首";
    };
    for (std::size_t i = 1; i < found.size(); ++i) {
        if (ranks[i] != ranks[i - 1])
            continue;
        const bool before = wellKnown(found[i - 1].book);
        const bool after = wellKnown(found[i].book);
        EXPECT_TRUE(before >= after) << U(found[i - 1].text) << " / " << U(found[i].text);
        if (before == after) {
            EXPECT_LT(found[i - 1].sentence, found[i].sentence);
        }
    }
    ExpectMarksOnName(found, "月明");
}

TEST(FindSources, aNameOutOfOrderStillFindsItsLineButHasNoSource) {
    const auto found = FindSources(Tables(), G("衿子"), 3);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(U(found[0].text), "青青子衿，悠悠我心。");
    EXPECT_EQ(found[0].marks, (std::vector<std::size_t>{2, 3}));
    EXPECT_FALSE(HasSource(Tables(), G("衿子")));
    EXPECT_TRUE(HasSource(Tables(), G("子衿")));
}

TEST(FindSources, findsNothingForANameNoSentenceHolds) {
    for (const char* name : {"龘龘", "龘", "ab", "", "子龘"})
        EXPECT_TRUE(FindSources(Tables(), G(name), 5).empty()) << name;
}

TEST(FindSources, oneCharacterFindsTheSentencesHoldingIt) {
    const auto found = FindSources(Tables(), G("衿"), kAll);
    ASSERT_GE(found.size(), 2U);
    for (const SourceMatch& match : found)
        EXPECT_EQ(match.marks.size(), 1U);
    ExpectMarksOnName(found, "衿");
    EXPECT_EQ(FindSources(Tables(), G("衿"), 1).size(), 1U);
}

TEST(FindSources, threeCharactersPutTheWholeNameFirst) {
    const auto found = FindSources(Tables(), G("青青子"), kAll);
    ASSERT_GE(found.size(), 3U);
    EXPECT_EQ(found[0].marks, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(U(found[0].title), "子衿");
    // Sentences holding all three come before those holding fewer.
    std::vector<std::size_t> held;
    for (const SourceMatch& match : found)
        held.push_back(match.marks.size());
    EXPECT_TRUE(std::is_sorted(held.rbegin(), held.rend()));
    ExpectMarksOnName(found, "青青子");
}

TEST(FindSources, aThousandCharacterNameAnswers) {
    // The characters of the first sentences of the library, 1,000 of them.
    std::string name;
    std::size_t count = 0;
    for (std::uint32_t id = 0; count < 1000; ++id) {
        const GbkView text = Tables().classics().sentence(id).text;
        for (std::size_t i = 0; i < text.size() / 2 && count < 1000; ++i) {
            const std::string character = CharacterAt(text, i);
            if (character != "，" && character != "。" && character != "？" && character != "！" && character != "；" &&
                character != "：" && character != "、") {
                name += character;
                ++count;
            }
        }
    }
    const auto found = FindSources(Tables(), G(name), 5);
    ASSERT_EQ(found.size(), 5U);
    ExpectMarksOnName(found, name);
    EXPECT_TRUE(HasSource(Tables(), G(name)));
}

// HasSource against a plain walk over every sentence.
TEST(HasSource, agreesWithAWalkOverTheSentences) {
    const auto& library = Tables().classics();
    const auto adjacentSomewhere = [&](const std::string& pair) {
        const GbkText gbk = G(pair);
        for (std::uint32_t id = 0; id < library.sentenceCount(); ++id) {
            const GbkView text = library.sentence(id).text;
            for (std::size_t pos = text.find(gbk); pos != std::string_view::npos; pos = text.find(gbk, pos + 1)) {
                if (pos % 2 == 0)
                    return true;
            }
        }
        return false;
    };
    const auto inOldest = [&](const std::string& character) {
        for (std::uint32_t id = 0; id < library.sentenceCount(); ++id) {
            if (library.workOf(id).oldest && library.sentence(id).text.find(G(character)) % 2 == 0)
                return true;
        }
        return false;
    };
    for (const char* name : {"子衿", "衿子", "明月", "月明", "浩然", "然浩", "思远", "欣怡", "梓涵", "雨泽"})
        EXPECT_EQ(HasSource(Tables(), G(name)), adjacentSomewhere(name)) << name;
    for (const char* name : {"衿", "睿", "兰", "涵", "萱", "龘"})
        EXPECT_EQ(HasSource(Tables(), G(name)), inOldest(name)) << name;
    EXPECT_TRUE(HasSource(Tables(), G("睿")) == false && !FindSources(Tables(), G("睿"), 1).empty());
    // Three characters: some two of them, in the name's order, adjacent.
    EXPECT_TRUE(HasSource(Tables(), G("子龘衿")));
    EXPECT_TRUE(HasSource(Tables(), G("龘子衿")));
    EXPECT_FALSE(HasSource(Tables(), G("衿龘子")));
    EXPECT_FALSE(HasSource(Tables(), G("")));
}

TEST(SourceBlock, showsTheBestSourcesWithTheNameMarked) {
    const auto block = SourceBlock(Tables(), G("子衿"));
    ASSERT_GE(block.size(), 2U);
    EXPECT_EQ(block[0].line.colour, kReportMagenta);
    EXPECT_NE(U(block[0].line.text).find("出处"), std::string::npos);
    EXPECT_EQ(U(block[1].line.text), "《诗经·子衿》：青青【子衿】，悠悠我心。\r\n");
    EXPECT_EQ(block[1].line.colour, kReportBlue);
    ASSERT_EQ(block[1].marks.size(), 1U);
    EXPECT_EQ(U(block[1].line.text.view().substr(block[1].marks[0].begin, block[1].marks[0].size)), "子衿");
    EXPECT_LE(block.size(), 4U);

    const auto withAuthor = SourceBlockLines(Tables(), G("灵均"));
    ASSERT_GE(withAuthor.size(), 2U);
    EXPECT_EQ(U(withAuthor[1].text),
              "《楚辞·离骚》屈原：皇览揆余初度兮，肇锡余以嘉名：名余曰正则兮，字余曰【灵均】。\r\n");
}

TEST(SourceBlock, saysSoInOneLineWhenNothingIsFound) {
    const auto block = SourceBlockLines(Tables(), G("龘龘"));
    ASSERT_EQ(block.size(), 2U);
    EXPECT_NE(U(block[1].text).find("未找到"), std::string::npos);
}

// Marks apart in the sentence get a bracket pair each.
TEST(SourceBlock, marksCharactersApartSeparately) {
    const auto block = SourceBlock(Tables(), G("雎关"));
    ASSERT_GE(block.size(), 2U);
    EXPECT_EQ(U(block[1].line.text), "《诗经·关雎》：【关】关【雎】鸠，在河之洲。\r\n");
    EXPECT_EQ(block[1].marks.size(), 2U);
}

// A name drawn from the classics shows its own sentence first, once, however the search ranks it.
TEST(SourceBlock, aDrawnNamesOwnSentenceComesFirstAndOnlyOnce) {
    const auto found = FindSources(Tables(), G("明月"), 10);
    ASSERT_GE(found.size(), 3U);
    for (const std::size_t pick : {std::size_t{0}, found.size() - 1}) {
        const SourceMatch& drawn = found[pick];
        const auto block = SourceBlock(Tables(), G("明月"), &drawn);
        ASSERT_EQ(block.size(), 4U) << "the heading and three sentences";
        EXPECT_EQ(block[1].line.text, FormatSource(drawn).line.text);
        for (std::size_t i = 2; i < block.size(); ++i)
            EXPECT_NE(block[i].line.text, block[1].line.text) << pick;
    }
    const auto plain = SourceBlock(Tables(), G("明月"));
    const auto drawnFirst = SourceBlock(Tables(), G("明月"), &found[0]);
    ASSERT_EQ(plain.size(), drawnFirst.size());
    for (std::size_t i = 0; i < plain.size(); ++i)
        EXPECT_EQ(plain[i].line.text, drawnFirst[i].line.text) << "the best sentence drawn changes nothing";
}

} // namespace
} // namespace velmora::analysis
