#include "userdata/Preferences.h"

#include "tests/unit/userdata/UserdataTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora::userdata {
namespace {

using test::G;
using test::U;

std::string Text(const Result<std::vector<GbkText>>& list) {
    return list ? CharacterListText(*list) : "error: " + list.error().message;
}

// Typed lists: what is kept, and what is refused with which message.
TEST(CharacterListInput, keepsChineseCharactersOnceAndDropsSeparators) {
    const struct {
        const char* typed;
        const char* kept;
    } cases[] = {
        {"张王李", "张王李"},
        {" 张 王\t李\n", "张王李"},
        {"张，王、李,赵;钱；孙　周", "张王李赵钱孙周"}, // full-width and ASCII separators, a full-width blank
        {"国华国华华", "国华"},                         // repeats, in the order first typed
        {"", ""},
        {"   ", ""},
        {"〇", "〇"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Text(ParseCharacterList(CharacterList::Avoided, c.typed)), c.kept) << c.typed;
    }
}

TEST(CharacterListInput, refusesWhatIsNoChineseCharacterNamingItAndTheList) {
    const struct {
        CharacterList list;
        const char* typed;
        const char* named; // the offending character the message names
        const char* listName;
        ErrorKind kind;
    } cases[] = {
        {CharacterList::Avoided, "张A王", "A", "避用字", ErrorKind::Input},
        {CharacterList::Avoided, "张3", "3", "避用字", ErrorKind::Input},
        {CharacterList::AvoidedSounds, "国😀", "😀", "避用读音", ErrorKind::Input},
        {CharacterList::Favoured, "安。", "。", "偏好字", ErrorKind::Input},
        {CharacterList::Favoured, "安𠀀", "𠀀", "偏好字", ErrorKind::Text}, // a Chinese character GBK cannot hold
        {CharacterList::Favoured, "安\xEF\xBC\xA1", "Ａ", "偏好字", ErrorKind::Input}, // full-width letter
    };
    for (const auto& c : cases) {
        const auto result = ParseCharacterList(c.list, c.typed);
        ASSERT_FALSE(result.ok()) << c.typed;
        EXPECT_EQ(result.error().kind, c.kind) << c.typed;
        EXPECT_NE(result.error().message.find(std::string("“") + c.named + "”"), std::string::npos)
            << result.error().message;
        EXPECT_TRUE(result.error().message.starts_with(c.listName)) << result.error().message;
    }
    const auto broken = ParseCharacterList(CharacterList::Avoided, "张\xFF");
    ASSERT_FALSE(broken.ok());
    EXPECT_FALSE(broken.error().message.empty());
}

TEST(CharacterListInput, fiveThousandCharactersGiveAClearMessageAndRepeatsDoNotCount) {
    std::string typed;
    const std::vector<GbkText> hanzi = test::Gb2312Hanzi();
    for (std::size_t i = 0; i < 5000; ++i) {
        typed += U(hanzi[i]);
    }
    const auto tooMany = ParseCharacterList(CharacterList::AvoidedSounds, typed);
    ASSERT_FALSE(tooMany.ok());
    EXPECT_EQ(tooMany.error().message, "避用读音最多填写 200 个字，现在填了 5000 个");

    std::string sameAgain;
    for (int i = 0; i < 5000; ++i) {
        sameAgain += "安";
    }
    EXPECT_EQ(Text(ParseCharacterList(CharacterList::Favoured, sameAgain)), "安");

    std::string exactlyTheLimit;
    for (std::size_t i = 0; i < kMaxListCharacters; ++i) {
        exactlyTheLimit += U(hanzi[i]);
    }
    EXPECT_EQ(ParseCharacterList(CharacterList::Avoided, exactlyTheLimit)->size(), kMaxListCharacters);
}

Preferences Sample() {
    Preferences preferences;
    preferences.avoided = {G("操"), G("财")};
    preferences.avoidedSounds = {G("国"), G("华")};
    preferences.favoured = {G("安"), G("宁"), G("瑾")};
    return preferences;
}

bool operator==(const Preferences& a, const Preferences& b) {
    return a.avoided == b.avoided && a.avoidedSounds == b.avoidedSounds && a.favoured == b.favoured;
}

TEST(PreferencesStoreTest, aMissingFileGivesEmptyListsAndWritesNothing) {
    const test::TempFolder folder;
    const PreferencesStore store(folder / "preferences.json");
    const auto loaded = store.load();
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    EXPECT_TRUE(loaded->avoided.empty() && loaded->avoidedSounds.empty() && loaded->favoured.empty());
    EXPECT_FALSE(std::filesystem::exists(folder / "preferences.json"));
}

TEST(PreferencesStoreTest, readingMakesNoFolderAndSavingMakesIt) {
    const test::TempFolder folder;
    const PreferencesStore store(folder / "velmora" / "preferences.json");
    ASSERT_TRUE(store.load().ok());
    EXPECT_FALSE(std::filesystem::exists(folder / "velmora"));
    ASSERT_TRUE(store.save(Sample()).ok());
    EXPECT_TRUE(*store.load() == Sample());
}

TEST(PreferencesStoreTest, savedListsReadBackInAnotherStoreAsVersionedUtf8Json) {
    const test::TempFolder folder;
    ASSERT_TRUE(PreferencesStore(folder / "preferences.json").save(Sample()).ok());
    const auto loaded = PreferencesStore(folder / "preferences.json").load();
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    EXPECT_TRUE(*loaded == Sample());

    const auto document = nlohmann::json::parse(folder.read("preferences.json"));
    EXPECT_EQ(document["format"], "velmora-preferences");
    EXPECT_EQ(document["version"], kPreferencesVersion);
    EXPECT_EQ(document["avoidedSounds"], nlohmann::json::array({"国", "华"}));
}

TEST(PreferencesStoreTest, savingOneListKeepsTheListsAnotherCopySavedMeanwhile) {
    const test::TempFolder folder;
    const PreferencesStore window(folder / "preferences.json");
    const PreferencesStore other(folder / "preferences.json");
    ASSERT_TRUE(window.saveList(CharacterList::Avoided, {G("操")}).ok());
    ASSERT_TRUE(other.saveList(CharacterList::Favoured, {G("安")}).ok());
    const auto saved = window.saveList(CharacterList::AvoidedSounds, {G("国")});
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->avoided, std::vector<GbkText>{G("操")});
    EXPECT_EQ(saved->avoidedSounds, std::vector<GbkText>{G("国")});
    EXPECT_EQ(saved->favoured, std::vector<GbkText>{G("安")});
}

