// generate with the user's saved lists, without them, and with lists given for one call.
#include "tests/support/TestSupport.h"
#include "tests/unit/cli/CliRunner.h"
#include "tests/unit/generation/TempFolder.h"
#include "userdata/Preferences.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

namespace velmora::cli {
namespace {

using test::Cli;
using test::CliRun;
using test::G;

// Every test of this program keeps its user files in a scratch folder, never in the home folder of whoever runs it.
class ScratchUserFolders : public ::testing::Environment {
public:
    void SetUp() override {
        m_config = std::make_unique<test::ScopedSetting>("XDG_CONFIG_HOME", (m_folder / "config").c_str());
        m_data = std::make_unique<test::ScopedSetting>("XDG_DATA_HOME", (m_folder / "data").c_str());
    }
    void TearDown() override {
        m_config.reset();
        m_data.reset();
    }

private:
    test::TempFolder m_folder;
    std::unique_ptr<test::ScopedSetting> m_config;
    std::unique_ptr<test::ScopedSetting> m_data;
};
[[maybe_unused]] ::testing::Environment* const kScratchUserFolders =
    ::testing::AddGlobalTestEnvironment(new ScratchUserFolders);

std::filesystem::path PreferencesFile() {
    return std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "velmora" / "preferences.json";
}

// The given-name characters of every name a one-character run listed (UTF-8).
std::set<std::string> DrawnCharacters(const CliRun& run) {
    std::set<std::string> drawn;
    const auto document = nlohmann::json::parse(run.out);
    for (const char* list : {"results", "candidates"}) {
        for (const auto& row : document[list]) {
            drawn.insert(row.get<std::string>().substr(3, 3)); // "林" + one character + "[score分]"
        }
    }
    return drawn;
}

CliRun Generate(std::vector<std::string> extra) {
    std::vector<std::string> args{"generate", "--surname", "林",     "--birth", "2019-05-05T05",
                                  "--length", "1",         "--seed", "3",       "--json"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Cli(args);
}

class CliPreferences : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::remove_all(PreferencesFile().parent_path()); }
    void TearDown() override { std::filesystem::remove_all(PreferencesFile().parent_path()); }
};

// A one-character run ends only when the library has little left to offer, so it draws nearly every character:
// what it never draws with the lists, and draws without them, the lists kept out.
TEST_F(CliPreferences, generateKeepsOutTheSavedListsUnlessToldNotTo) {
    std::filesystem::create_directories(PreferencesFile().parent_path());
    userdata::Preferences saved;
    saved.avoided = {G("宇"), G("文")};
    saved.avoidedSounds = {G("浩")}; // hào: 豪 háo and 昊 hào go too
    ASSERT_TRUE(userdata::PreferencesStore(PreferencesFile()).save(saved).ok());

    const CliRun with = Generate({});
    ASSERT_EQ(with.code, kExitOk) << with.err;
    const std::set<std::string> drawn = DrawnCharacters(with);
    for (const char* kept : {"宇", "文", "浩", "豪", "昊"}) {
        EXPECT_FALSE(drawn.contains(kept)) << kept;
    }
    const CliRun without = Generate({"--no-preferences"});
    ASSERT_EQ(without.code, kExitOk) << without.err;
    const std::set<std::string> all = DrawnCharacters(without);
    EXPECT_TRUE(all.contains("宇") && all.contains("文") && all.contains("浩"));
}

TEST_F(CliPreferences, listsGivenForOneCallAddToTheSavedOnesAndAreNotSaved) {
    const CliRun run = Generate({"--avoid", "宇 文", "--avoid-sound", "浩", "--prefer", "安"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    const std::set<std::string> drawn = DrawnCharacters(run);
    for (const char* kept : {"宇", "文", "浩", "豪"}) {
        EXPECT_FALSE(drawn.contains(kept)) << kept;
    }
    EXPECT_FALSE(std::filesystem::exists(PreferencesFile()));
}

// Bad typed lists stop the call; a preferences file that cannot be read never does: the run goes on without the saved
// lists and says why, and the file is left as it is.
TEST_F(CliPreferences, badListsStopWithTheirMessageAndAnUnreadableFileOnlyWarns) {
    const CliRun letter = Generate({"--avoid", "宇A"});
    EXPECT_EQ(letter.code, kExitInput);
    EXPECT_EQ(letter.err, "避用字只能填写汉字，“A”不是汉字\n");
    EXPECT_EQ(letter.out, "");
    EXPECT_EQ(Generate({"--prefer", "安😀"}).code, kExitInput);

    std::filesystem::create_directories(PreferencesFile().parent_path());
    const std::string damagedBytes = "{\"format\": \"velmora-preferences\", \"version\": 1, \"avoided\": [";
    std::ofstream(PreferencesFile()) << damagedBytes;
    const CliRun damaged = Generate({});
    EXPECT_EQ(damaged.code, kExitOk);
    EXPECT_TRUE(damaged.err.starts_with("用字偏好文件 " + PreferencesFile().string() + " 无法读取")) << damaged.err;
    EXPECT_NE(damaged.err.find("这次不按用字偏好取名"), std::string::npos) << damaged.err;
    EXPECT_NE(damaged.out, "");
    std::ifstream kept(PreferencesFile());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damagedBytes);
    const CliRun quiet = Generate({"--no-preferences"});
    EXPECT_EQ(quiet.code, kExitOk);
    EXPECT_EQ(quiet.err, "") << "--no-preferences never reads the file";
}

} // namespace
} // namespace velmora::cli
