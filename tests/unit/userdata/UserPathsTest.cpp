/*
 * Tests where the preferences and shortlist files are placed and what happens when that place
 * cannot hold them. Each test works inside a TempFolder, with environment settings held by
 * ScopedSetting objects for the test's body. The first two pin the paths: under XDG_CONFIG_HOME
 * and XDG_DATA_HOME when those are usable, and under HOME's .config and .local/share when they are
 * not. The third puts a plain file where the config folder belongs. It then checks that loading
 * gives empty lists with no warning, while saving fails with a Storage error and leaves that file
 * untouched.
 */
#include "userdata/UserPaths.h"

#include "tests/unit/userdata/UserdataTestSupport.h"
#include "userdata/Preferences.h"

#include <gtest/gtest.h>

namespace velmora::userdata {
namespace {

using test::ScopedSetting;

TEST(UserPaths, followTheXdgSettingsAndMakeNothing) {
    const test::TempFolder folder;
    const ScopedSetting config("XDG_CONFIG_HOME", (folder / "config").c_str());
    const ScopedSetting data("XDG_DATA_HOME", (folder / "data").c_str());
    EXPECT_EQ(*PreferencesFilePath(), folder / "config" / "velmora" / "preferences.json");
    EXPECT_EQ(*ShortlistFilePath(), folder / "data" / "velmora" / "shortlist.json");
    // The path functions only compute paths, so neither folder may exist afterwards; a lookup that
    // created folders would fail here.
    EXPECT_FALSE(std::filesystem::exists(folder / "config"));
    EXPECT_FALSE(std::filesystem::exists(folder / "data"));
}

TEST(UserPaths, fallBackToTheHomeFolderWhenASettingIsUnsetEmptyOrRelative) {
    const test::TempFolder folder;
    const ScopedSetting home("HOME", folder.path().c_str());
    // The cast gives the braced list a single element type so nullptr can sit beside the two
    // literals. Each of the three values must lead to the same HOME-based paths.
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        const ScopedSetting config("XDG_CONFIG_HOME", value);
        const ScopedSetting data("XDG_DATA_HOME", value);
        EXPECT_EQ(*PreferencesFilePath(), folder / ".config" / "velmora" / "preferences.json");
        EXPECT_EQ(*ShortlistFilePath(), folder / ".local" / "share" / "velmora" / "shortlist.json");
    }
}

// A setting that names a file: nothing can have been saved there, so a run has no lists and goes on; saving says why
// it cannot.
TEST(UserPaths, aFolderThatCannotHoldTheFileMeansNoListsUntilASaveSaysWhy) {
    const test::TempFolder folder;
    // A plain file takes the name the config folder would need, so nothing can ever be written
    // beneath it.
    folder.write("config", "a file where the folder belongs");
    const ScopedSetting config("XDG_CONFIG_HOME", (folder / "config").c_str());
    const auto path = PreferencesFilePath();
    // Stops the test before the dereferences below if the path itself could not be worked out.
    ASSERT_TRUE(path.ok()) << path.error().message;
    const PreferencesInUse used = LoadPreferencesOrNone(path);
    EXPECT_TRUE(used.warning.empty()) << used.warning;
    EXPECT_TRUE(used.lists.avoided.empty() && used.lists.avoidedSounds.empty() && used.lists.favoured.empty());
    const auto saved = PreferencesStore(*path).saveList(CharacterList::Avoided, {test::G("操")});
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error().kind, ErrorKind::Storage);
    EXPECT_NE(saved.error().message.find("用字偏好"), std::string::npos) << saved.error().message;
    // The failed save must not have replaced or changed the file that blocks the folder.
    EXPECT_EQ(test::ReadBytes(folder / "config"), "a file where the folder belongs");
}

} // namespace
} // namespace velmora::userdata
