#include "knowledge/NameWords.h"

#include "knowledge/BuiltinTables.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace velmora::knowledge {
namespace {

using test::G;
using test::Tables;
using test::U;

const NameWords& Names() {
    return Tables().nameWords();
}

TEST(NameWords, holdEveryRowOfBothTablesOnce) {
    EXPECT_EQ(Names().wordCount(), data::kNameWords.rowCount());
    EXPECT_EQ(Names().famousCount(), data::kFamousNames.rowCount());
    std::set<std::string_view> words;
    for (std::size_t row = 0; row < data::kNameWords.rowCount(); ++row) {
        const GbkView word{data::kNameWords.cell(row, 0)};
        EXPECT_TRUE(words.insert(word.bytes()).second) << U(word);
        EXPECT_TRUE(Names().word(word).has_value()) << U(word);
    }
    std::set<std::string_view> names;
    for (std::size_t row = 0; row < data::kFamousNames.rowCount(); ++row) {
        const GbkView name{data::kFamousNames.cell(row, 0)};
        EXPECT_TRUE(names.insert(name.bytes()).second) << U(name);
        EXPECT_TRUE(Names().famous(name).has_value()) << U(name);
    }
}

// The rows the ranking relies on: a bonus for a given name that reads as one idea, a point to consider for a name
// that is an everyday word, a name of an earlier era or an unfortunate word.
TEST(NameWords, gradeTheWordsTheRankingReliesOn) {
    struct Case {
        const char* word;
        std::optional<NameWordGrade> grade; // none: not listed
    };
    const Case cases[] = {
        // given names a native reader kept for the ranking
        {"安然", NameWordGrade::Fine},
        {"浩然", NameWordGrade::Fine},
        {"思远", NameWordGrade::Fine},
        {"致远", NameWordGrade::Fine},
        {"云舒", NameWordGrade::Fine},
        {"清扬", NameWordGrade::Fine},
        {"嘉懿", NameWordGrade::Fine},
        {"景行", NameWordGrade::Fine},
        {"若水", NameWordGrade::Fine},
        // the given name is heard as vocabulary (王文明, 王天文)
        {"文明", NameWordGrade::Everyday},
        {"天文", NameWordGrade::Everyday},
        {"思想", NameWordGrade::Everyday},
        // a surname and one given character that together are a word
        {"高明", NameWordGrade::Everyday},
        {"王子", NameWordGrade::Everyday},
        {"金星", NameWordGrade::Everyday},
        {"周到", NameWordGrade::Everyday},
        // names of an earlier era and slogans
        {"建国", NameWordGrade::Dated},
        {"卫东", NameWordGrade::Dated},
        {"国庆", NameWordGrade::Dated},
        {"爱民", NameWordGrade::Dated},
        {"跃进", NameWordGrade::Dated},
        // funny or unfortunate as a name
        {"东西", NameWordGrade::Awkward},
        {"月经", NameWordGrade::Awkward},
        {"前科", NameWordGrade::Awkward},
        {"如花", NameWordGrade::Awkward},
        // a rare word nobody hears in a name, and names that are no word at all
        {"业龙", std::nullopt},
        {"子涵", std::nullopt},
        {"宇鹏", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<NameWord> found = Names().word(G(c.word));
        ASSERT_EQ(found.has_value(), c.grade.has_value()) << c.word;
        if (found) {
            EXPECT_EQ(found->grade, *c.grade) << c.word;
        }
    }
}

TEST(NameWords, everyDatedOrAwkwardWordSaysWhy) {
    for (std::size_t row = 0; row < data::kNameWords.rowCount(); ++row) {
        const GbkView word{data::kNameWords.cell(row, 0)};
        const NameWord found = *Names().word(word);
        if (found.grade == NameWordGrade::Dated || found.grade == NameWordGrade::Awkward) {
            EXPECT_FALSE(found.note.empty()) << U(word);
        }
    }
}

TEST(FamousNames, listTheNamesTheRankingMustMark) {
    struct Case {
        const char* name;
        std::optional<FamousKind> kind; // none: not listed
    };
    const Case cases[] = {
        // names a native reader flagged
        {"王志文", FamousKind::Person},
        {"周兴", FamousKind::Person},
        {"周星", FamousKind::Near},
        // from the dictionary: a proper name of a common surname with a life date
        {"周星驰", FamousKind::Person},
        {"毛泽东", FamousKind::Person},
        {"李白", FamousKind::Person},
        {"诸葛亮", FamousKind::Person},
        // villains of history and fiction, figures of novels
        {"秦桧", FamousKind::Person},
        {"和珅", FamousKind::Person},
        {"高俅", FamousKind::Person},
        {"潘金莲", FamousKind::Character},
        {"西门庆", FamousKind::Character},
        {"林黛玉", FamousKind::Character},
        {"孙悟空", FamousKind::Character},
        // the dictionary's obscure and non-person entries are struck
        {"刘剑峰", std::nullopt},
        {"唐宋", std::nullopt},
        {"唐懿宗", std::nullopt},
        // an ordinary name
        {"王浩然", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<FamousName> found = Names().famous(G(c.name));
        ASSERT_EQ(found.has_value(), c.kind.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(found->kind, *c.kind) << c.name;
        }
    }
    EXPECT_NE(U(Names().famous(G("周星"))->who).find("周星驰"), std::string::npos);
}

TEST(FamousNames, everyCharacterAndNearNameSaysWhomItMeans) {
    for (std::size_t row = 0; row < data::kFamousNames.rowCount(); ++row) {
        const GbkView name{data::kFamousNames.cell(row, 0)};
        const FamousName found = *Names().famous(name);
        if (found.kind != FamousKind::Person) {
            EXPECT_FALSE(found.who.empty()) << U(name);
        }
    }
}

// A fixture row of each kind of fault the loader refuses, and the rows it takes.
TEST(NameWords, refuseBrokenRows) {
    struct Case {
        const char* what;
        std::string_view word, grade, sex, note;
        bool taken;
    };
    const Case cases[] = {
        {"a good word for boys", "致远", "佳", "男", "", true},
        {"a good word for either", "安然", "佳", "通", "", true},
        {"a reviewed three-character given name", "听松风", "佳", "男", "听松间风声", true},
        {"unknown grade", "安然", "好", "", "", false},
        {"a reviewed one-character given name", "砚", "佳", "男", "文房之器", true},
        {"one character of an everyday word", "安", "常", "", "", false},
        {"three characters of an everyday word", "王安然", "常", "", "", false},
        {"four characters", "王安然好", "佳", "通", "", false},
        {"a good word without its sex", "安然", "佳", "", "", false},
        {"an unknown sex", "安然", "佳", "中", "", false},
        {"an everyday word with a sex", "文明", "常", "男", "", false},
        {"dated without a note", "建国", "旧", "", "", false},
        {"awkward without a note", "东西", "忌", "", "", false},
    };
    const EmbeddedTable noFamous{"famous.tsv", 3, {}, {}};
    for (const Case& c : cases) {
        const std::string cells[] = {G(std::string(c.word)).bytes(), G(std::string(c.grade)).bytes(),
                                     G(std::string(c.sex)).bytes(), G(std::string(c.note)).bytes()};
        const std::string_view views[] = {cells[0], cells[1], cells[2], cells[3]};
        const EmbeddedTable words{"words.tsv", 4, views, {}};
        if (c.taken) {
            EXPECT_TRUE(NameWords(words, noFamous).word(G(std::string(c.word))).has_value()) << c.what;
        } else {
            EXPECT_THROW(NameWords(words, noFamous), BrokenTableError) << c.what;
        }
    }
    const std::string twice[] = {G("安然").bytes(), G("佳").bytes(), G("通").bytes(), ""};
    const std::string_view twiceViews[] = {twice[0], twice[1], twice[2], twice[3],
                                           twice[0], twice[1], twice[2], twice[3]};
    EXPECT_THROW(NameWords(EmbeddedTable{"words.tsv", 4, twiceViews, {}}, noFamous), BrokenTableError);
}

// The sex a good word suits is what the ranking weighs against the child's.
TEST(NameWords, goodWordsSayWhichSexTheySuit) {
    struct Case {
        const char* word;
        std::optional<Sex> sex; // none: either
    };
    const Case cases[] = {
        {"致远", Sex::Male},   {"浩然", Sex::Male},    {"云舒", Sex::Female},
        {"清欢", Sex::Female}, {"若水", std::nullopt}, {"安然", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<NameWord> found = Names().word(G(c.word));
        ASSERT_TRUE(found && found->grade == NameWordGrade::Fine) << c.word;
        EXPECT_EQ(found->sex, c.sex) << c.word;
    }
}

TEST(FamousNames, refuseBrokenRows) {
    struct Case {
        const char* what;
        std::string_view name, kind, who;
    };
    const Case cases[] = {
        {"unknown kind", "周兴", "坏人", "唐代酷吏"},     {"one character", "周", "人物", ""},
        {"five characters", "周梁淑怡安", "人物", ""},    {"near name without whom", "周星", "近似", ""},
        {"character without whom", "潘金莲", "角色", ""},
    };
    const EmbeddedTable noWords{"words.tsv", 4, {}, {}};
    for (const Case& c : cases) {
        const std::string cells[] = {G(std::string(c.name)).bytes(), G(std::string(c.kind)).bytes(),
                                     G(std::string(c.who)).bytes()};
        const std::string_view views[] = {cells[0], cells[1], cells[2]};
        EXPECT_THROW(NameWords(noWords, EmbeddedTable{"famous.tsv", 3, views, {}}), BrokenTableError) << c.what;
    }
}

} // namespace
} // namespace velmora::knowledge
