#include "knowledge/CharacterTaste.h"

#include "knowledge/BuiltinTables.h"
#include "knowledge/KnowledgeTables.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace velmora::knowledge {
namespace {

using test::G;
using test::Tables;
using test::U;

const CharacterTaste& Taste() {
    return Tables().taste();
}

std::vector<std::string> Utf8(const std::vector<GbkView>& names) {
    std::vector<std::string> out;
    for (const GbkView name : names) {
        out.push_back(U(name));
    }
    return out;
}

// ---- the built-in tables

TEST(CharacterTaste, theDecadesThePublishedReportsNameAreDated) {
    // The national name report of 2020 dates 建国 建华 to the founding years, 军 勇 to the 1960s and 1970s,
    // 伟 磊 静 to the 1980s and 杰 婷 雪 to the 1990s.
    const struct {
        const char* character;
        int decade;
    } cases[] = {{"建", 1950}, {"国", 1950}, {"华", 1950}, {"军", 1960}, {"勇", 1960}, {"伟", 1980},
                 {"磊", 1980}, {"静", 1980}, {"杰", 1990}, {"婷", 1990}, {"雪", 1990}};
    for (const auto& c : cases) {
        EXPECT_EQ(Taste().tier(G(c.character)), TasteTier::Dated) << c.character;
        EXPECT_EQ(Taste().eraDecade(G(c.character)), c.decade) << c.character;
        EXPECT_FALSE(Taste().reason(G(c.character)).empty()) << c.character;
    }
}

TEST(CharacterTaste, tiersOfCharactersAReaderSingledOut) {
    const struct {
        const char* characters;
        TasteTier tier;
    } cases[] = {
        {"晓丽倩强鹏超艳燕芳霞娟秀桂淑", TasteTier::Dated},
        {"衍聿宥淮序璋琮霁穆稷茉芙沅泠蓁蘅绮珞璟", TasteTier::Elegant},
        {"宝贝帅", TasteTier::Poor},
        {"明宇梓", TasteTier::Plain},
    };
    for (const auto& c : cases) {
        for (const GbkText& character : SplitCharacters(G(c.characters))) {
            EXPECT_EQ(Taste().tier(character), c.tier) << U(character);
            EXPECT_TRUE(Taste().hasRow(character)) << U(character);
        }
    }
}

TEST(CharacterTaste, everyCharacterOfAPublishedTopNameIsMarkedHot) {
    // The top names are the most used of recent births, so each of their characters that the libraries hold (一
    // is struck as a numeral) must carry the hot mark.
    ASSERT_FALSE(Taste().topNames().empty());
    for (const TopName& name : Taste().topNames()) {
        for (const GbkText& character : SplitCharacters(name.name)) {
            if (Taste().hasRow(character)) {
                EXPECT_TRUE(Taste().hot(character)) << U(character) << " of " << U(name.name) << " " << name.year;
            }
        }
    }
    for (const char* cold : {"伟", "秀", "明", "衍"}) {
        EXPECT_FALSE(Taste().hot(G(cold))) << cold;
    }
}

TEST(CharacterTaste, topNamesOfTheReportsYearsAreTenForEachSex) {
    for (int year = 2018; year <= 2021; ++year) {
        for (const Sex sex : {Sex::Male, Sex::Female}) {
            const std::vector<GbkView> names = Taste().topNames(year, sex);
            EXPECT_EQ(names.size(), 10u) << year;
            EXPECT_EQ(std::set<GbkView>(names.begin(), names.end()).size(), names.size()) << year << " repeats";
        }
    }
    // The reports' own first places: 浩宇 and 梓涵 in 2018, 奕辰 and 一诺 in 2020, 沐宸 and 若汐 in 2021.
    EXPECT_EQ(U(Taste().topNames(2018, Sex::Male).front()), "浩宇");
    EXPECT_EQ(U(Taste().topNames(2018, Sex::Female).front()), "梓涵");
    EXPECT_EQ(U(Taste().topNames(2020, Sex::Male).front()), "奕辰");
    EXPECT_EQ(U(Taste().topNames(2020, Sex::Female).front()), "一诺");
    EXPECT_EQ(U(Taste().topNames(2021, Sex::Male).front()), "沐宸");
    EXPECT_EQ(U(Taste().topNames(2021, Sex::Female).front()), "若汐");
    EXPECT_TRUE(Taste().topNames(2017, Sex::Male).empty());
    // The whole list runs by year, boys before girls, then by rank.
    const std::vector<TopName>& all = Taste().topNames();
    for (std::size_t i = 1; i < all.size(); ++i) {
        const TopName& a = all[i - 1];
        const TopName& b = all[i];
        const bool ordered = a.year < b.year || (a.year == b.year && a.sex == Sex::Male && b.sex == Sex::Female) ||
                             (a.year == b.year && a.sex == b.sex && a.rank + 1 == b.rank);
        EXPECT_TRUE(ordered) << U(a.name) << " before " << U(b.name);
    }
}

TEST(CharacterTaste, nearSynonymsShareAGroupAndOthersDoNot) {
    const struct {
        const char* first;
        const char* second;
        bool same;
    } cases[] = {
        {"光", "辉", true}, {"耀", "煜", true},  {"琪", "瑶", true},  {"瑾", "瑜", true},  {"美", "佳", true},
        {"欣", "悦", true}, {"光", "琪", false}, {"梓", "涵", false}, {"文", "文", false}, // 文 has no group
        {"光", "光", true}, {"光", "龘", false}, {"", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Taste().sameGroup(G(c.first), G(c.second)), c.same) << c.first << c.second;
    }
    EXPECT_EQ(U(Taste().group(G("辉"))), "光");
    EXPECT_EQ(U(Taste().group(G("琳"))), "玉");
}

TEST(CharacterTaste, fewCharactersMayBeDoubled) {
    for (const char* character : {"依", "盈", "悠", "蓁"}) {
        EXPECT_TRUE(Taste().doubled(G(character))) << character;
    }
    for (const char* character : {"婷", "伟", "宇", "丽"}) {
        EXPECT_FALSE(Taste().doubled(G(character))) << character;
    }
    std::size_t doubled = 0;
    for (std::size_t row = 0; row < data::kCharTaste.rowCount(); ++row) {
        if (Taste().doubled(GbkView{data::kCharTaste.cell(row, 0)})) {
            ++doubled;
        }
    }
    EXPECT_GT(doubled, 0u);
    EXPECT_LT(doubled, 40u); // a short list: most doubled names read as pet names
}

TEST(CharacterTaste, aCharacterWithoutARowIsPlainAndUnmarked) {
    for (const char* text : {"龘", "A", "", "王明"}) {
        EXPECT_FALSE(Taste().hasRow(G(text))) << text;
        EXPECT_EQ(Taste().tier(G(text)), TasteTier::Plain) << text;
        EXPECT_EQ(Taste().eraDecade(G(text)), 0) << text;
        EXPECT_FALSE(Taste().hot(G(text))) << text;
        EXPECT_FALSE(Taste().doubled(G(text))) << text;
        EXPECT_TRUE(Taste().group(G(text)).empty()) << text;
        EXPECT_TRUE(Taste().reason(G(text)).empty()) << text;
    }
}

TEST(CharacterTasteData, everyRowIsReadAndEveryReasonIsShort) {
    // The loader has checked the marks; here every row has a key the lookups find, every reason reads as a
    // short sentence (at most 40 characters) and only dated rows carry a decade.
    const EmbeddedTable& table = data::kCharTaste;
    ASSERT_GT(table.rowCount(), 800u);
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        const GbkView character{table.cell(row, 0)};
        EXPECT_TRUE(Taste().hasRow(character)) << table.where(row);
        EXPECT_LE(table.cell(row, 7).size(), 80u) << table.where(row);
        // A decade marks dated characters only: an elegant or plain character is not of its parents' time.
        EXPECT_EQ(Taste().eraDecade(character) != 0, Taste().tier(character) == TasteTier::Dated) << table.where(row);
    }
}

