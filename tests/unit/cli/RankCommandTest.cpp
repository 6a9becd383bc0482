// velmora-cli rank: the best names, their explained scores, the filters and the failures.
#include "analysis/BirthChart.h"
#include "analysis/SourceFinder.h"
#include "knowledge/Elements.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Strokes.h"
#include "tests/support/TestSupport.h"
#include "tests/unit/cli/CliRunner.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>

namespace velmora::cli {
namespace {

using test::Cli;
using test::CliRun;
using test::G;
using test::Tables;
using test::U;

// 王, a boy born 2019-05-05 at 5 (the chart lacks 金 and 火), without the saved lists.
CliRun Rank(std::vector<std::string> extra) {
    // The fixed inputs come first and the test's flags are appended after them; --no-preferences
    // keeps any saved lists out, so a preferences file left by another test cannot change what is
    // ranked.
    std::vector<std::string> args{"rank", "--surname", "王", "--birth", "2019-05-05T05", "--no-preferences"};
    args.insert(args.end(), extra.begin(), extra.end());
    return Cli(args);
}

// Appends --json and parses standard output; the exit code is checked with EXPECT, not ASSERT, so
// a failed run is reported and the test still goes on to parse its output.
nlohmann::json RankJson(std::vector<std::string> extra) {
    extra.push_back("--json");
    const CliRun run = Rank(extra);
    EXPECT_EQ(run.code, kExitOk) << run.err;
    return nlohmann::json::parse(run.out);
}

// The characters of a UTF-8 given name.
std::vector<std::string> Characters(const std::string& given) {
    std::vector<std::string> characters;
    // Splitting the GBK form and converting each piece back with U gives one UTF-8 string per
    // character, so a count of two means two characters and not six bytes.
    for (const GbkText& character : SplitCharacters(G(given))) {
        characters.push_back(U(character));
    }
    return characters;
}

TEST(CliRank, listsTheBestHundredBestFirstWithTheirScoresTakenApart) {
    // Without --top the command lists 100 names, and --order score sorts them by score instead of
    // by the quality order.
    const nlohmann::json names = RankJson({"--order", "score"});
    ASSERT_EQ(names.size(), 100u);
    int previous = 1000;
    for (const auto& name : names) {
        const std::string given = name["given"];
        EXPECT_EQ(name["name"], "王" + given);
        EXPECT_EQ(Characters(given).size(), 2u);
        const int score = name["score"];
        EXPECT_LE(score, previous);
        previous = score;
        const auto& parts = name["parts"];
        EXPECT_EQ(parts["total"], score);
        // The parts add up in two steps: grid, year, month, day and constant make name_score, then
        // the fixed-character bonus, its cap and the element change bring it to the total.
        EXPECT_EQ(parts["grid_base"].get<int>() + parts["year"].get<int>() + parts["month"].get<int>() +
                      parts["day"].get<int>() + parts["constant"].get<int>(),
                  parts["name_score"].get<int>());
        EXPECT_EQ(parts["name_score"].get<int>() + parts["fixed_char_bonus"].get<int>() +
                      parts["fixed_char_cap"].get<int>() + parts["element_change"].get<int>(),
                  score);
        // For this birth the report names 金 as the single missing element.
        EXPECT_EQ(parts["missing"], "金");
        int weighted = 0;
        for (const auto& grid : parts["grids"]) {
            // A grid with null points counts as zero. For example, weights 3 and 7 with points 90
            // and null give 3×90 + 7×0 = 270.
            weighted += grid["weight"].get<int>() * (grid["points"].is_null() ? 0 : grid["points"].get<int>());
        }
        // The test divides with integer division, so a weighted sum of 275 gives a grid_base of
        // 27.
        EXPECT_EQ(parts["grid_base"], weighted / 10);
        EXPECT_TRUE(name["sound"] == "好" || name["sound"] == "注意" || name["sound"] == "不宜") << name["sound"];
        EXPECT_EQ(name["meanings"].size(), 2u);
        EXPECT_EQ(name["strokes"].size(), 2u);
        // A name has a source exactly when FindSources, asked for at most one hit, finds a passage
        // for its given characters.
        EXPECT_EQ(name["source"].is_null(), analysis::FindSources(Tables(), G(given), 1).empty());
    }
    EXPECT_EQ(names[0]["score"], 100);
}

TEST(CliRank, theQualityOrderGivesEachNameItsValueInPartsWithReasons) {
    // Without --order score the names come in the quality order, and its fields are only checked
    // here.
    const nlohmann::json names = RankJson({"--top", "30"});
    ASSERT_EQ(names.size(), 30u);
    // The eight aspects must appear in exactly this order, and each must carry a non-empty reason.
    const std::vector<std::string> aspects{"数理", "五行", "字义", "搭配", "音韵", "联想", "重名", "书写"};
    std::set<std::set<std::string>> characterSets;
    for (const auto& name : names) {
        const auto& quality = name["quality"];
        ASSERT_TRUE(quality.is_object()) << name["name"];
        ASSERT_EQ(quality["parts"].size(), aspects.size());
        int sum = 0;
        for (std::size_t i = 0; i < aspects.size(); ++i) {
            EXPECT_EQ(quality["parts"][i]["aspect"], aspects[i]);
            EXPECT_FALSE(quality["parts"][i]["reason"].get<std::string>().empty());
            sum += quality["parts"][i]["points"].get<int>();
        }
        EXPECT_EQ(quality["value"].get<int>(), sum) << name["name"];
        EXPECT_FALSE(quality["pros"].empty() && quality["cons"].empty()) << name["name"];
        // No name with a 不宜 sound reaches the top 30 of the quality order.
        EXPECT_NE(name["sound"], "不宜") << name["name"];
        const std::vector<std::string> characters = Characters(name["given"]);
        // Each name is keyed by the set of its characters, so insert fails on its second value
        // when a name such as 然安 follows 安然.
        EXPECT_TRUE(characterSets.insert({characters.begin(), characters.end()}).second)
            << name["name"] << " is listed beside its mirror image";
    }
    // The plain line says 推荐度 first.
    const CliRun run = Rank({"--top", "1"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    EXPECT_NE(run.out.find("推荐度"), std::string::npos) << run.out;
}

TEST(CliRank, printsOneLinePerNameAndHonoursTop) {
    // With --length 1 every given name is a single character, and --top 7 caps the plain output at
    // seven lines.
    const CliRun run = Rank({"--top", "7", "--length", "1"});
    ASSERT_EQ(run.code, kExitOk) << run.err;
    std::istringstream lines(run.out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) {
        ++count;
        EXPECT_TRUE(line.starts_with("王")) << line;
        // The score sits in brackets ending in 分, followed by a tab before the rest of the line.
        EXPECT_NE(line.find("分]\t"), std::string::npos) << line;
    }
    EXPECT_EQ(count, 7);
    // The plain lines name the same names as --json, in the same order.
    const nlohmann::json names = RankJson({"--top", "7", "--length", "1"});
    std::istringstream again(run.out);
    for (const auto& name : names) {
        // Line i of the plain output must start with name i of the JSON output and its bracketed
        // score, so the two formats agree in both names and order.
        std::getline(again, line);
        EXPECT_TRUE(line.starts_with(name["name"].get<std::string>() + "[" + std::to_string(name["score"].get<int>())))
            << line;
    }
}

TEST(CliRank, eachFilterKeepsOnlyTheNamesItDescribes) {
    // Each filter is run with --top 40, must list at least one name, and every listed name must
    // satisfy the predicate; filter[0] names the flag in any failure message.
    const auto each = [](std::vector<std::string> filter, const auto& holds) {
        filter.insert(filter.end(), {"--top", "40"});
        const nlohmann::json names = RankJson(filter);
        EXPECT_FALSE(names.empty()) << filter[0];
        for (const auto& name : names) {
            EXPECT_TRUE(holds(name)) << filter[0] << " " << name["name"];
        }
    };
    each({"--min-score", "99"}, [](const nlohmann::json& name) { return name["score"].get<int>() >= 99; });
    each({"--sound-ok"}, [](const nlohmann::json& name) { return name["sound"] != "不宜"; });
    each({"--sound-good"}, [](const nlohmann::json& name) { return name["sound"] == "好"; });
    each({"--with-source"}, [](const nlohmann::json& name) { return !name["source"].is_null(); });
    each({"--levels-12"}, [](const nlohmann::json& name) {
        for (const std::string& character : Characters(name["given"])) {
            // A character passes only when the facts table gives it level 1 or 2.
            const int level = Tables().facts().level(G(character));
            if (level != 1 && level != 2) {
                return false;
            }
        }
        return true;
    });
    // With three-character names, at least one character must carry 金, the element this chart
    // lacks.
    each({"--supplies-missing", "--length", "3"}, [](const nlohmann::json& name) {
        for (const std::string& character : Characters(name["given"])) {
            if (U(knowledge::CharacterElement(Tables(), G(character))) == "金") {
                return true;
            }
        }
        return false;
    });
    // The full-width comma separates two terms, and a name passes when any of its meanings holds
    // either term. The English text is lower-cased here for ASCII letters only.
    each({"--meaning", "光，wisdom"}, [](const nlohmann::json& name) {
        for (const auto& meaning : name["meanings"]) {
            const std::string chinese = meaning["meaning"];
            std::string english = meaning["english"];
            std::transform(english.begin(), english.end(), english.begin(),
                           [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
            if (chinese.find("光") != std::string::npos || english.find("wisdom") != std::string::npos) {
                return true;
            }
        }
        return false;
    });
    // The strokes of all given characters are summed, so two characters of 5 and 8 strokes (13)
    // would be rejected.
    each({"--max-strokes", "12"}, [](const nlohmann::json& name) {
        int strokes = 0;
        for (const auto& count : name["strokes"]) {
            strokes += count.get<int>();
        }
        return strokes <= 12;
    });
    // --no-preferences is set, so --prefer supplies the only list for this call, and each name
    // needs at least one of its characters.
    each({"--favoured", "--prefer", "明华安宇"}, [](const nlohmann::json& name) {
        const std::set<std::string> favoured{"明", "华", "安", "宇"};
        const std::vector<std::string> characters = Characters(name["given"]);
        return std::any_of(characters.begin(), characters.end(),
                           [&](const std::string& character) { return favoured.contains(character); });
    });
    each({"--favourable", "--favourable-elements", "水"}, [](const nlohmann::json& name) {
        const std::vector<std::string> characters = Characters(name["given"]);
        return std::any_of(characters.begin(), characters.end(), [](const std::string& character) {
            return U(knowledge::CharacterElement(Tables(), G(character))) == "水";
        });
    });
    // Position 2 is counted from 1, so 德 must be the second given character, at index 1.
    each({"--fixed", "德", "--position", "2"},
         [](const nlohmann::json& name) { return Characters(name["given"])[1] == "德"; });
}

TEST(CliRank, aFilterOnlyLeavesOutNames) {
    // The names that pass a filter come in the order of the unfiltered ranking.
    const nlohmann::json all = RankJson({"--order", "score", "--top", "3000"});
    const nlohmann::json good = RankJson({"--order", "score", "--top", "50", "--sound-good"});
    std::size_t at = 0;
    for (const auto& name : good) {
        // at is never reset, so each filtered name must be found at or after the one before it,
        // which checks the order as well as membership.
        while (at < all.size() && all[at]["name"] != name["name"]) {
            ++at;
        }
        ASSERT_LT(at, all.size()) << name["name"] << " is not where the full ranking has it";
    }
}

TEST(CliRank, fromTheClassicsRanksNamesOfOneClause) {
    const nlohmann::json names = RankJson({"--from-classics", "--order", "score", "--top", "30"});
    ASSERT_EQ(names.size(), 30u);
    int previous = 1000;
    for (const auto& name : names) {
        EXPECT_LE(name["score"].get<int>(), previous);
        // previous is assigned from a JSON value, which converts to int through nlohmann's
        // implicit conversion.
        previous = name["score"];
        // Both characters stand in one clause, so some sentence holds them.
        EXPECT_FALSE(name["source"].is_null()) << name["name"];
    }
    // When --from-classics is combined with --fixed 龘, the call stops with an input error whose
    // message names the character.
    const CliRun none = Rank({"--from-classics", "--fixed", "龘"});
    EXPECT_EQ(none.code, kExitInput);
    EXPECT_NE(none.err.find("龘"), std::string::npos) << none.err;
}

TEST(CliRank, failsWithTheMessageForANameItCannotScoreOrListsItCannotRead) {
    const CliRun letters = Cli({"rank", "--surname", "ab", "--birth", "2019-05-05T05", "--no-preferences"});
    EXPECT_EQ(letters.code, kExitInput);
    EXPECT_EQ(letters.err, "姓氏请填写一至两个汉字\n");
    EXPECT_EQ(letters.out, "");
    const CliRun fixed = Rank({"--fixed", "德明"});
    EXPECT_EQ(fixed.code, kExitInput);
    EXPECT_EQ(fixed.err, "辈分字请只填写一个汉字\n");
    // 2019-02-30 is not a real date, so the call exits with the input code.
    const CliRun date = Cli({"rank", "--surname", "王", "--birth", "2019-02-30T05", "--no-preferences"});
    EXPECT_EQ(date.code, kExitInput);
    // Saved lists are kept out and none are given, so --favoured has nothing to match and the call
    // stops.
    const CliRun favoured = Rank({"--favoured"});
    EXPECT_EQ(favoured.code, kExitInput);
    EXPECT_EQ(favoured.err, "偏好字名单是空的，请先添加偏好字\n");
    EXPECT_EQ(Rank({"--meaning", "😀"}).code, kExitInput);

    const std::filesystem::path file =
        std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "velmora" / "preferences.json";
    std::filesystem::create_directories(file.parent_path());
    // The JSON is cut off mid-array, so the preferences file cannot be parsed.
    std::ofstream(file) << "{\"format\": \"velmora-preferences\", \"version\": 1, \"favoured\": [";
    // A preferences file that cannot be read is no reason to stop: the ranking goes on without the lists and says so.
    const CliRun damaged = Cli({"rank", "--surname", "王", "--birth", "2019-05-05T05", "--top", "3"});
    EXPECT_EQ(damaged.code, kExitOk);
    EXPECT_TRUE(damaged.err.starts_with("用字偏好文件 " + file.string() + " 无法读取")) << damaged.err;
    EXPECT_NE(damaged.out, "");
    // The folder is removed so that later tests do not read the damaged file.
    std::filesystem::remove_all(file.parent_path());
}

TEST(CliRank, refusesWrongUsage) {
    // The cases are both sound filters at once, a zero count, a length of 4, a non-numeric score
    // and a stray word; each must exit with the usage code.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--sound-ok", "--sound-good"}, {"--top", "0"}, {"--length", "4"}, {"--min-score", "x"}, {"stray"}}) {
        EXPECT_EQ(Rank(args).code, kExitUsage) << args[0];
    }
    // A call without --birth is also a usage error.
    EXPECT_EQ(Cli({"rank", "--surname", "王"}).code, kExitUsage);
}

} // namespace
} // namespace velmora::cli
