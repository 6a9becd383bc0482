/*
 * Exercises the source command end to end through the Cli helper, which runs the program on an
 * argument list and hands back its exit code, standard output and error text. The tests check the
 * JSON and the plain-line forms of the results, the effect of --limit, the message for a name
 * found nowhere, and the exit codes for inputs the command refuses.
 */
#include "app/cli/Cli.h"
#include "tests/unit/cli/CliRunner.h"

#include <gtest/gtest.h>

namespace velmora::cli {
namespace {

using test::Cli;
using test::CliRun;

// Counts occurrences of part in text. Because the search resumes one byte after each match,
// overlapping matches count: Count("aaa", "aa") is 2.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
        ++count;
    return count;
}

TEST(CliSource, printsTheSourcesBestFirstAsJson) {
    const CliRun run = Cli({"source", "子衿", "--json"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    // The first object is the best source. Marks are zero-based character indexes of the name in
    // the text: 青青 fill 0 and 1, so 子衿 sit at 2 and 3.
    EXPECT_TRUE(run.out.starts_with("[{\"book\":\"诗经\",\"section\":\"国风·郑风\",\"title\":\"子衿\",\"author\":\"\","
                                    "\"text\":\"青青子衿，悠悠我心。\",\"marks\":[2,3]}"))
        << run.out;
    EXPECT_TRUE(run.out.ends_with("]\n"));

    // Marks count characters: 依依 follows four characters and a comma (fourteen bytes of UTF-8 or GBK).
    const CliRun yiyi = Cli({"source", "依依", "--json", "--limit", "1"});
    ASSERT_EQ(yiyi.code, kExitOk) << yiyi.err;
    // 昔我往矣 take indexes 0 to 3, the comma 4 and 杨柳 5 and 6, so 依依 lands on 7 and 8.
    EXPECT_EQ(yiyi.out, "[{\"book\":\"诗经\",\"section\":\"小雅·鹿鸣之什\",\"title\":\"采薇\",\"author\":\"\","
                        "\"text\":\"昔我往矣，杨柳依依。\",\"marks\":[7,8]}]\n");
}

TEST(CliSource, printsTheBlocksLinesAndKeepsToTheLimit) {
    const CliRun run = Cli({"source", "灵均", "--limit", "1"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    // A plain line is 《book·section》author：text, with the searched name set in 【】.
    EXPECT_EQ(run.out, "《楚辞·离骚》屈原：皇览揆余初度兮，肇锡余以嘉名：名余曰正则兮，字余曰【灵均】。\n");

    const CliRun three = Cli({"source", "兰", "--json", "--limit", "2"});
    // Each JSON result has one "book" key, so counting that key counts the results that --limit 2
    // let through.
    EXPECT_EQ(Count(three.out, "\"book\""), 2U);
    // Each plain result is one line, so counting newlines counts the results.
    EXPECT_EQ(Count(Cli({"source", "之"}).out, "\n"), 10U) << "ten lines unless --limit says otherwise";
}

TEST(CliSource, saysSoWhenNothingIsFound) {
    const CliRun text = Cli({"source", "龘龘"});
    // Finding nothing is still a successful run, with exit code kExitOk.
    EXPECT_EQ(text.code, kExitOk);
    EXPECT_EQ(text.out, "所收典籍中未找到这个名字的出处。\n");
    EXPECT_EQ(Cli({"source", "龘龘", "--json"}).out, "[]\n");
}

TEST(CliSource, refusesWhatItCannotSearch) {
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"source", "子😀"}, kExitInput},
        {{"source"}, kExitUsage},
        {{"source", ""}, kExitUsage},
        {{"source", "子衿", "青青"}, kExitUsage},
        {{"source", "子衿", "--limit", "0"}, kExitUsage},
        {{"source", "子衿", "--limit", "ten"}, kExitUsage},
        {{"source", "子衿", "--jsn"}, kExitUsage},
    };
    // Every refused input must leave standard output empty and explain itself on standard error. A
    // name with a character outside the searchable text gives kExitInput, while bad arguments give
    // kExitUsage.
    for (const auto& c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.err, "");
    }
}

} // namespace
} // namespace velmora::cli
