// The command line given whatever a user or a script may pass: an answer or a clear message, never a crash.
#include "tests/unit/cli/CliRunner.h"

#include <gtest/gtest.h>

namespace velmora::cli {
namespace {

using test::Cli;

// Every row whose date is out of range or not on the calendar expects this text. The check is a
// substring search in standard error, so this wording and the program's message must match
// character for character.
constexpr const char* kDate = "请填写正确的出生日期（1900年至2100年）";

// Each row is run once through Cli. A row passes when its exit code matches and, where an expected
// text is given, that text appears somewhere in standard error.
TEST(CliHostileInput, everyRowGetsItsAnswerOrAClearMessage) {
    // 1,000 copies of one three-byte UTF-8 character, so 3,000 bytes. It serves as a surname, as
    // looked-up text and as a name to source, each expected to succeed, so length alone is never a
    // fault.
    std::string thousand;
    for (int i = 0; i < 1000; ++i)
        thousand += "林";
    // Neighbouring rows differ in one detail. For example, an empty surname is an input error with
    // 请填写姓氏, while three spaces exit 0; year 1899 and year 2101 fail with kDate, while a signed
    // year is a usage error.
    const struct {
        const char* what;
        std::vector<std::string> args;
        // The expected exit code. A row expecting kExitOk is checked only for that code; its
        // output is never examined.
        int code;
        const char* err; // what the message must contain; nullptr when anything or nothing is fine
    } rows[] = {
        {"empty surname", {"generate", "--surname", "", "--birth", "2019-05-05T05"}, kExitInput, "请填写姓氏"},
        {"blank surname",
         {"generate", "--surname", "   ", "--birth", "2019-05-05T05", "--seed", "1"},
         kExitOk,
         nullptr},
        {"surname of 1,000 characters", {"evaluate", thousand, "小明", "--birth", "2019-03-10T05"}, kExitOk, nullptr},
        {"1,000 characters looked up", {"lookup", thousand}, kExitOk, nullptr},
        {"sources of a 1,000-character name", {"source", thousand, "--json"}, kExitOk, nullptr},
        {"source of a name with ASCII and an odd byte", {"source", "a子\t衿 "}, kExitOk, nullptr},
        {"source of an extension character", {"source", "𠀀"}, kExitInput, "U+20000"},
        {"emoji", {"evaluate", "王", "小😀", "--birth", "2019-03-10T05"}, kExitInput, "😀"},
        {"extension character", {"lookup", "𠀀"}, kExitInput, "U+20000"},
        {"malformed UTF-8", {"lookup", "\xFF\xFE"}, kExitInput, "UTF-8"},
        {"number with a sign", {"number", "+17"}, kExitOk, nullptr},
        {"number with leading zeros", {"number", "0017"}, kExitOk, nullptr},
        {"year with a sign", {"chart", "+2019-03-10T05"}, kExitUsage, nullptr},
        {"year 0", {"chart", "0000-03-10T05"}, kExitInput, kDate},
        {"year 1899", {"chart", "1899-03-10T05"}, kExitInput, kDate},
        {"year 2101", {"chart", "2101-03-10T05"}, kExitInput, kDate},
        {"29 February of a common year", {"evaluate", "王", "明", "--birth", "2019-02-29T05"}, kExitInput, kDate},
        {"hour 24", {"generate", "--surname", "林", "--birth", "2019-05-05T24"}, kExitInput, kDate},
        {"threshold abc",
         {"generate", "--surname", "林", "--birth", "2019-05-05T05", "--threshold", "abc"},
         kExitUsage,
         nullptr},
        {"threshold -5",
         {"generate", "--surname", "林", "--birth", "2019-05-05T05", "--threshold", "-5", "--seed", "2"},
         kExitOk,
         nullptr},
        {"generation character of two characters",
         {"generate", "--surname", "林", "--birth", "2019-05-05T05", "--fixed", "德明"},
         kExitInput,
         "一个汉字"},
        {"star sign of month 13", {"star", "13", "5"}, kExitOk, nullptr},
        {"option without its value", {"evaluate", "王", "明", "--birth"}, kExitUsage, nullptr},
        {"unknown option", {"grids", "王", "明", "--colour", "red"}, kExitUsage, nullptr},
    };
    for (const auto& row : rows) {
        const test::CliRun run = Cli(row.args);
        EXPECT_EQ(run.code, row.code) << row.what << ": " << run.err;
        if (row.err != nullptr) {
            EXPECT_NE(run.err.find(row.err), std::string::npos) << row.what << ": " << run.err;
        }
        // Only a failing run is held to an empty standard output, so no partial result comes with
        // an error message.
        if (row.code != kExitOk) {
            EXPECT_EQ(run.out, "") << row.what;
        }
    }
}

} // namespace
} // namespace velmora::cli
