// --batch: names on standard input, one JSON object per line out, in order, whatever the lines hold.
#include "app/cli/Batch.h"

#include "tests/unit/cli/CliRunner.h"

#include <gtest/gtest.h>
#include <sstream>

namespace velmora::cli {
namespace {

using test::Cli;
using test::CliRun;
using test::CliWithInput;

// getline splits on \n, so a final newline adds no empty element while an empty line in the middle
// does; the count equals the printed lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// What one call for a name prints, without its line end: the result a batch line must carry.
std::string SingleResult(std::vector<std::string> args) {
    const CliRun run = Cli(args);
    EXPECT_EQ(run.code, kExitOk) << run.err;
    // Only trailing newlines are dropped: find_last_not_of gives the last other byte's index and
    // +1 makes it a length. For "{…}\n" all but the last byte stay; output of newlines alone gives
    // npos + 1, which wraps to 0 and an empty string.
    return run.out.substr(0, run.out.find_last_not_of('\n') + 1);
}

// The exact line a successful entry prints; input is spliced in raw, so callers pass the echo
// already escaped, a tab as \\t.
std::string Good(int line, const std::string& input, const std::string& result) {
    return "{\"line\":" + std::to_string(line) + ",\"input\":\"" + input + "\",\"result\":" + result + "}";
}

// The same shape, with an error string in place of the result object.
std::string Bad(int line, const std::string& input, const std::string& error) {
    return "{\"line\":" + std::to_string(line) + ",\"input\":\"" + input + "\",\"error\":\"" + error + "\"}";
}

// Expected for any line that does not split into exactly two fields, an empty line included.
constexpr const char* kTwoFields = "每行写一个姓和一个名字，中间用空格或制表符分开";

TEST(CliBatch, gridsGivesEachGoodLineItsResultAndEachBadLineItsMessageInOrder) {
    const std::string input = "王 小明\n"
                              "欧阳\t华\n"      // a tab, and a compound surname
                              "王\n"            // no given name
                              "张 三 四\n"      // one field too many
                              "王 小😀\n"        // a character GBK lacks
                              "  林   一  \r\n" // blanks around, a CR LF line end
                              "\n"              // empty
                              "李　娜\n";       // an ideographic space
    // One bad line ends the whole run with kExitInput, yet every line still gets its object and
    // nothing goes to standard error.
    const CliRun run = CliWithInput({"grids", "--batch", "--birth", "2019-03-10"}, input);
    EXPECT_EQ(run.code, kExitInput);
    EXPECT_EQ(run.err, "");
    const auto result = [](const char* surname, const char* given) {
        return SingleResult({"grids", surname, given, "--birth", "2019-03-10"});
    };
    const std::vector<std::string> expected{
        Good(1, "王 小明", result("王", "小明")),
        Good(2, "欧阳\\t华", result("欧阳", "华")),
        Bad(3, "王", kTwoFields),
        Bad(4, "张 三 四", kTwoFields),
        "",
        Good(6, "  林   一  ", result("林", "一")),
        Bad(7, "", kTwoFields),
        Good(8, "李　娜", result("李", "娜")),
    };
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), expected.size()) << run.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Index 4 is the fifth input line, the emoji one.
        if (i == 4) {
            EXPECT_TRUE(lines[i].starts_with("{\"line\":5,\"input\":\"王 小😀\",\"error\":\"")) << lines[i];
            EXPECT_NE(lines[i].find("😀"), std::string::npos);
            continue;
        }
        EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    }
}

TEST(CliBatch, evaluateCarriesTheJsonReportOfEachName) {
    // The birth moment carries an hour, T05; evaluate in batch mode refuses one without it, as a
    // later test shows.
    const CliRun run = CliWithInput({"evaluate", "--batch", "--birth", "2019-03-10T05"}, "王 小明\n林 一\n");
    ASSERT_EQ(run.code, kExitOk) << run.err;
    const auto report = [](const char* surname, const char* given) {
        return SingleResult({"evaluate", surname, given, "--birth", "2019-03-10T05", "--json"});
    };
    // Each line's result must equal evaluate --json for that name, so batch mode always carries
    // the JSON report.
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{Good(1, "王 小明", report("王", "小明")),
                                                        Good(2, "林 一", report("林", "一"))}));
    // --json given as well changes nothing.
    EXPECT_EQ(CliWithInput({"evaluate", "--json", "--batch", "--birth", "2019-03-10T05"}, "王 小明\n林 一\n").out,
              run.out);
}

TEST(CliBatch, soundAndSourceTakeTheirNamesFromStandardInput) {
    const CliRun sound = CliWithInput({"sound", "--batch", "--sex", "男"}, "刘 放铭\n王 子涵\n");
    ASSERT_EQ(sound.code, kExitOk) << sound.err;
    const auto check = [](const char* surname, const char* given) {
        return SingleResult({"sound", surname, given, "--sex", "男", "--json"});
    };
    EXPECT_EQ(Lines(sound.out), (std::vector<std::string>{Good(1, "刘 放铭", check("刘", "放铭")),
                                                          Good(2, "王 子涵", check("王", "子涵"))}));

    // source reads a given name a line; a line with a surname as well is refused
    const CliRun source = CliWithInput({"source", "--batch", "--limit", "2"}, "子衿\n王 子衿\n");
    EXPECT_EQ(source.code, kExitInput);
    const std::vector<std::string> lines = Lines(source.out);
    ASSERT_EQ(lines.size(), 2u) << source.out;
    EXPECT_EQ(lines[0], Good(1, "子衿", SingleResult({"source", "子衿", "--limit", "2", "--json"})));
    // Only the prefix is fixed; the error's wording is left open.
    EXPECT_TRUE(lines[1].starts_with("{\"line\":2,\"input\":\"王 子衿\",\"error\":")) << lines[1];
}

