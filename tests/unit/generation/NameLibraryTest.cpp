#include "generation/NameLibrary.h"

#include "facilities/LibraryCipher.h"
#include "knowledge/BuiltinTables.h"
#include "knowledge/Elements.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Strokes.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/generation/TempFolder.h"

#include <cctype>
#include <gtest/gtest.h>
#include <set>

namespace velmora::generation {
namespace {

using test::G;
using test::TempFolder;
using test::U;

constexpr const char* kMaleSetting = "VELMORA_MALE_LIBRARY_PASSPHRASE";
constexpr const char* kFemaleSetting = "VELMORA_FEMALE_LIBRARY_PASSPHRASE";

std::vector<std::string> Utf8Entries(const NameLibrary& library) {
    std::vector<std::string> entries;
    for (const GbkText& entry : library) {
        entries.push_back(U(entry));
    }
    return entries;
}

// Writes the library file of sex into folder, enciphering plain (UTF-8) under the sex's pass phrase.
void WriteLibrary(const TempFolder& folder, Sex sex, std::string_view plainUtf8) {
    folder.write(LibraryFileName(sex), EncryptData(G(plainUtf8).bytes(), LibraryPassphrase(sex).bytes()));
}

std::string ErrorOf(const Result<NameLibrary>& result) {
    return result.ok() ? "(loaded " + std::to_string(result->size()) + " entries)" : result.error().message;
}

// The pass-phrase tests set the two settings themselves; every other test runs under the built-in defaults.
class NameLibraryTest : public ::testing::Test {
protected:
    test::ScopedSetting m_male{kMaleSetting, nullptr};
    test::ScopedSetting m_female{kFemaleSetting, nullptr};
};

// ---- the sex text

TEST(SexFromText, onlyTheTextMaleChoosesTheBoysLibrary) {
    EXPECT_EQ(SexFromText(G("男")), Sex::Male);
    for (const char* text : {"女", "", "男 ", " 男", "男孩", "M", "male"}) {
        EXPECT_EQ(SexFromText(G(text)), Sex::Female) << text;
    }
}

// ---- pass phrases

TEST_F(NameLibraryTest, defaultPassphrasesHaveTheProductsForms) {
    const struct {
        Sex sex;
        std::size_t bytes, characters, chinese, punctuation, letters, digits, symbols;
    } cases[] = {
        {Sex::Male, 41, 26, 12, 3, 3, 6, 2},
        {Sex::Female, 39, 24, 12, 3, 3, 6, 0},
    };
    for (const auto& c : cases) {
        const GbkText phrase = LibraryPassphrase(c.sex);
        std::size_t chinese = 0, punctuation = 0, letters = 0, digits = 0, symbols = 0;
        const std::vector<GbkText> characters = SplitCharacters(phrase);
        for (const GbkText& character : characters) {
            const unsigned char first = static_cast<unsigned char>(character.bytes()[0]);
            if (character.size() == 2) {
                (first >= 0xB0 ? chinese : punctuation) += 1; // GB2312 hanzi start at row 0xB0
            } else if (std::isalpha(first)) {
                ++letters;
            } else if (std::isdigit(first)) {
                ++digits;
            } else {
                ++symbols;
            }
        }
        // Counts only: a failure must not print the phrase.
        EXPECT_EQ(phrase.size(), c.bytes);
        EXPECT_EQ(characters.size(), c.characters);
        EXPECT_EQ(chinese, c.chinese);
        EXPECT_EQ(punctuation, c.punctuation);
        EXPECT_EQ(letters, c.letters);
        EXPECT_EQ(digits, c.digits);
        EXPECT_EQ(symbols, c.symbols);
    }
    EXPECT_FALSE(LibraryPassphrase(Sex::Male) == LibraryPassphrase(Sex::Female));
}

TEST_F(NameLibraryTest, aSettingReplacesItsSexsDefaultOnly) {
    const GbkText maleDefault = LibraryPassphrase(Sex::Male);
    const GbkText femaleDefault = LibraryPassphrase(Sex::Female);
    {
        const test::ScopedSetting male{kMaleSetting, "口令 abc"};
        EXPECT_TRUE(LibraryPassphrase(Sex::Male) == G("口令 abc"));
        EXPECT_TRUE(LibraryPassphrase(Sex::Female) == femaleDefault);
    }
    {
        const test::ScopedSetting female{kFemaleSetting, "xyz"};
        EXPECT_TRUE(LibraryPassphrase(Sex::Female) == G("xyz"));
        EXPECT_TRUE(LibraryPassphrase(Sex::Male) == maleDefault);
    }
    const test::ScopedSetting empty{kMaleSetting, ""};
    EXPECT_TRUE(LibraryPassphrase(Sex::Male) == maleDefault) << "an empty setting keeps the default";
}

TEST_F(NameLibraryTest, aFileEncipheredUnderASettingLoadsOnlyUnderThatSetting) {
    const TempFolder folder;
    {
        const test::ScopedSetting male{kMaleSetting, "我们的口令"};
        WriteLibrary(folder, Sex::Male, "甲");
        EXPECT_TRUE(LoadNameLibrary(Sex::Male, {folder.path()}).ok());
    }
    EXPECT_EQ(ErrorOf(LoadNameLibrary(Sex::Male, {folder.path()})), "字库男已损坏 无法生成");
}

// ---- the plain text

TEST(ParseNameLibraryText, splitsAtLineBreaksCollapsingDoubledOnesAndDroppingEmptyLines) {
    const struct {
        const char* plain;
        std::vector<std::string> entries;
    } cases[] = {
        {"甲\r\n乙", {"甲", "乙"}},
        {"甲\r\n\r\n乙", {"甲", "乙"}},
        {"甲\r\n\r\n\r\n乙", {"甲", "乙"}}, // one empty line survives the collapse and is dropped
        {"甲\r\n\r\n\r\n\r\n\r\n乙", {"甲", "乙"}},
        {"甲\r\n乙\r\n", {"甲", "乙"}},
        {"甲\r\n乙\r\n\r\n", {"甲", "乙"}},
        {"\r\n甲", {"甲"}},
        {"  甲\r\n 乙", {"甲", " 乙"}},
        {"　甲\r\n乙 \r\n丙　 ", {"甲", "乙 ", "丙"}},
        {"甲\n乙", {"甲\n乙"}}, // LF alone is no line break
        {"甲\r乙", {"甲\r乙"}},
        {"", {}},
        {"  ", {}},
        {" \r\n\r\n ", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8Entries(ParseNameLibraryText(G(c.plain))), c.entries) << "plain: " << c.plain;
    }
}

// ---- loading

TEST_F(NameLibraryTest, loadsTheLibraryOfTheChosenSex) {
    const TempFolder folder;
    WriteLibrary(folder, Sex::Male, "甲\r\n乙");
    WriteLibrary(folder, Sex::Female, "丙\r\n丁\r\n戊");
    const Result<NameLibrary> male = LoadNameLibrary(Sex::Male, {folder.path()});
    ASSERT_TRUE(male.ok()) << male.error().message;
    EXPECT_EQ(Utf8Entries(*male), (std::vector<std::string>{"甲", "乙"}));
    const Result<NameLibrary> female = LoadNameLibrary(SexFromText(G("")), {folder.path()});
    ASSERT_TRUE(female.ok()) << female.error().message;
    EXPECT_EQ(Utf8Entries(*female), (std::vector<std::string>{"丙", "丁", "戊"}));
}

TEST_F(NameLibraryTest, aMissingFileFailsEvenWhenTheOtherSexsFileIsThere) {
    const TempFolder onlyFemale, onlyMale, none;
    WriteLibrary(onlyFemale, Sex::Female, "丙");
    WriteLibrary(onlyMale, Sex::Male, "甲");
    EXPECT_EQ(ErrorOf(LoadNameLibrary(Sex::Male, {onlyFemale.path()})), "字库男不存在 无法生成");
    EXPECT_EQ(ErrorOf(LoadNameLibrary(Sex::Female, {onlyMale.path()})), "字库女不存在 无法生成");
    EXPECT_EQ(ErrorOf(LoadNameLibrary(Sex::Female, {none.path(), none / "no such folder"})), "字库女不存在 无法生成");
    EXPECT_EQ(ErrorOf(LoadNameLibrary(Sex::Male, {})), "字库男不存在 无法生成");
}

TEST_F(NameLibraryTest, onlyTheChosenSexsFileIsRead) {
    const TempFolder folder;
    WriteLibrary(folder, Sex::Male, "甲");
    folder.write(LibraryFileName(Sex::Female), "damaged");
    EXPECT_TRUE(LoadNameLibrary(Sex::Male, {folder.path()}).ok());
}

TEST_F(NameLibraryTest, damagedWronglyKeyedAndEmptyFilesEachHaveTheirMessage) {
    const std::string malePlain = G("甲\r\n乙").bytes();
    const std::string good = EncryptData(malePlain, LibraryPassphrase(Sex::Male).bytes());
    const struct {
        const char* name;
        std::string file;
        const char* message;
    } cases[] = {
        {"zero-length file", "", "字库男已损坏 无法生成"},
        {"plain text, not enciphered", malePlain, "字库男已损坏 无法生成"},
        {"truncated", good.substr(0, good.size() - 3), "字库男已损坏 无法生成"},
        {"one byte changed", good.substr(0, 70) + static_cast<char>(good[70] ^ 0x20) + good.substr(71),
         "字库男已损坏 无法生成"},
        {"enciphered under the girls' phrase", EncryptData(malePlain, LibraryPassphrase(Sex::Female).bytes()),
         "字库男已损坏 无法生成"},
        {"enciphered empty text", EncryptData("", LibraryPassphrase(Sex::Male).bytes()), "字库男为空 无法生成"},
        {"blanks and line breaks only", EncryptData(G(" \r\n\r\n\r\n　").bytes(), LibraryPassphrase(Sex::Male).bytes()),
         "字库男为空 无法生成"},
    };
    for (const auto& c : cases) {
        const TempFolder folder;
        folder.write(LibraryFileName(Sex::Male), c.file);
        EXPECT_EQ(ErrorOf(LoadNameLibrary(Sex::Male, {folder.path()})), c.message) << c.name;
    }

    const TempFolder folder;
    folder.write(LibraryFileName(Sex::Female), "");
    EXPECT_EQ(ErrorOf(LoadNameLibrary(Sex::Female, {folder.path()})), "字库女已损坏 无法生成");
    WriteLibrary(folder, Sex::Female, "\r\n");
    EXPECT_EQ(ErrorOf(LoadNameLibrary(Sex::Female, {folder.path()})), "字库女为空 无法生成");
}

TEST_F(NameLibraryTest, aFolderNamedLikeTheFileIsDamaged) {
    const TempFolder folder;
    std::filesystem::create_directory(folder / "zm.fne");
    EXPECT_EQ(ErrorOf(LoadNameLibrary(Sex::Male, {folder.path()})), "字库男已损坏 无法生成");
}

TEST_F(NameLibraryTest, aFileLargerThanTheLimitIsDamagedAndNotRead) {
    const TempFolder folder;
    const std::filesystem::path file = folder.write("zw.fne", "");
    std::filesystem::resize_file(file, kMaxLibraryFileSize + 1); // sparse: nothing is written
    EXPECT_EQ(ErrorOf(LoadNameLibrary(Sex::Female, {folder.path()})), "字库女已损坏 无法生成");
}

TEST_F(NameLibraryTest, theFirstFolderHoldingTheFileWins) {
    const TempFolder first, second, empty;
    WriteLibrary(first, Sex::Male, "甲");
    WriteLibrary(second, Sex::Male, "乙");
    EXPECT_EQ(Utf8Entries(LoadNameLibrary(Sex::Male, {first.path(), second.path()}).value()),
              std::vector<std::string>{"甲"});
    EXPECT_EQ(Utf8Entries(LoadNameLibrary(Sex::Male, {empty.path(), second.path()}).value()),
              std::vector<std::string>{"乙"});
    // A damaged file is reported, not passed over for a later copy.
    first.write("zm.fne", "damaged");
    EXPECT_EQ(ErrorOf(LoadNameLibrary(Sex::Male, {first.path(), second.path()})), "字库男已损坏 无法生成");
}

// ---- the libraries the build enciphered (under the pass phrases in force when the build ran)

TEST_F(NameLibraryTest, builtLibrariesHoldDistinctCharactersWithStrokesAndAnElement) {
    for (const Sex sex : {Sex::Male, Sex::Female}) {
        const Result<NameLibrary> library = LoadNameLibrary(sex, {VELMORA_BUILT_LIBRARY_DIR});
        ASSERT_TRUE(library.ok()) << library.error().message;
        EXPECT_GT(library->size(), 400u);
        std::set<GbkText, std::less<>> seen;
        for (const GbkText& entry : *library) {
            EXPECT_TRUE(knowledge::CharacterCode(entry).has_value()) << U(entry) << " is not one character";
            EXPECT_GT(knowledge::LookupStroke(test::Tables(), entry), 0) << U(entry) << " has no stroke count";
            EXPECT_FALSE(knowledge::CharacterElement(test::Tables(), entry).empty()) << U(entry) << " has no element";
            EXPECT_TRUE(seen.insert(entry).second) << U(entry) << " is listed twice";
        }
    }
}

TEST_F(NameLibraryTest, everyBuiltLibraryCharacterHasItsFactsAndAStandardLevel) {
    // Level 3 only where tools/library/level3.tsv names a reviewed exception.
    const std::set<std::string> level3{"喆", "堃", "婳", "昳", "嫄", "晖", "晔", "珺",
                                       "淼", "垚", "铖", "芃", "燚", "燊", "翀", "偲"};
    const knowledge::CharacterFacts& facts = test::Tables().facts();
    for (const Sex sex : {Sex::Male, Sex::Female}) {
        const Result<NameLibrary> library = LoadNameLibrary(sex, {VELMORA_BUILT_LIBRARY_DIR});
        ASSERT_TRUE(library.ok()) << library.error().message;
        for (const GbkText& entry : *library) {
            EXPECT_FALSE(facts.meaning(entry).empty()) << U(entry) << " has no meaning";
            EXPECT_FALSE(facts.nameReading(entry).empty()) << U(entry) << " has no name reading";
            EXPECT_NE(facts.sentiment(entry), knowledge::Sentiment::Negative) << U(entry) << " reads as negative";
            const int level = facts.level(entry);
            EXPECT_TRUE(level == 1 || level == 2 || (level == 3 && level3.contains(U(entry))))
                << U(entry) << " is of level " << level;
        }
    }
}

TEST_F(NameLibraryTest, theTasteTableHoldsExactlyTheBuiltLibraryCharacters) {
    // knowledge/data/char_taste.tsv is reviewed for the libraries as they are: a row for every character of
    // either library and for none other, and the doubled mark only on characters of the girls' library.
    std::set<std::string> male, female;
    for (const auto& [sex, held] : {std::pair{Sex::Male, &male}, std::pair{Sex::Female, &female}}) {
        const Result<NameLibrary> library = LoadNameLibrary(sex, {VELMORA_BUILT_LIBRARY_DIR});
        ASSERT_TRUE(library.ok()) << library.error().message;
        for (const std::string& entry : Utf8Entries(*library)) {
            held->insert(entry);
            EXPECT_TRUE(test::Tables().taste().hasRow(G(entry))) << entry << " has no taste row";
        }
    }
    const EmbeddedTable& table = data::kCharTaste;
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        const std::string character = U(GbkView{table.cell(row, 0)});
        EXPECT_TRUE(male.contains(character) || female.contains(character))
            << table.where(row) << ": " << character << " is in neither library";
        if (test::Tables().taste().doubled(GbkView{table.cell(row, 0)})) {
            EXPECT_TRUE(female.contains(character)) << character << " is doubled but no girls' character";
        }
    }
}

TEST_F(NameLibraryTest, builtLibrariesLeaveOutWhatTheRulesStrikeAndHoldWhatParentsUseToday) {
    const struct {
        Sex sex;
        const char* struck;  // characters a parent strikes, surnames that are no common given-name characters
        const char* present; // unisex characters, and characters parents use today
    } cases[] = {
        {Sex::Male, "操财旺流浪放冶鑫发毛一千杭之男李陈杨孙徐周丽芳日基彪臣太殿里地效作键盼迎环鋆焜劼燚垚",
         "璟喆堃赟悦舒楚瑾静诗心予韵林龙胜衍聿宥淮序朔璋琮珏霁穆牧稷"},
        {Sex::Female, "闪拉毛娱桑妃婕妤放财流珮男娣弟招盼迎胜李陈杨孙徐周伟杰鹏丝蜜杏恋萧选译响密鸽伦力",
         "瑄婳昳晞嫄悦静泽轩茉芙沅涟泠洛蓁苓蘅绮珞暖"},
    };
    for (const auto& c : cases) {
        const Result<NameLibrary> library = LoadNameLibrary(c.sex, {VELMORA_BUILT_LIBRARY_DIR});
        ASSERT_TRUE(library.ok()) << library.error().message;
        const std::vector<std::string> entries = Utf8Entries(*library);
        const std::set<std::string> held(entries.begin(), entries.end());
        for (const GbkText& character : SplitCharacters(G(c.struck))) {
            EXPECT_FALSE(held.contains(U(character))) << U(character);
        }
        for (const GbkText& character : SplitCharacters(G(c.present))) {
            EXPECT_TRUE(held.contains(U(character))) << U(character);
        }
    }
}

} // namespace
} // namespace velmora::generation
