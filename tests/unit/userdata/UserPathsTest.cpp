#include "userdata/UserPaths.h"

#include "tests/unit/generation/TempFolder.h"

#include <gtest/gtest.h>

namespace velmora::userdata {
namespace {

using test::ScopedSetting;

TEST(UserPaths, followTheXdgSettingsAndMakeTheirFolders) {
    const test::TempFolder folder;
    const ScopedSetting config("XDG_CONFIG_HOME", (folder / "config").c_str());
    const ScopedSetting data("XDG_DATA_HOME", (folder / "data").c_str());
    EXPECT_EQ(*PreferencesFilePath(), folder / "config" / "velmora" / "preferences.json");
    EXPECT_EQ(*ShortlistFilePath(), folder / "data" / "velmora" / "shortlist.json");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "config" / "velmora"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "data" / "velmora"));
}

TEST(UserPaths, fallBackToTheHomeFolderWhenASettingIsUnsetEmptyOrRelative) {
    const test::TempFolder folder;
    const ScopedSetting home("HOME", folder.path().c_str());
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        const ScopedSetting config("XDG_CONFIG_HOME", value);
        const ScopedSetting data("XDG_DATA_HOME", value);
        EXPECT_EQ(*PreferencesFilePath(), folder / ".config" / "velmora" / "preferences.json");
        EXPECT_EQ(*ShortlistFilePath(), folder / ".local" / "share" / "velmora" / "shortlist.json");
    }
}

TEST(UserPaths, aFolderThatCannotBeMadeIsReported) {
    const test::TempFolder folder;
    folder.write("config", "a file where the folder belongs");
    const ScopedSetting config("XDG_CONFIG_HOME", (folder / "config").c_str());
    const auto path = PreferencesFilePath();
    ASSERT_FALSE(path.ok());
    EXPECT_EQ(path.error().kind, ErrorKind::Storage);
    EXPECT_NE(path.error().message.find("用字偏好"), std::string::npos) << path.error().message;
}

} // namespace
} // namespace velmora::userdata
