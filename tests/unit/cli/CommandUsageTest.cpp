// Every command and subcommand answers --help and -h with its own usage, and a usage error with its own usage on
// standard error; the program's usage lists the commands; the exit codes are the documented ones.
#include "app/cli/Cli.h"
#include "app/cli/Command.h"
#include "tests/unit/cli/CliRunner.h"

#include <gtest/gtest.h>
#include <set>

namespace velmora::cli {
namespace {

using test::Cli;
using test::CliRun;

// The command that the words name: a command of the program, or a subcommand of one.
const Command* Named(const std::string& words) {
    for (const auto& command : Commands()) {
        if (command->name() == words) {
            return command.get();
        }
        if (const auto* group = dynamic_cast<const CommandGroup*>(command.get())) {
            for (const auto& subcommand : group->subcommands()) {
                if (subcommand->name() == words) {
                    return subcommand.get();
                }
            }
        }
    }
    return nullptr;
}

std::vector<std::string> Split(const std::string& words) {
    std::vector<std::string> split;
    for (std::size_t start = 0; start < words.size();) {
        const std::size_t end = std::min(words.find(' ', start), words.size());
        split.push_back(words.substr(start, end - start));
        start = end + 1;
    }
    return split;
}

std::vector<std::string> With(std::vector<std::string> first, const std::vector<std::string>& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

const struct {
    const char* command;              // the words that name it
    std::vector<std::string> misused; // what follows them in a call with a usage error
} kCommands[] = {
    {"lookup", {}},
    {"number", {"seventeen"}},
    {"grids", {"王"}},
    {"chart", {"2019-03-10"}},
    {"star", {"1"}},
    {"evaluate", {"王", "小明"}},
    {"generate", {"--surname", "林"}},
    {"rank", {"--birth", "2019-05-05T05"}},
    {"sound", {"刘", "放铭", "--loud"}},
    {"source", {"子衿", "--limit", "0"}},
    {"library", {"shuffle"}},
    {"library encrypt", {"--sex", "男", "in.txt"}},
    {"library decrypt", {"in.fne", "out.txt"}},
    {"shortlist", {}},
    {"shortlist add", {"林安然", "--surname", "林"}},
    {"shortlist list", {"林安然"}},
    {"shortlist remove", {}},
    {"shortlist export", {"--json"}},
    {"shortlist card", {"林安然"}},
};

TEST(CliCommandUsage, helpAndDashHPrintTheCommandsOwnUsageAndAUsageErrorPrintsItOnStandardError) {
    for (const auto& row : kCommands) {
        SCOPED_TRACE(row.command);
        const Command* command = Named(row.command);
        ASSERT_NE(command, nullptr);
        const std::string usage = command->usage();
        EXPECT_TRUE(usage.starts_with("usage: velmora-cli " + std::string(row.command) + " ")) << usage;
        EXPECT_NE(usage, UsageText());
        for (const char* ask : {"--help", "-h"}) {
            const CliRun help = Cli(With(Split(row.command), {ask}));
            EXPECT_EQ(help.code, kExitOk) << ask;
            EXPECT_EQ(help.out, usage) << ask;
            EXPECT_EQ(help.err, "") << ask;
        }
        // --help wins wherever it stands, even among words that would be a usage error.
        const CliRun late = Cli(With(With(Split(row.command), row.misused), {"--help"}));
        EXPECT_EQ(late.code, kExitOk);
        EXPECT_EQ(late.out, usage);

        const CliRun misused = Cli(With(Split(row.command), row.misused));
        EXPECT_EQ(misused.code, kExitUsage) << misused.err;
        EXPECT_EQ(misused.out, "");
        EXPECT_TRUE(misused.err.starts_with("velmora-cli: ")) << misused.err;
        EXPECT_TRUE(misused.err.ends_with("\n\n" + usage)) << misused.err;
    }
}

TEST(CliCommandUsage, theTableHoldsEveryCommandAndSubcommand) {
    std::set<std::string> listed;
    for (const auto& row : kCommands) {
        listed.insert(row.command);
    }
    for (const auto& command : Commands()) {
        EXPECT_TRUE(listed.contains(std::string(command->name()))) << command->name();
        if (const auto* group = dynamic_cast<const CommandGroup*>(command.get())) {
            for (const auto& subcommand : group->subcommands()) {
                EXPECT_TRUE(listed.contains(std::string(subcommand->name()))) << subcommand->name();
            }
        }
    }
}

TEST(CliCommandUsage, theProgramsUsageListsEachCommandWithItsSummaryInOrder) {
    const std::string usage = UsageText();
    EXPECT_EQ(Cli({"--help"}).out, usage);
    EXPECT_EQ(Cli({"-h"}).out, usage);
    std::size_t previous = 0;
    for (const auto& command : Commands()) {
        const std::string line = "  " + std::string(command->name()) + " ";
        const std::size_t at = usage.find("\n" + line);
        ASSERT_NE(at, std::string::npos) << command->name();
        EXPECT_GT(at, previous) << command->name();
        previous = at;
        const std::size_t end = usage.find('\n', at + 1);
        EXPECT_TRUE(usage.substr(at + 1, end - at - 1).ends_with(std::string(command->summary()))) << command->name();
        // A group lists its subcommands, each with its summary.
        if (const auto* group = dynamic_cast<const CommandGroup*>(command.get())) {
            for (const auto& subcommand : group->subcommands()) {
                EXPECT_NE(group->usage().find(std::string(subcommand->summary())), std::string::npos)
                    << subcommand->name();
            }
        }
    }
    // An unknown command is the program's usage error.
    const CliRun unknown = Cli({"frobnicate", "--help"});
    EXPECT_EQ(unknown.code, kExitUsage);
    EXPECT_TRUE(unknown.err.ends_with(usage));
}

// Each usage states the exit codes, and the codes are those it states.
TEST(CliCommandUsage, exitCodesAreTheDocumentedOnes) {
    for (const std::string& usage : {UsageText(), Named("rank")->usage(), Named("shortlist export")->usage()}) {
        for (const char* code : {"0 done", "1 an input or data fault", "2 a usage error", "3 an internal fault"}) {
            EXPECT_NE(usage.find(code), std::string::npos) << code << " in " << usage.substr(0, 40);
        }
    }
    const struct {
        std::vector<std::string> args;
        int code;
    } calls[] = {
        {{"number", "17"}, kExitOk},
        {{"lookup", "王😀"}, kExitInput},                        // a character GBK cannot hold
        {{"chart", "2019-02-30T05"}, kExitInput},               // a date the calendar does not have
        {{"chart", "2019-02-30"}, kExitUsage},                  // a date without its hour
        {{"grids", "王", "明", "--colour", "red"}, kExitUsage}, // an option the command does not take
        {{"evaluate", "王", "明", "--birth"}, kExitUsage},      // an option without its value
        {{"generate", "--surname", "林", "--surname", "王", "--birth", "2019-05-05T05"}, kExitUsage}, // given twice
    };
    for (const auto& call : calls) {
        EXPECT_EQ(Cli(call.args).code, call.code) << call.args[0] << " " << call.args[1];
    }
}

// One parser for each kind of value: the same mistake gets the same answer from every command that takes it.
TEST(CliCommandUsage, everyCommandReadsBirthSexPositionAndNumbersAlike) {
    const std::vector<std::string> generate{"generate", "--surname", "林", "--no-preferences"};
    const std::vector<std::string> rank{"rank", "--surname", "林", "--no-preferences"};
    const std::vector<std::string> add{"shortlist", "add", "林安然", "--surname", "林"};
    const std::vector<std::string> moment{"--birth", "2019-05-05T05"};
    const struct {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        // birth: the wrong form is a usage error, an impossible date an input error
        {With(generate, {"--birth", "2019-05-05"}), kExitUsage, "a birth moment is written YYYY-MM-DDTHH"},
        {With(rank, {"--birth", "2019-05-05"}), kExitUsage, "a birth moment is written YYYY-MM-DDTHH"},
        {With(add, {"--birth", "2019-05-05"}), kExitUsage, "a birth moment is written YYYY-MM-DDTHH"},
        {{"evaluate", "王", "明", "--birth", "2019-05-05"}, kExitUsage, "a birth moment is written YYYY-MM-DDTHH"},
        {{"chart", "2019-05-05"}, kExitUsage, "a birth moment is written YYYY-MM-DDTHH"},
        {{"grids", "王", "明", "--birth", "2019-05-05T05"}, kExitUsage, "a birth date is written YYYY-MM-DD"},
        {{"grids", "王", "明", "--birth", "2019-02-29"}, kExitInput, "请填写正确的出生日期"},
        {{"evaluate", "王", "明", "--birth", "2019-02-29T05"}, kExitInput, "请填写正确的出生日期"},
        {With(With(add, moment), {"--birth", "2019-05-05T06"}), kExitUsage, "--birth is given twice"},
        // sex
        {With(With(generate, moment), {"--sex", "boy"}), kExitUsage, "--sex takes 男 or 女"},
        {With(With(rank, moment), {"--sex", "boy"}), kExitUsage, "--sex takes 男 or 女"},
        {With(With(add, moment), {"--sex", "boy"}), kExitUsage, "--sex takes 男 or 女"},
        {{"sound", "刘", "放铭", "--sex", "boy"}, kExitUsage, "--sex takes 男 or 女"},
        {{"library", "encrypt", "--sex", "boy", "in.txt", "out.fne"}, kExitUsage, "--sex takes 男 or 女"},
        // position: 1, 2 or 3, with a generation character
        {With(With(generate, moment), {"--fixed", "德", "--position", "4"}), kExitUsage, "--position is 1, 2 or 3"},
        {With(With(rank, moment), {"--fixed", "德", "--position", "x"}), kExitUsage, "--position is 1, 2 or 3"},
        {With(With(add, moment), {"--fixed", "德", "--position", "0"}), kExitUsage, "--position is 1, 2 or 3"},
        {With(With(generate, moment), {"--position", "2"}), kExitUsage, "--position goes with --fixed"},
        {With(With(rank, moment), {"--position", "2"}), kExitUsage, "--position goes with --fixed"},
        // numbers
        {With(With(generate, moment), {"--length", "4"}), kExitUsage, "--length is 1, 2 or 3"},
        {With(With(rank, moment), {"--length", "two"}), kExitUsage, "--length is 1, 2 or 3"},
        {With(With(rank, moment), {"--top", "0"}), kExitUsage, "--top is a whole number from 1 to 100000"},
        {{"source", "子衿", "--limit", "1e3"}, kExitUsage, "--limit is a whole number from 1 to 100000"},
        {{"evaluate", "王", "明", "--birth", "2019-05-05T05", "--last-run-length", "3"},
         kExitUsage,
         "--last-run-length is 0, 1 or 2"},
        // books
        {With(With(generate, moment), {"--from-classics", "--books", "、"}), kExitInput, "请至少选择一部典籍"},
        {With(With(generate, moment), {"--books", "诗经"}), kExitUsage, "--books goes with --from-classics"},
    };
    for (const auto& c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.code, c.code) << c.args[0] << ": " << run.err;
        EXPECT_EQ(run.out, "") << c.args[0];
        EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args[0] << ": " << run.err;
    }
}

// A call with a usage error and an input error is told about its words first.
TEST(CliCommandUsage, aUsageErrorIsReportedBeforeAnInputError) {
    const CliRun run = Cli({"evaluate", "王", "小😀", "--birth", "2019-03-10"});
    EXPECT_EQ(run.code, kExitUsage);
    EXPECT_TRUE(run.err.starts_with("velmora-cli: a birth moment is written YYYY-MM-DDTHH")) << run.err;
}

} // namespace
} // namespace velmora::cli
