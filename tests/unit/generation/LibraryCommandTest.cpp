#include "app/cli/Cli.h"
#include "generation/NameLibrary.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/cli/CliRunner.h"
#include "tests/unit/generation/TempFolder.h"

#include <gtest/gtest.h>
#include <sstream>

namespace velmora::cli {
namespace {

using generation::LibraryPassphrase;
using generation::Sex;
using test::TempFolder;
using test::U;

using test::Cli;
using test::CliRun;

// Runs every library test under the built-in pass phrases.
class CliLibrary : public ::testing::Test {
protected:
    test::ScopedSetting m_male{"VELMORA_MALE_LIBRARY_PASSPHRASE", nullptr};
    test::ScopedSetting m_female{"VELMORA_FEMALE_LIBRARY_PASSPHRASE", nullptr};
};

TEST_F(CliLibrary, enciphersAListTheLoaderReadsAndDeciphersItBack) {
    const TempFolder folder;
    const std::string list = folder.write("male.txt", "# boys' characters\n甲\r\n乙\n 丙\n").string();
    const std::string library = (folder / "zm.fne").string();
    const CliRun encrypt = Cli({"library", "encrypt", "--sex", "男", list, library});
    ASSERT_EQ(encrypt.code, kExitOk) << encrypt.err;
    EXPECT_EQ(encrypt.out + encrypt.err, "");

    const Result<generation::NameLibrary> loaded = generation::LoadNameLibrary(Sex::Male, {folder.path()});
    ASSERT_TRUE(loaded.ok()) << loaded.error().message;
    ASSERT_EQ(loaded->size(), 3u);
    EXPECT_EQ(U((*loaded)[0]), "甲");
    EXPECT_EQ(U((*loaded)[2]), " 丙");

    const CliRun decrypt = Cli({"library", "decrypt", library, "--sex", "男", (folder / "back.txt").string()});
    ASSERT_EQ(decrypt.code, kExitOk) << decrypt.err;
    EXPECT_EQ(folder.read("back.txt"), "甲\n乙\n 丙\n");
}

TEST_F(CliLibrary, aFileOfOneSexDoesNotDecipherAsTheOther) {
    const TempFolder folder;
    const std::string list = folder.write("female.txt", "丙\n").string();
    const std::string library = (folder / "zw.fne").string();
    ASSERT_EQ(Cli({"library", "encrypt", "--sex", "女", list, library}).code, kExitOk);
    const CliRun wrong = Cli({"library", "decrypt", "--sex", "男", library, (folder / "out.txt").string()});
    EXPECT_EQ(wrong.code, kExitInput);
    EXPECT_NE(wrong.err.find("字库文件已损坏或密码不符"), std::string::npos) << wrong.err;
    for (const Sex sex : {Sex::Male, Sex::Female}) {
        const std::string phrase = U(LibraryPassphrase(sex));
        EXPECT_EQ(wrong.err.find(phrase), std::string::npos) << "a pass phrase was printed";
    }
}

TEST_F(CliLibrary, inputErrorsNameWhatToFix) {
    const TempFolder folder;
    const std::string emoji = folder.write("emoji.txt", "甲\n😀\n").string();
    const CliRun unencodable = Cli({"library", "encrypt", "--sex", "男", emoji, (folder / "zm.fne").string()});
    EXPECT_EQ(unencodable.code, kExitInput);
    EXPECT_NE(unencodable.err.find("😀"), std::string::npos) << unencodable.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "zm.fne"));

    const CliRun missing =
        Cli({"library", "decrypt", "--sex", "女", (folder / "none.fne").string(), (folder / "out.txt").string()});
    EXPECT_EQ(missing.code, kExitInput);
    EXPECT_NE(missing.err.find("none.fne"), std::string::npos) << missing.err;

    const std::string plain = folder.write("plain.txt", "甲\n").string();
    const CliRun notLibrary = Cli({"library", "decrypt", "--sex", "女", plain, (folder / "out.txt").string()});
    EXPECT_EQ(notLibrary.code, kExitInput);
    EXPECT_NE(notLibrary.err.find("不是字库文件"), std::string::npos) << notLibrary.err;
}

TEST_F(CliLibrary, wrongCallsAreUsageErrors) {
    const std::vector<std::vector<std::string>> calls = {
        {"library"},
        {"library", "scramble", "--sex", "男", "a", "b"},
        {"library", "encrypt", "a", "b"},
        {"library", "encrypt", "--sex", "男", "a"},
        {"library", "encrypt", "--sex", "男", "a", "b", "c"},
        {"library", "encrypt", "--sex", "M", "a", "b"},
        {"library", "encrypt", "a", "b", "--sex"},
        {"library", "encrypt", "--sex", "男", "--force", "a", "b"},
    };
    for (const auto& call : calls) {
        EXPECT_EQ(Cli(call).code, kExitUsage) << ::testing::PrintToString(call);
    }
}

} // namespace
} // namespace velmora::cli