TEST(CliBatch, emptyInputPrintsNothingAndSucceeds) {
    // With no lines there is nothing to print and the run succeeds, even without --birth.
    const CliRun run = CliWithInput({"grids", "--batch"}, "");
    EXPECT_EQ(run.code, kExitOk);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST(CliBatch, aLineOfTenThousandCharactersFailsAloneAndIsEchoedCut) {
    std::string longName;
    // 10000 copies of a three-byte UTF-8 character make 30000 bytes, far past kMaxBatchLineBytes.
    for (int i = 0; i < 10000; ++i) {
        longName += "明";
    }
    const CliRun run = CliWithInput({"grids", "--batch"}, "王 " + longName + "\n林 一\n");
    EXPECT_EQ(run.code, kExitInput);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_NE(lines[0].find("\"error\":\"这一行超过 1024 个字节"), std::string::npos) << lines[0].substr(0, 200);
    // The echoed input is cut near the byte limit, so the whole line stays under the limit plus
    // 200 bytes for the JSON framing and message.
    EXPECT_LT(lines[0].size(), kMaxBatchLineBytes + 200);
    // The line after the oversized one is read and answered normally.
    EXPECT_EQ(lines[1], Good(2, "林 一", SingleResult({"grids", "林", "一"})));
}

TEST(CliBatch, invalidUtf8OnOneLineIsReportedAndEchoedAsReplacementCharacters) {
    // \xFF can never start a UTF-8 sequence; \xE6\x98 is the first two bytes of a three-byte
    // sequence, cut off by the newline.
    const CliRun run = CliWithInput({"grids", "--batch"}, "王 \xFF明\n林 \xE6\x98\n林 一\n");
    EXPECT_EQ(run.code, kExitInput);
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    // The bad byte is echoed as U+FFFD, EF BF BD in UTF-8, in its place between the blank and 明.
    EXPECT_TRUE(
        lines[0].starts_with("{\"line\":1,\"input\":\"王 \xEF\xBF\xBD明\",\"error\":\"输入的文字不是有效的 UTF-8"))
        << lines[0];
    // A character cut short at the line's end: one replacement character per byte.
    EXPECT_TRUE(lines[1].starts_with("{\"line\":2,\"input\":\"林 \xEF\xBF\xBD\xEF\xBF\xBD\",\"error\":")) << lines[1];
    EXPECT_EQ(lines[2], Good(3, "林 一", SingleResult({"grids", "林", "一"})));
}

TEST(CliBatch, printsOneObjectPerLineInInputOrder) {
    const char* givenNames[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "百", "千"};
    std::string input;
    // Five rounds of twelve names make 60 terminated lines, enough to show any reordering; the
    // 61st line follows without a line end.
    for (int round = 0; round < 5; ++round) {
        for (const char* given : givenNames) {
            input += std::string("王 ") + given + "\n";
        }
    }
    const CliRun run = CliWithInput({"grids", "--batch"}, input + "王 末"); // the last line without a line end
    ASSERT_EQ(run.code, kExitOk) << run.err;
    const std::vector<std::string> lines = Lines(run.out);
    // 61 lines: the final, unterminated line is still read and answered.
    ASSERT_EQ(lines.size(), 61u);
    for (int i = 0; i < 60; ++i) {
        const char* given = givenNames[i % 12];
        EXPECT_EQ(lines[static_cast<std::size_t>(i)],
                  Good(i + 1, std::string("王 ") + given, SingleResult({"grids", "王", given})));
    }
    EXPECT_EQ(lines[60], Good(61, "王 末", SingleResult({"grids", "王", "末"})));
}

TEST(CliBatch, aMistakeInTheOptionsIsOneUsageErrorBeforeAnyLine) {
    // The options are checked before any input line is read: each case exits with kExitUsage,
    // prints nothing on standard output and reports only on standard error.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"evaluate", "--batch"},                                // no --birth
             {"evaluate", "--batch", "--birth", "2019-03-10"},       // no hour
             {"grids", "--batch", "--colour", "red"},                // no such option
             {"grids", "--batch", "王", "--birth", "2019-03-10"}}) { // a name among the options
        const CliRun run = CliWithInput(args, "王 小明\n");
        EXPECT_EQ(run.code, kExitUsage) << args[1] << " " << args.back();
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
}

TEST(CliBatch, aNameThatLooksLikeAnOptionIsRefused) {
    // The line splits into two fields, yet the leading '-' is refused as input rather than being
    // taken as an option.
    const CliRun run = CliWithInput({"grids", "--batch"}, "--birth 2019-03-10\n");
    EXPECT_EQ(run.code, kExitInput);
    EXPECT_EQ(run.out, Bad(1, "--birth 2019-03-10", "姓和名字不能以“-”开头") + "\n");
}

} // namespace
} // namespace velmora::cli