TEST(PreferencesStoreTest, aListOfAnythingButSingleCharactersIsNeverSaved) {
    const test::TempFolder folder;
    const PreferencesStore store(folder / "preferences.json");
    ASSERT_TRUE(store.save(Sample()).ok());
    const std::string before = folder.read("preferences.json");
    EXPECT_FALSE(store.saveList(CharacterList::Avoided, {G("A")}).ok());
    EXPECT_EQ(folder.read("preferences.json"), before);
}

// A later version's file is read for the lists this version knows; saving is refused, naming the version, so that
// nothing that version saved is lost.
TEST(PreferencesStoreTest, aFileOfALaterVersionIsReadAndNeverWritten) {
    const test::TempFolder folder;
    const std::string bytes = test::Fixture("preferences_newer_version.json");
    folder.write("preferences.json", bytes);
    const PreferencesStore store(folder / "preferences.json");
    const auto loaded = store.load();
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    EXPECT_EQ(loaded->avoided, std::vector<GbkText>{G("操")});

    const auto saved = store.saveList(CharacterList::Favoured, {G("安")});
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, ErrorKind::Storage);
    EXPECT_NE(saved.error().message.find("第 2 版"), std::string::npos) << saved.error().message;
    EXPECT_EQ(folder.read("preferences.json"), bytes);
    EXPECT_TRUE(test::FilesStartingWith(folder.path(), "preferences.json.damaged-").empty());
}

// A file that cannot be read is reported and left as it is by reading: a run goes on without lists. The next save
// keeps it aside whole, tells the user where, and the save after that starts afresh.
TEST(PreferencesStoreTest, aDamagedOrForeignFileIsReportedThenSetAsideByASaveAndNeverOverwritten) {
    for (const char* fixture : {"preferences_truncated.json", "preferences_array.json",
                                "preferences_other_program.json", "preferences_letter_in_list.json"}) {
        SCOPED_TRACE(fixture);
        const test::TempFolder folder;
        const std::string bytes = test::Fixture(fixture);
        folder.write("preferences.json", bytes);
        const PreferencesStore store(folder / "preferences.json");

        const auto loaded = store.load();
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error().kind, ErrorKind::Storage);
        EXPECT_TRUE(loaded.error().message.starts_with("用字偏好文件")) << loaded.error().message;
        EXPECT_EQ(folder.read("preferences.json"), bytes);
        const PreferencesInUse used = LoadPreferencesOrNone(folder / "preferences.json");
        EXPECT_TRUE(used.lists.avoided.empty());
        EXPECT_NE(used.warning.find("这次不按用字偏好取名"), std::string::npos) << used.warning;

        const auto refused = store.save(Sample());
        ASSERT_FALSE(refused.ok());
        const auto aside = test::FilesStartingWith(folder.path(), "preferences.json.damaged-");
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(test::ReadBytes(aside[0]), bytes);
        EXPECT_NE(refused.error().message.find(aside[0].string()), std::string::npos) << refused.error().message;

        ASSERT_TRUE(store.save(Sample()).ok());
        EXPECT_TRUE(*store.load() == Sample());
        EXPECT_EQ(test::ReadBytes(aside[0]), bytes);
    }
}

} // namespace
} // namespace velmora::userdata
