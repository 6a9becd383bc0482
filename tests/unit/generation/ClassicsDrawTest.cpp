#include "generation/ClassicsDraw.h"

#include "tests/support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace velmora::generation {
namespace {

using test::G;
using test::Tables;
using test::U;

// Characters a name may take in these tests: a set of common name characters.
bool Eligible(GbkView character) {
    static const std::set<std::string> kNameCharacters = [] {
        std::set<std::string> set;
        const std::string utf8 = "青子衿悠我心明月清风山水云天春秋华英文德兰芳思远宁静安和嘉美淑雅琴瑟鸣";
        for (std::size_t i = 0; i < utf8.size(); i += 3)
            set.insert(utf8.substr(i, 3));
        return set;
    }();
    return kNameCharacters.contains(U(character));
}

const knowledge::ClassicClause& ClauseOf(const ClassicsName& name) {
    return Tables().classics().clauses()[name.clause];
}

// The drawn characters stand in the clause, at their positions, in the clause's order; the clause's sentence is of
// good sense.
void ExpectFromClause(const ClassicsName& name, std::size_t drawn) {
    const auto& library = Tables().classics();
    const knowledge::ClassicClause& clause = ClauseOf(name);
    const GbkView text = library.sentence(clause.sentence).text;
    EXPECT_TRUE(library.sentence(clause.sentence).goodSense) << "never drawn from a sentence of bad sense: " << U(text);
    ASSERT_EQ(name.positions.size(), drawn);
    EXPECT_TRUE(std::is_sorted(name.positions.begin(), name.positions.end()));
    EXPECT_EQ(std::adjacent_find(name.positions.begin(), name.positions.end()), name.positions.end());
    for (const std::size_t position : name.positions) {
        EXPECT_GE(position, clause.first);
        EXPECT_LT(position, std::size_t{clause.first} + clause.length);
        EXPECT_TRUE(Eligible(text.substr(2 * position, 2))) << U(text);
    }
}

TEST(ClassicsDraw, drawsEachNameInOrderFromOneClause) {
    auto draw = ClassicsDraw::Make(Tables().classics(), {}, Eligible, std::nullopt);
    ASSERT_TRUE(draw) << draw.error().message;
    std::mt19937_64 engine(7);
    for (const int length : {1, 2, 3}) {
        for (int i = 0; i < 300; ++i) {
            const auto name = draw->draw(length, 0, engine);
            ASSERT_TRUE(name);
            ASSERT_EQ(name->parts.size(), static_cast<std::size_t>(length));
            ExpectFromClause(*name, static_cast<std::size_t>(length));
            const GbkView text = Tables().classics().sentence(ClauseOf(*name).sentence).text;
            for (std::size_t k = 0; k < name->parts.size(); ++k)
                EXPECT_EQ(name->parts[k].view(), text.substr(2 * name->positions[k], 2));
        }
    }
}

TEST(ClassicsDraw, keepsTheGenerationCharacterInItsPlace) {
    const GbkText fixed = G("德");
    auto draw = ClassicsDraw::Make(Tables().classics(), {}, Eligible, fixed);
    ASSERT_TRUE(draw) << draw.error().message;
    std::mt19937_64 engine(11);
    for (const auto& [length, place] : {std::pair{2, 0}, {2, 1}, {3, 0}, {3, 1}, {3, 2}}) {
        for (int i = 0; i < 200; ++i) {
            const auto name = draw->draw(length, place, engine);
            ASSERT_TRUE(name);
            ASSERT_EQ(name->parts.size(), static_cast<std::size_t>(length));
            EXPECT_EQ(name->parts[static_cast<std::size_t>(place)], fixed);
            ExpectFromClause(*name, static_cast<std::size_t>(length - 1));
            const knowledge::ClassicClause& clause = ClauseOf(*name);
            const GbkView text = Tables().classics().sentence(clause.sentence).text;
            bool holds = false;
            for (std::size_t k = clause.first; k < std::size_t{clause.first} + clause.length; ++k)
                holds = holds || text.substr(2 * k, 2) == fixed.view();
            EXPECT_TRUE(holds) << "the clause holds the generation character: " << U(text);
        }
    }
}

TEST(ClassicsDraw, drawsOnlyFromTheChosenBooks) {
    auto draw = ClassicsDraw::Make(Tables().classics(), {G("诗经"), G("楚辞")}, Eligible, std::nullopt);
    ASSERT_TRUE(draw);
    std::mt19937_64 engine(3);
    std::set<std::string> books;
    for (int i = 0; i < 500; ++i)
        books.insert(U(Tables().classics().workOf(ClauseOf(*draw->draw(2, 0, engine)).sentence).book));
    EXPECT_EQ(books, (std::set<std::string>{"诗经", "楚辞"}));
}

TEST(ClassicsDraw, refusesAGenerationCharacterNoClauseHolds) {
    const auto draw = ClassicsDraw::Make(Tables().classics(), {G("诗经")}, Eligible, G("龘"));
    ASSERT_FALSE(draw);
    EXPECT_NE(draw.error().message.find("龘"), std::string::npos) << draw.error().message;
    EXPECT_FALSE(ClassicsDraw::Make(
        Tables().classics(), {}, [](GbkView) { return false; }, std::nullopt));
}

TEST(ClassicsDraw, theSameSeedDrawsTheSameNames) {
    auto draw = ClassicsDraw::Make(Tables().classics(), {}, Eligible, std::nullopt);
    ASSERT_TRUE(draw);
    std::mt19937_64 a(5), b(5);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(draw->draw(2, 0, a)->parts, draw->draw(2, 0, b)->parts);
}

// Every name forEachName gives is one draw could give, and every name draw gives is among them.
TEST(ClassicsDraw, forEachNameGivesEveryNameTheDrawCanGive) {
    for (const std::optional<GbkText>& fixedChar : {std::optional<GbkText>{}, std::optional<GbkText>{G("心")}}) {
        auto draw = ClassicsDraw::Make(Tables().classics(), {G("诗经")}, Eligible, fixedChar);
        ASSERT_TRUE(draw) << draw.error().message;
        std::mt19937_64 engine(11);
        for (const int length : {1, 2, 3}) {
            const int fixedPlace = length - 1;
            const bool withFixed = fixedChar && length > 1;
            const std::size_t drawn = static_cast<std::size_t>(length) - (withFixed ? 1 : 0);
            std::set<std::pair<std::uint32_t, std::vector<std::size_t>>> all;
            std::size_t visits = 0;
            draw->forEachName(length, fixedPlace, [&](const ClassicsName& name) {
                ++visits;
                ASSERT_EQ(name.parts.size(), static_cast<std::size_t>(length));
                ExpectFromClause(name, drawn);
                if (withFixed) {
                    EXPECT_EQ(name.parts[static_cast<std::size_t>(fixedPlace)], *fixedChar);
                }
                all.insert({name.clause, name.positions});
            });
            EXPECT_EQ(all.size(), visits) << "each clause gives each of its names once";
            ASSERT_FALSE(all.empty());
            for (int i = 0; i < 300; ++i) {
                const auto name = draw->draw(length, fixedPlace, engine);
                ASSERT_TRUE(name);
                EXPECT_TRUE(all.contains({name->clause, name->positions})) << length;
            }
        }
    }
}

} // namespace
} // namespace velmora::generation