// ---- broken built-in data

// The message of the BrokenTableError that build throws; empty when it throws none.
template <class Build> std::string BrokenMessage(Build&& build) {
    try {
        build();
    } catch (const BrokenTableError& error) {
        return error.what();
    }
    return {};
}

class BrokenTasteTest : public ::testing::Test {
protected:
    using Rows = std::vector<std::vector<std::string>>;

    // The tables of the given rows (UTF-8 fields) and one source, "R1".
    CharacterTaste build(const Rows& taste, const Rows& topNames = {}) {
        m_storage.clear();
        m_cells.assign(3, {});
        m_storage.reserve((taste.size() * 8 + topNames.size() * 5 + 4) * 2); // the views below must not move
        const Rows sources{{"R1", "https://example.org/report", "2021-02-08", "报告"}};
        const Rows* tables[] = {&taste, &topNames, &sources};
        for (std::size_t t = 0; t < 3; ++t) {
            for (const auto& row : *tables[t]) {
                for (const std::string& field : row) {
                    m_storage.push_back(G(field).bytes());
                    m_cells[t].push_back(m_storage.back());
                }
            }
        }
        m_lines.assign(taste.size() + topNames.size() + 2, 3);
        return CharacterTaste(EmbeddedTable{"char_taste.tsv", 8, m_cells[0], m_lines},
                              EmbeddedTable{"top_names.tsv", 5, m_cells[1], m_lines},
                              EmbeddedTable{"taste_sources.tsv", 4, m_cells[2], m_lines});
    }

private:
    std::vector<std::string> m_storage;
    std::vector<std::vector<std::string_view>> m_cells;
    std::vector<std::uint32_t> m_lines;
};

