/*
 * Drives velmora-cli commands in-process through test::Cli, which supplies the shared tables and
 * captures the exit code, standard output and standard error, then checks the code before the
 * printed text. Lookup, number, the analysis commands, generate and sound are covered for both
 * their text and JSON forms. Input problems such as impossible dates or characters GBK cannot hold
 * give kExitInput with nothing on standard output, while malformed calls give kExitUsage. Text
 * output uses LF line ends, while JSON output keeps the report lines' CR LF escaped.
 */
#include "app/cli/Cli.h"

#include "analysis/SoundCheck.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/cli/CliRunner.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace velmora::cli {
namespace {

using test::Cli;
using test::CliRun;

TEST(CliLookup, printsOneJsonLinePerCharacter) {
    // One JSON object per character, in input order, each on its own line.
    const CliRun run = Cli({"lookup", "王伟华冲"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    // The three stroke counts are kept apart: 伟 has 11 against 6 ordinary, and 冲 has stroke 24,
    // display 15 and ordinary 6. sex_lean does not follow the larger share alone: 华 is neutral
    // although its male share is higher.
    EXPECT_EQ(run.out,
              "{\"char\":\"王\",\"stroke\":4,\"display_strokes\":4,\"ordinary_strokes\":4,\"element\":\"土\","
              "\"pinyin\":\"wáng\","
              "\"traditional\":\"王\",\"meaning\":\"君王，称王\",\"english\":\"king, ruler; royal; surname\","
              "\"level\":1,\"sentiment\":\"neutral\",\"name_reading\":\"wáng\",\"male_share\":0.000049,"
              "\"female_share\":0.000143,\"sex_lean\":\"female\"}\n"
              "{\"char\":\"伟\",\"stroke\":11,\"display_strokes\":11,\"ordinary_strokes\":6,\"element\":"
              "\"土\",\"pinyin\":\"wěi\","
              "\"traditional\":\"偉\",\"meaning\":\"高大，卓越不凡\",\"english\":\"great, robust; extraordinary\","
              "\"level\":1,\"sentiment\":\"positive\",\"name_reading\":\"wěi\",\"male_share\":0.013725,"
              "\"female_share\":0.002366,\"sex_lean\":\"male\"}\n"
              "{\"char\":\"华\",\"stroke\":14,\"display_strokes\":14,\"ordinary_strokes\":6,\"element\":"
              "\"水\",\"pinyin\":\"huá\","
              "\"traditional\":\"華\",\"meaning\":\"光彩，繁盛\",\"english\":\"flowery; illustrious; Chinese\","
              "\"level\":1,\"sentiment\":\"positive\",\"name_reading\":\"huá\",\"male_share\":0.006301,"
              "\"female_share\":0.003908,\"sex_lean\":\"neutral\"}\n"
              "{\"char\":\"冲\",\"stroke\":24,\"display_strokes\":15,\"ordinary_strokes\":6,\"element\":"
              "\"金\",\"pinyin\":\"chōng\","
              "\"traditional\":\"衝\",\"meaning\":\"冲向，冲天\",\"english\":\"dash forward; soar\","
              "\"level\":1,\"sentiment\":\"neutral\",\"name_reading\":\"chōng\",\"male_share\":0.000611,"
              "\"female_share\":0.000108,\"sex_lean\":\"male\"}\n");
}

TEST(CliLookup, givesTheNameReadingLevelAndEmptyFactsOutsideTheFactsTable) {
    // 长 has a dictionary pinyin that differs from its name reading; 龘 lies outside the facts
    // table, and the Latin letter has neither.
    const CliRun run = Cli({"lookup", "长龘a"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    std::istringstream lines(run.out);
    std::string chang, da, letter;
    // Each getline takes the next object line, in input order.
    std::getline(lines, chang);
    std::getline(lines, da);
    std::getline(lines, letter);
    EXPECT_NE(chang.find("\"pinyin\":\"zhǎng\""), std::string::npos) << chang;
    EXPECT_NE(chang.find("\"name_reading\":\"cháng\""), std::string::npos) << chang;
    // Outside the facts table, meaning and english are empty, level and both shares are 0 and
    // sex_lean is neutral, yet name_reading is still filled.
    EXPECT_NE(da.find("\"meaning\":\"\",\"english\":\"\",\"level\":0,\"sentiment\":\"neutral\",\"name_reading\":\"dá\","
                      "\"male_share\":0,\"female_share\":0,\"sex_lean\":\"neutral\""),
              std::string::npos)
        << da;
    EXPECT_NE(letter.find("\"level\":0"), std::string::npos) << letter;
    EXPECT_NE(letter.find("\"name_reading\":\"\""), std::string::npos) << letter;
}

TEST(CliLookup, refusesACharacterGbkCannotHold) {
    // The error echoes the character that cannot be held, and nothing is printed for 王 before it.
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

    // A number outside the table, 0 or -3, yields all six fields empty rather than an error.
    const CliRun zero = Cli({"number", "0"});
    EXPECT_EQ(zero.out,
              "{\"title\":\"\",\"verdict\":\"\",\"fortune\":\"\",\"family\":\"\",\"health\":\"\",\"meaning\":\"\"}\n");
    EXPECT_EQ(Cli({"number", "-3"}).out, zero.out);
    // Twenty digits are too large to parse, so this is refused as a usage error instead of being
    // looked up.
    EXPECT_EQ(Cli({"number", "99999999999999999999"}).code, kExitUsage);
}

TEST(CliUsage, wrongCallsAreUsageErrors) {
    EXPECT_EQ(Cli({}).code, kExitUsage);
    EXPECT_EQ(Cli({"frobnicate"}).code, kExitUsage);
    EXPECT_EQ(Cli({"number", "abc"}).code, kExitUsage);
    EXPECT_EQ(Cli({"number"}).code, kExitUsage);
    EXPECT_EQ(Cli({"lookup"}).code, kExitUsage);
    // --help alone succeeds, unlike the empty call above.
    EXPECT_EQ(Cli({"--help"}).code, kExitOk);
}

} // namespace
} // namespace velmora::cli

namespace velmora::cli {
namespace {

TEST(CliAnalysis, evaluatePrintsTheWholeReport) {
    const CliRun run = Cli({"evaluate", "王", "小明", "--birth", "2019-03-10T05"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    // The plain-text report opens with the score line, then the section heading; the 五格 numbers
    // are fixed for 王小明.
    EXPECT_TRUE(run.out.starts_with("名字总分（仅供参考）：100\n----------------------基本信息")) << run.out;
    EXPECT_NE(run.out.find("五格：天格(5) 人格(7) 地格(11) 外格(9) 总格(15)\n"), std::string::npos);
    // The star sign block for 3/10 appears inside the report with LF line ends.
    EXPECT_NE(run.out.find("3月10日\n双鱼座\n"), std::string::npos);
    EXPECT_EQ(run.out.find('\r'), std::string::npos) << "line ends are printed as LF";

    const CliRun json = Cli({"evaluate", "王", "小明", "--birth", "2019-03-10T05", "--json"});
    ASSERT_EQ(json.code, kExitOk);
    // --json gives the report as an array of {text, colour} pieces whose text keeps its CR LF,
    // escaped.
    EXPECT_TRUE(json.out.starts_with("[{\"text\":\"名字总分（仅供参考）：100\\r\\n\",\"colour\":\"#ff0000\"},"))
        << json.out.substr(0, 200);

    // --score replaces the printed total with the text given, unit included.
    const CliRun listed = Cli({"evaluate", "王", "小明", "--birth", "2019-03-10T05", "--last-run-length", "2",
                               "--fixed-char-used", "--score", "95分"});
    EXPECT_TRUE(listed.out.starts_with("名字总分（仅供参考）：95分\n")) << listed.out.substr(0, 80);
}

TEST(CliAnalysis, invalidBirthMomentsAreRefused) {
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"chart", "2019-02-30T05"}, kExitInput},
        {{"chart", "2101-01-01T00"}, kExitInput},
        {{"chart", "1899-12-31T23"}, kExitInput},
        {{"chart", "2019-03-10T24"}, kExitInput},
        {{"chart", "2019-3-10T05"}, kExitUsage},
        {{"chart", "tomorrow"}, kExitUsage},
        {{"evaluate", "王", "明", "--birth", "2019-13-01T05"}, kExitInput},
        {{"grids", "王", "明", "--birth", "2019-02-29"}, kExitInput},
    };
    // Impossible or out-of-range moments (Feb 30, 2101, 1899, hour 24, month 13, Feb 29 in 2019)
    // are input errors with one fixed message; a string that is not in the date format is a usage
    // error.
    for (const auto& c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.code, c.code) << c.args[1];
        EXPECT_EQ(run.out, "");
        // Usage error text is not compared.
        if (c.code == kExitInput) {
            EXPECT_EQ(run.err, "请填写正确的出生日期（1900年至2100年）\n");
        }
    }
}

TEST(CliAnalysis, gridsChartAndStarPrintTheirResults) {
    const CliRun grids = Cli({"grids", "王", "小明", "--birth", "2019-03-10"});
    ASSERT_EQ(grids.code, kExitOk) << grids.err;
    // grids prints JSON; name_score needs --birth and is null without it.
    EXPECT_NE(grids.out.find("\"outer\":{\"number\":9,\"verdict\":\"凶\",\"score\":50}"), std::string::npos);
    EXPECT_NE(grids.out.find("\"name_score\":106"), std::string::npos) << grids.out;
    EXPECT_NE(Cli({"grids", "王", "小明"}).out.find("\"name_score\":null"), std::string::npos);

    const CliRun chart = Cli({"chart", "2019-02-04T12"});
    ASSERT_EQ(chart.code, kExitOk);
    EXPECT_TRUE(chart.out.starts_with("属相：猪\n四柱：己亥年 丙寅月")) << chart.out;
    // nine chart lines, then the favourable elements
    std::size_t ninthLineEnd = 0;
    // Steps past nine \n to the start of the tenth line; should a \n be missing, find returns npos
    // and the +1 wraps to 0.
    for (int line = 0; line < 9; ++line) {
        ninthLineEnd = chart.out.find('\n', ninthLineEnd) + 1;
    }
    EXPECT_TRUE(chart.out.substr(ninthLineEnd).starts_with("----------------------五行喜用")) << chart.out;

    const CliRun star = Cli({"star", "1", "20"});
    // 1/20 is the last day of 魔蝎座's range.
    EXPECT_TRUE(star.out.starts_with("1月20日\n魔蝎座\n")) << star.out;
    EXPECT_EQ(Cli({"star", "x", "1"}).code, kExitUsage);
}

} // namespace
} // namespace velmora::cli

namespace velmora::cli {
namespace {

TEST(CliGenerate, listsARunsNamesWithTheirScores) {
    const std::vector<std::string> args{"generate",      "--surname", "林", "--birth",
                                        "2019-05-05T05", "--seed",    "7",  "--json"};
    const CliRun run = Cli(args);
    ASSERT_EQ(run.code, kExitOk) << run.err;
    EXPECT_TRUE(run.out.starts_with("{\"results\":[\"林")) << run.out.substr(0, 100);
    // A completed run reports 5000 names formed.
    EXPECT_NE(run.out.find("\"formed\":5000,\"end\":\"completed\"}"), std::string::npos);
    EXPECT_EQ(Cli(args).out, run.out) << "the same seed draws the same names";

    // Text output begins with a name that starts with the surname and contains the 候选名字 heading.
    const CliRun text =
        Cli({"generate", "--surname", "林", "--birth", "2019-05-05T05", "--length", "1", "--sex", "女"});
    ASSERT_EQ(text.code, kExitOk) << text.err;
    EXPECT_TRUE(text.out.starts_with("林")) << text.out.substr(0, 100);
    EXPECT_NE(text.out.find("候选名字（"), std::string::npos);
}

TEST(CliGenerate, refusesWhatARunCannotStartWith) {
    const struct {
        std::vector<std::string> args;
        int code;
        const char* message;
    } cases[] = {
        {{"generate", "--surname", "", "--birth", "2019-05-05T05"}, kExitInput, "请填写姓氏\n"},
        {{"generate", "--surname", "林", "--birth", "2019-02-30T05"},
         kExitInput,
         "请填写正确的出生日期（1900年至2100年）\n"},
        {{"generate", "--surname", "林", "--birth", "2019-05-05T05", "--fixed", ""}, kExitInput, "请填写固定字\n"},
        {{"generate", "--surname", "😀", "--birth", "2019-05-05T05"}, kExitInput, nullptr},
        {{"generate", "--birth", "2019-05-05T05"}, kExitUsage, nullptr},
        {{"generate", "--surname", "林", "--birth", "2019-05-05T05", "--length", "4"}, kExitUsage, nullptr},
    };
    // Every refused run prints nothing on standard output; messages are compared exactly, trailing
    // newline included, only where a case gives one.
    for (const auto& c : cases) {
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.code, c.code) << run.err;
        if (c.message) {
            EXPECT_EQ(run.err, c.message);
        }
        EXPECT_EQ(run.out, "");
    }
}

} // namespace
} // namespace velmora::cli

