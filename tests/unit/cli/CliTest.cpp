#include "app/cli/Cli.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <sstream>

namespace velmora::cli {
namespace {

struct CliRun {
    int code;
    std::string out;
    std::string err;
};

CliRun Cli(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = RunCli(args, test::Tables(), out, err);
    return {code, out.str(), err.str()};
}

TEST(CliLookup, printsOneJsonLinePerCharacter) {
    const CliRun run = Cli({"lookup", "王伟华冲"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    EXPECT_EQ(run.out, "{\"char\":\"王\",\"stroke\":4,\"display_strokes\":4,\"ordinary_strokes\":4,\"element\":\"土\","
                       "\"pinyin\":\"wáng\","
                       "\"traditional\":\"王\"}\n"
                       "{\"char\":\"伟\",\"stroke\":11,\"display_strokes\":11,\"ordinary_strokes\":6,\"element\":"
                       "\"土\",\"pinyin\":\"wěi\","
                       "\"traditional\":\"偉\"}\n"
                       "{\"char\":\"华\",\"stroke\":14,\"display_strokes\":14,\"ordinary_strokes\":6,\"element\":"
                       "\"水\",\"pinyin\":\"huá\","
                       "\"traditional\":\"華\"}\n"
                       "{\"char\":\"冲\",\"stroke\":24,\"display_strokes\":15,\"ordinary_strokes\":6,\"element\":"
                       "\"金\",\"pinyin\":\"chōng\","
                       "\"traditional\":\"衝\"}\n");
}

TEST(CliLookup, refusesACharacterGbkCannotHold) {
    const CliRun run = Cli({"lookup", "王😀"});
    EXPECT_EQ(run.code, kExitInput);
    EXPECT_NE(run.err.find("😀"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
}

TEST(CliNumber, printsTheSixCellsOfARowAndEmptyCellsOutsideTheTable) {
    const CliRun seventeen = Cli({"number", "17"});
    ASSERT_EQ(seventeen.code, kExitOk);
    EXPECT_TRUE(seventeen.out.starts_with("{\"title\":\"第17数理\",\"verdict\":\"半吉\",\"fortune\":\""))
        << seventeen.out;

    const CliRun zero = Cli({"number", "0"});
    EXPECT_EQ(zero.out,
              "{\"title\":\"\",\"verdict\":\"\",\"fortune\":\"\",\"family\":\"\",\"health\":\"\",\"meaning\":\"\"}\n");
    EXPECT_EQ(Cli({"number", "-3"}).out, zero.out);
    EXPECT_EQ(Cli({"number", "99999999999999999999"}).code, kExitUsage);
}

TEST(CliUsage, wrongCallsAreUsageErrors) {
    EXPECT_EQ(Cli({}).code, kExitUsage);
    EXPECT_EQ(Cli({"frobnicate"}).code, kExitUsage);
    EXPECT_EQ(Cli({"number", "abc"}).code, kExitUsage);
    EXPECT_EQ(Cli({"number"}).code, kExitUsage);
    EXPECT_EQ(Cli({"lookup"}).code, kExitUsage);
    EXPECT_EQ(Cli({"--help"}).code, kExitOk);
}

} // namespace
} // namespace velmora::cli
