#include "analysis/SourceFinder.h"

#include "analysis/SourceBlock.h"
#include "knowledge/KnowledgeTables.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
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

// How a sentence holds a name, found by a plain walk over its characters: 0 together (adjacent and in order),
// 1 in order within one clause, -1 neither.
int Fit(GbkView text, const std::string& utf8) {
    const GbkText name = G(utf8);
    for (std::size_t pos = text.find(name.view()); pos != std::string_view::npos;
         pos = text.find(name.view(), pos + 1)) {
        if (pos % 2 == 0)
            return 0;
    }
    std::vector<std::string> clauses{""};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const std::string character = U(text.substr(i, 2));
        if (std::string("，、：。！？；").find(character) != std::string::npos)
            clauses.emplace_back();
        else
            clauses.back() += std::string(text.substr(i, 2).bytes());
    }
    for (const std::string& clause : clauses) {
        std::size_t matched = 0; // bytes of the name found so far, in order
        for (std::size_t at = 0; at < clause.size() && matched < name.size(); at += 2) {
            if (clause.compare(at, 2, name.view().bytes().substr(matched, 2)) == 0)
                matched += 2;
        }
        if (matched == name.size())
            return 1;
    }
    return -1;
}

// Whether the sentence with this text is of good sense.
bool GoodSense(GbkView text) {
    const auto& library = Tables().classics();
    for (std::uint32_t id = 0; id < library.sentenceCount(); ++id) {
        if (library.sentence(id).text == text)
            return library.sentence(id).goodSense;
    }
    return false;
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

// A name holding a punctuation mark or a letter is no name of Chinese characters: it has no source. The block says
// so in one line for a name holding a character that is not two bytes, and says nothing is found otherwise.
TEST(FindSources, aNameWithAMarkOrALetterHasNoSource) {
    for (const char* name : {"衿，悠", "子衿a", "a子衿", "子 衿"}) {
        EXPECT_TRUE(FindSources(Tables(), G(name), 3).empty()) << name;
        EXPECT_FALSE(HasSource(Tables(), G(name))) << name;
    }
    const std::vector<std::pair<std::string, std::string>> blocks{
        {"子衿a", "名字含非汉字字符“a”，本段不作分析\r\n"},
        {"子 衿", "名字含非汉字字符“0x20”，本段不作分析\r\n"},
        {"衿，悠", "所收典籍中未找到这个名字的出处。\r\n"},
    };
    for (const auto& [name, line] : blocks) {
        const auto block = SourceBlockLines(Tables(), G(name));
        ASSERT_EQ(block.size(), 2U) << name;
        EXPECT_NE(U(block[0].text).find("出处"), std::string::npos);
        EXPECT_EQ(U(block[1].text), line) << name;
    }
}

// 月明 stands together in some sentences and in one clause with others between in others; the results come in that
// order, none of another kind and none of bad sense, and within each rank the four best-known books come first,
// then the library's order. They are every such sentence, but for repeated texts.
TEST(FindSources, ranksTogetherThenInOneClause) {
    const auto found = FindSources(Tables(), G("月明"), kAll);
    std::vector<int> ranks;
    for (const SourceMatch& match : found) {
        ranks.push_back(Fit(match.text, "月明"));
        EXPECT_TRUE(GoodSense(match.text)) << U(match.text);
    }
    ASSERT_FALSE(ranks.empty());
    EXPECT_TRUE(std::is_sorted(ranks.begin(), ranks.end()));
    EXPECT_EQ(ranks.front(), 0);
    EXPECT_EQ(ranks.back(), 1);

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

    std::set<std::string> walked;
    const auto& library = Tables().classics();
    for (std::uint32_t id = 0; id < library.sentenceCount(); ++id) {
        const GbkView text = library.sentence(id).text;
        if (library.sentence(id).goodSense && Fit(text, "月明") >= 0)
            walked.insert(U(text));
    }
    std::set<std::string> listed;
    for (const SourceMatch& match : found)
        listed.insert(U(match.text));
    EXPECT_EQ(listed, walked);
}

// A sentence that holds the characters only across clauses, or only the other way round, is no source; nor is one
// of bad sense. 张天力 was once given 天降滔德，女兴是力 (天 and 力 in two clauses, and of bad sense).
TEST(FindSources, offersNoSentenceApartAcrossClausesOrOfBadSense) {
    for (const char* name : {"天力", "衿子", "衿悠", "子衿", "思远", "浩然", "德音", "雨泽"}) {
        for (const SourceMatch& match : FindSources(Tables(), G(name), kAll)) {
            EXPECT_GE(Fit(match.text, name), 0) << name << " " << U(match.text);
            EXPECT_TRUE(GoodSense(match.text)) << name << " " << U(match.text);
        }
    }
    for (const SourceMatch& match : FindSources(Tables(), G("天力"), kAll))
        EXPECT_NE(U(match.text), "天降滔德，女兴是力。");
    for (const SourceMatch& match : FindSources(Tables(), G("衿子"), kAll))
        EXPECT_NE(U(match.text), "青青子衿，悠悠我心。") << "衿子 is 子衿 the other way round";
    EXPECT_FALSE(HasSource(Tables(), G("衿子")));
    EXPECT_TRUE(HasSource(Tables(), G("子衿")));

    // The report block offers nothing of the kind either.
    for (const SourceLine& line : SourceBlock(Tables(), G("天力")))
        EXPECT_EQ(U(line.line.text).find("天降滔德"), std::string::npos) << U(line.line.text);
}

TEST(FindSources, findsNothingForANameNoSentenceHolds) {
    for (const char* name : {"龘龘", "龘", "ab", "", "子龘"})
        EXPECT_TRUE(FindSources(Tables(), G(name), 5).empty()) << name;
}

TEST(FindSources, oneCharacterFindsTheSentencesHoldingIt) {
    const auto found = FindSources(Tables(), G("兰"), kAll);
    ASSERT_GE(found.size(), 2U);
    for (const SourceMatch& match : found) {
        EXPECT_EQ(match.marks.size(), 1U);
        EXPECT_TRUE(GoodSense(match.text)) << U(match.text);
    }
    ExpectMarksOnName(found, "兰");
    EXPECT_EQ(FindSources(Tables(), G("兰"), 1).size(), 1U);
}

TEST(FindSources, threeCharactersTogetherFirstThenInOneClause) {
    const auto found = FindSources(Tables(), G("青青子"), kAll);
    ASSERT_GE(found.size(), 1U);
    EXPECT_EQ(found[0].marks, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_EQ(U(found[0].title), "子衿");
    for (const SourceMatch& match : found) {
        EXPECT_EQ(match.marks.size(), 3U) << "every character of the name, never fewer";
        EXPECT_GE(Fit(match.text, "青青子"), 0) << U(match.text);
    }
    ExpectMarksOnName(found, "青青子");

    // In one clause with others between: the leftmost reading, marked apart.
    const auto apart = FindSources(Tables(), G("关鸠"), 1);
    ASSERT_EQ(apart.size(), 1U);
    EXPECT_EQ(U(apart[0].text), "关关雎鸠，在河之洲。");
    EXPECT_EQ(apart[0].marks, (std::vector<std::size_t>{0, 3}));
}

// A long name: no sentence holds a thousand characters, and the search answers at once; the longest clause of a
// sentence of good sense, as a name, finds that sentence first with every character marked.
TEST(FindSources, aLongNameFindsOnlyASentenceThatHoldsItWhole) {
    const auto& library = Tables().classics();
    std::string name;
    std::size_t count = 0;
    for (std::uint32_t id = 0; count < 1000; ++id) {
        const GbkView text = library.sentence(id).text;
        for (std::size_t i = 0; i < text.size() / 2 && count < 1000; ++i) {
            const std::string character = CharacterAt(text, i);
            if (std::string("，。？！；：、").find(character) == std::string::npos) {
                name += character;
                ++count;
            }
        }
    }
    EXPECT_TRUE(FindSources(Tables(), G(name), 5).empty());
    EXPECT_FALSE(HasSource(Tables(), G(name)));

    const knowledge::ClassicClause* longest = nullptr;
    for (const knowledge::ClassicClause& clause : library.clauses()) {
        if (library.sentence(clause.sentence).goodSense && (longest == nullptr || clause.length > longest->length))
            longest = &clause;
    }
    ASSERT_NE(longest, nullptr);
    const GbkView text = library.sentence(longest->sentence).text;
    const GbkText clause{text.substr(2 * longest->first, 2 * longest->length)};
    const auto found = FindSources(Tables(), clause, 3);
    ASSERT_FALSE(found.empty()) << U(clause);
    EXPECT_EQ(found[0].text, text);
    EXPECT_EQ(found[0].marks.size(), std::size_t{longest->length});
    EXPECT_EQ(found[0].marks.front(), std::size_t{longest->first});
}

// HasSource against a plain walk over every sentence of good sense: the name together in one of them; one
// character, in one of 诗经 or 楚辞.
TEST(HasSource, agreesWithAWalkOverTheSentences) {
    const auto& library = Tables().classics();
    const auto together = [&](const std::string& name, bool goodSense) {
        const GbkText gbk = G(name);
        for (std::uint32_t id = 0; id < library.sentenceCount(); ++id) {
            if (library.sentence(id).goodSense != goodSense)
                continue;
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
            if (library.workOf(id).oldest && library.sentence(id).goodSense &&
                library.sentence(id).text.find(G(character)) % 2 == 0)
                return true;
        }
        return false;
    };
    for (const char* name : {"子衿", "衿子", "明月", "月明", "浩然", "然浩", "思远", "欣怡", "梓涵", "雨泽", "天力",
                             "青子衿", "青青子", "子衿悠", "之子于归", "龘子衿"})
        EXPECT_EQ(HasSource(Tables(), G(name)), together(name, true)) << name;
    // A two-character name with a source is shown first the sentence the pair index calls best.
    std::size_t compared = 0;
    for (const char* name : {"子衿", "明月", "浩然", "思远", "雨泽", "清风", "春晖", "德音"}) {
        const GbkText gbk = G(name);
        if (!HasSource(Tables(), gbk))
            continue;
        const auto first = knowledge::CharacterCode(gbk.view().substr(0, 2));
        const auto second = knowledge::CharacterCode(gbk.view().substr(2, 2));
        const auto found = FindSources(Tables(), gbk, 1);
        ASSERT_EQ(found.size(), 1U) << name;
        EXPECT_EQ(found[0].sentence, Tables().classicPhrases().bestSentence(*first, *second)) << name;
        ++compared;
    }
    EXPECT_GE(compared, 5U);
    for (const char* name : {"衿", "睿", "兰", "涵", "萱", "龘"})
        EXPECT_EQ(HasSource(Tables(), G(name)), inOldest(name)) << name;
    EXPECT_TRUE(HasSource(Tables(), G("睿")) == false && !FindSources(Tables(), G("睿"), 1).empty());
    EXPECT_FALSE(HasSource(Tables(), G("")));

    // A phrase that stands together only in sentences of bad sense is no source.
    EXPECT_TRUE(together("滔德", false));
    EXPECT_FALSE(together("滔德", true));
    EXPECT_FALSE(HasSource(Tables(), G("滔德")));
    EXPECT_TRUE(FindSources(Tables(), G("滔德"), 1).empty());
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
    const auto block = SourceBlock(Tables(), G("关鸠"));
    ASSERT_GE(block.size(), 2U);
    EXPECT_EQ(U(block[1].line.text), "《诗经·关雎》：【关】关雎【鸠】，在河之洲。\r\n");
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