namespace velmora::cli {
namespace {

using test::Cli;
using test::CliRun;

TEST(CliSound, printsReadingsTonesVerdictAndReasonsAsJson) {
    // Each reason carries kind, severity, syllables, word and meaning; here a homophone of 流放
    // comes first, with the verdict 不宜.
    const CliRun run = Cli({"sound", "刘", "放铭", "--json"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    EXPECT_TRUE(run.out.starts_with("{\"name\":\"刘放铭\",\"readings\":[[\"liú\"],[\"fàng\"],[\"míng\"]],"
                                    "\"pinyin\":[\"liú\",\"fàng\",\"míng\"],\"tones\":[2,4,2],\"verdict\":\"不宜\","
                                    "\"reasons\":[{\"kind\":\"homophone\",\"severity\":\"不宜\","
                                    "\"syllables\":\"liú fàng\",\"word\":\"流放\",\"meaning\":\""))
        << run.out;
    EXPECT_TRUE(run.out.ends_with("}]}\n")) << run.out;

    // A name with no reasons is judged 好 with an empty reasons array.
    const CliRun clean = Cli({"sound", "陈", "思远", "--json"});
    EXPECT_EQ(clean.out, "{\"name\":\"陈思远\",\"readings\":[[\"chén\"],[\"sī\"],[\"yuǎn\"]],\"pinyin\":[\"chén\","
                         "\"sī\",\"yuǎn\"],\"tones\":[2,1,3],\"verdict\":\"好\",\"reasons\":[]}\n");

    // notes are "note"; a polyphone lists every common reading
    const CliRun notes = Cli({"sound", "王", "乐乐", "--json"});
    // 乐 lists both its readings.
    EXPECT_NE(notes.out.find("[\"lè\",\"yuè\"]"), std::string::npos) << notes.out;
    EXPECT_NE(notes.out.find("{\"kind\":\"doubled\",\"severity\":\"note\""), std::string::npos) << notes.out;
    EXPECT_NE(notes.out.find("{\"kind\":\"polyphone\",\"severity\":\"note\""), std::string::npos) << notes.out;
}

TEST(CliSound, printsTheReportBlockAsText) {
    const CliRun run = Cli({"sound", "李", "喜影"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    // The text form holds the report block, with the name's pinyin line and a 注意 marker.
    EXPECT_NE(run.out.find("音韵"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("lǐ xǐ yǐng"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("注意"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

TEST(CliSound, refusesWhatIsNoName) {
    // A missing given name or an unknown flag is a usage error; Latin letters, a four-character
    // given name, a four-character surname or an emoji are input errors.
    EXPECT_EQ(Cli({"sound", "刘"}).code, kExitUsage);
    EXPECT_EQ(Cli({"sound", "刘", "放", "--loud"}).code, kExitUsage);
    EXPECT_EQ(Cli({"sound", "刘", "abc"}).code, kExitInput);
    EXPECT_EQ(Cli({"sound", "刘", "一二三四"}).code, kExitInput);
    EXPECT_EQ(Cli({"sound", "诸葛亮明", "放"}).code, kExitInput);
    const CliRun emoji = Cli({"sound", "刘", "放😀"});
    EXPECT_EQ(emoji.code, kExitInput);
    EXPECT_NE(emoji.err.find("😀"), std::string::npos);
}

} // namespace
} // namespace velmora::cli

namespace velmora::cli {
namespace {

// The names of a JSON list of rows ("刘子涵[92分]" gives 刘子涵), from the key's list in the generate output.
std::vector<std::string> ListedNames(const std::string& json, const std::string& key) {
    // Reads from the key's opening bracket to the first "] after it, taking each quoted row to its
    // closing quote and cutting it at its first '['. For "results":["刘子涵[92分]","王一[88分]"] this
    // yields 刘子涵 and 王一.
    std::vector<std::string> names;
    const std::size_t begin = json.find("\"" + key + "\":[");
    const std::size_t end = json.find("\"]", begin) + 1; // a row holds "]" itself
    for (std::size_t pos = json.find('"', json.find('[', begin)); pos < end; pos = json.find('"', pos + 1)) {
        const std::size_t close = json.find('"', pos + 1);
        const std::string row = json.substr(pos + 1, close - pos - 1);
        names.push_back(row.substr(0, row.find('[')));
        // Moving to the closing quote makes the loop's next find start past it, so it lands on the
        // next row's opening quote and skips the comma between rows.
        pos = close;
    }
    return names;
}

TEST(CliGenerate, fromClassicsListsEachNameWithTheSentenceItWasDrawnFrom) {
    const std::vector<std::string> args{
        "generate", "--surname",       "林",      "--birth",    "2019-05-05T05",   "--seed",
        "7",        "--from-classics", "--books", "诗经，楚辞", "--no-preferences"};
    const CliRun text = Cli(args);
    ASSERT_EQ(text.code, kExitOk) << text.err;
    std::istringstream lines(text.out);
    std::string line;
    int rows = 0;
    // Text rows run until the first empty line; each is a name with its score, a tab, then the
    // source sentence.
    while (std::getline(lines, line) && !line.empty()) {
        ++rows;
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        const std::string source = line.substr(tab + 1);
        EXPECT_TRUE(source.starts_with("《诗经") || source.starts_with("《楚辞")) << source;
        // The given name (after 林, before the score) stands marked, in order, in the sentence.
        const std::string given = line.substr(3, line.find('[') - 3);
        std::string marked;
        // 【 and 】 are three bytes each in UTF-8, hence at + 3; searching again from the 】 finds
        // the next mark, and the marked characters joined in order must equal the given name.
        for (std::size_t at = source.find("【"); at != std::string::npos; at = source.find("【", at)) {
            const std::size_t end = source.find("】", at);
            marked += source.substr(at + 3, end - at - 3);
            at = end;
        }
        EXPECT_EQ(marked, given) << line;
    }
    // More than a thousand rows are drawn from the two books.
    EXPECT_GT(rows, 1000);

    std::vector<std::string> json = args;
    json.push_back("--json");
    const CliRun listed = Cli(json);
    ASSERT_EQ(listed.code, kExitOk) << listed.err;
    EXPECT_NE(listed.out.find("\"sources\":[{\"book\":\""), std::string::npos) << listed.out.substr(0, 200);

    const struct {
        std::vector<std::string> extra;
        int code;
        const char* needle;
    } refused[] = {
        {{"--from-classics", "--books", "红楼梦"}, kExitInput, "红楼梦"},
        {{"--from-classics", "--books", " , "}, kExitInput, "请至少选择一部典籍"},
        {{"--from-classics", "--fixed", "龘"}, kExitInput, "龘"},
        {{"--books", "诗经"}, kExitUsage, "--from-classics"},
    };
    // Each refusal names the offending value or option in its message: an unknown book, a book
    // list empty after trimming, the fixed character 龘, or --books without --from-classics.
    for (const auto& c : refused) {
        std::vector<std::string> call{"generate", "--surname", "林", "--birth", "2019-05-05T05", "--no-preferences"};
        call.insert(call.end(), c.extra.begin(), c.extra.end());
        const CliRun run = Cli(call);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_NE(run.err.find(c.needle), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

TEST(CliGenerate, soundOkLeavesOutTheNamesJudgedUnsuitableAndNothingElse) {
    const std::vector<std::string> plain{"generate",      "--surname", "刘", "--birth",
                                         "2019-05-05T05", "--seed",    "7",  "--json"};
    std::vector<std::string> filtered = plain;
    filtered.push_back("--sound-ok");
    const CliRun all = Cli(plain);
    const CliRun ok = Cli(filtered);
    ASSERT_EQ(ok.code, kExitOk) << ok.err;
    // the run stays bounded: skipped names count toward the 5,000
    EXPECT_NE(ok.out.find("\"formed\":5000,\"end\":\"completed\",\"sound_skipped\":"), std::string::npos)
        << ok.out.substr(ok.out.size() - 100);
    // Without --sound-ok the field is absent altogether.
    EXPECT_EQ(all.out.find("sound_skipped"), std::string::npos);

    const std::vector<std::string> allNames = ListedNames(all.out, "results");
    const std::vector<std::string> okNames = ListedNames(ok.out, "results");
    ASSERT_FALSE(okNames.empty());
    std::vector<std::string> expected;
    int unsuitable = 0;
    // Rebuilds the filter by hand: the first two GBK bytes are the one-character surname 刘 and the
    // rest is the given name, so the filtered list must equal the unfiltered one minus the names
    // SoundAcceptable refuses, in the same order.
    for (const std::string& name : allNames) {
        const GbkText gbk = test::G(name);
        const bool acceptable = analysis::SoundAcceptable(test::Tables(), GbkView{gbk.bytes().substr(0, 2)},
                                                          GbkView{gbk.bytes().substr(2)});
        unsuitable += acceptable ? 0 : 1;
        if (acceptable) {
            expected.push_back(name);
        }
    }
    EXPECT_GT(unsuitable, 0) << "a run for 刘 draws some names judged 不宜";
    EXPECT_EQ(okNames, expected);
}

} // namespace
} // namespace velmora::cli