TEST_F(BrokenTasteTest, wellFormedTablesBuild) {
    const CharacterTaste taste = build({{"伟", "旧", "1980s", "", "", "", "R1", "八十年代常用"},
                                        {"梓", "佳", "", "热", "", "", "R1 评审", "近年常用"},
                                        {"依", "佳", "", "", "", "叠", "", ""}},
                                       {{"2020", "男", "1", "奕辰", "R1"},
                                        {"2020", "男", "2", "宇轩", "R1"},
                                        {"2020", "女", "1", "一诺", "R1"},
                                        {"2019", "男", "1", "浩宇", "R1"}});
    EXPECT_EQ(taste.eraDecade(G("伟")), 1980);
    EXPECT_TRUE(taste.hot(G("梓")));
    EXPECT_TRUE(taste.doubled(G("依")));
    EXPECT_EQ(Utf8(taste.topNames(2020, Sex::Male)), (std::vector<std::string>{"奕辰", "宇轩"}));
    EXPECT_EQ(U(taste.topNames().front().name), "浩宇"); // sorted by year
}

TEST_F(BrokenTasteTest, brokenRowsThrow) {
    const std::vector<std::string> good{"伟", "旧", "1980s", "", "伟", "", "R1", "八十年代常用"};
    auto with = [&](std::size_t column, const char* value) {
        std::vector<std::string> row = good;
        row[column] = value;
        return row;
    };
    const struct {
        Rows rows;
        const char* message; // a part of the message, which names the broken rule
    } cases[] = {
        {{good, good}, "listed twice"},
        {{with(0, "伟伟")}, "not one Chinese character"},
        {{with(1, "好")}, "tier"},
        {{with(2, "1985s")}, "era '1985s'"},
        {{with(2, "1940s")}, "era '1940s'"},
        {{with(2, "1980")}, "era '1980'"},
        {{{"伟", "旧", "", "", "", "", "", "八十年代常用"}}, "names its era"},
        {{with(3, "冷")}, "hot holds"},
        {{with(5, "双")}, "doubled holds"},
        {{with(4, "光明正大啊")}, "group label"},
        {{with(6, "R2")}, "unknown source 'R2'"},
        {{with(6, "")}, "a basis stands"},
        {{{"明", "佳", "", "", "", "", "R1", ""}}, "a basis stands"},
        {{with(7, "")}, "no reason"},
        {{{"梓", "佳", "", "热", "", "", "评审", ""}}, "no reason"},
        {{{"璟", "雅", "", "", "", "", "", ""}}, "no reason"},
    };
    for (const auto& c : cases) {
        const std::string message = BrokenMessage([&] { build(c.rows); });
        EXPECT_NE(message.find(c.message), std::string::npos)
            << "wanted '" << c.message << "', got '" << message << "'";
    }
}

TEST_F(BrokenTasteTest, brokenTopNamesThrow) {
    const struct {
        Rows rows;
        const char* message;
    } cases[] = {
        {{{"2020", "男", "1", "奕辰", "R1"}, {"2020", "男", "3", "宇轩", "R1"}}, "do not run"},
        {{{"2020", "男", "2", "奕辰", "R1"}}, "do not run"},
        {{{"2020", "男", "1", "奕辰", "R1"}, {"2020", "女", "1", "一诺", "R1"}, {"2020", "男", "1", "宇轩", "R1"}},
         "do not run"},
        {{{"2020", "童", "1", "奕辰", "R1"}}, "sex"},
        {{{"2020", "男", "11", "奕辰", "R1"}}, "'11' is no number from 1 to 10"},
        {{{"二〇", "男", "1", "奕辰", "R1"}}, "no number"},
        {{{"2020", "男", "1", "奕辰宇轩", "R1"}}, "one to three characters"},
        {{{"2020", "男", "1", "Leo", "R1"}}, "one to three characters"},
        {{{"2020", "男", "1", "奕辰", "评审"}}, "one published source"},
        {{{"2020", "男", "1", "奕辰", "R9"}}, "one published source"},
    };
    for (const auto& c : cases) {
        const std::string message = BrokenMessage([&] { build({}, c.rows); });
        EXPECT_NE(message.find(c.message), std::string::npos)
            << "wanted '" << c.message << "', got '" << message << "'";
    }
}

} // namespace
} // namespace velmora::knowledge
