// generate --json gives each row as an object beside its text, and every command that prints a source of the
// classics prints it in one shape.
#include "tests/unit/cli/CliRunner.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace velmora::cli {
namespace {

using test::Cli;
using test::CliRun;
using test::CliWithInput;
using Json = nlohmann::ordered_json;

// The exit code is an expectation, not an assertion, so a failed run reports its standard error
// and parsing still goes ahead. Json::parse throws on output that is not JSON, and gtest records
// the throw as a failure.
Json Parsed(const CliRun& run) {
    EXPECT_EQ(run.code, kExitOk) << run.err;
    return Json::parse(run.out);
}

// The characters of a UTF-8 text, each as its own string.
std::vector<std::string> Characters(const std::string& utf8) {
    std::vector<std::string> characters;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The byte count comes from the lead byte alone: under 0x80 takes 1 byte, under 0xE0 takes
        // 2, under 0xF0 takes 3, otherwise 4. For example, 子 is U+5B50 with lead byte 0xE5, so it
        // takes 3 bytes.
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // substr stops at the end of the string, so a cut-short last sequence yields a shorter
        // piece, and the loop ends once i passes the size.
        characters.push_back(utf8.substr(i, length));
        i += length;
    }
    return characters;
}

// An object's keys in the order it was written.
std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    // ordered_json keeps insertion order, so this returns keys in the order the program printed
    // them, letting tests check field order and not just presence.
    for (auto item = object.begin(); item != object.end(); ++item) {
        keys.push_back(item.key());
    }
    return keys;
}

TEST(CliJsonShape, generateGivesEachRowAsAnObjectBesideItsText) {
    const std::vector<std::string> base{"generate", "--surname", "林",          "--birth", "2019-05-05T05",   "--seed",
                                        "7",        "--json",    "--threshold", "90",      "--no-preferences"};
    for (const bool fromClassics : {false, true}) {
        SCOPED_TRACE(fromClassics ? "from the classics" : "from the library");
        std::vector<std::string> args = base;
        if (fromClassics) {
            args.insert(args.end(), {"--from-classics", "--books", "诗经"});
        }
        const Json run = Parsed(Cli(args));
        // The top-level sources array must be present with --from-classics and absent without it.
        EXPECT_EQ(run.contains("sources"), fromClassics);
        for (const char* list : {"results", "candidates"}) {
            const Json& texts = run[list];
            const Json& rows = run["rows"][list];
            // Each list is given twice, as printed texts and as row objects, and the two are
            // paired by index.
            ASSERT_EQ(rows.size(), texts.size()) << list;
            ASSERT_FALSE(rows.empty()) << list;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const Json& row = rows[i];
                EXPECT_EQ(Keys(row),
                          (fromClassics ? std::vector<std::string>{"name", "given", "score", "text", "source"}
                                        : std::vector<std::string>{"name", "given", "score", "text"}));
                const std::string name = row["name"];
                const int score = row["score"];
                EXPECT_EQ(row["text"], texts[i]);
                // A row for 林安然 scoring 88 must read 林安然[88分], and must equal the text at the same
                // index.
                EXPECT_EQ(row["text"], name + "[" + std::to_string(score) + "分]");
                EXPECT_EQ(name, "林" + row["given"].get<std::string>());
                EXPECT_LE(score, 100);
                if (std::string(list) == "candidates") {
                    // Only candidates are held to the --threshold of 90; results may score lower.
                    EXPECT_GE(score, 90) << "a candidate row scores at least the threshold";
                }
                if (fromClassics) {
                    ASSERT_TRUE(row["source"].is_object()) << name;
                    if (std::string(list) == "results") {
                        // Only results rows are paired with run["sources"] by index; a candidate's
                        // source is only required to be an object.
                        EXPECT_EQ(row["source"], run["sources"][i]);
                    }
                }
            }
        }
    }
}

// What a source must hold: the six fields in order, and the name's characters at its marks.
void ExpectOneShape(const Json& source, const std::string& given) {
    // A failed ASSERT returns from ExpectOneShape only, so the caller goes on checking its
    // remaining sources.
    ASSERT_EQ(Keys(source), (std::vector<std::string>{"book", "section", "title", "author", "text", "marks"}))
        << source;
    for (const char* key : {"book", "section", "title", "author", "text"}) {
        EXPECT_TRUE(source[key].is_string()) << key;
    }
    EXPECT_FALSE(source["book"].get<std::string>().empty());
    const std::vector<std::string> text = Characters(source["text"]);
    std::vector<std::string> marked;
    // Marks are character indices into text, not byte offsets, which is why text is split with
    // Characters. For example, text 青青子衿 with marks [2,3] picks 子 and 衿.
    for (const auto& mark : source["marks"]) {
        ASSERT_LT(mark.get<std::size_t>(), text.size()) << source;
        marked.push_back(text[mark.get<std::size_t>()]);
    }
    std::vector<std::string> name = Characters(given);
    // Sorting both sides compares them as multisets: marks may come in any order, but they must
    // name each character of the given name as often as it occurs.
    std::sort(marked.begin(), marked.end());
    std::sort(name.begin(), name.end());
    EXPECT_EQ(marked, name) << source;
}

// Each lambda runs one command and returns (given name, source) pairs; the loop then checks every
// pair against the same shape.
TEST(CliJsonShape, everyCommandThatPrintsASourcePrintsItInOneShape) {
    // Each command's sources, each with the given name it was found or drawn for.
    using Sources = std::vector<std::pair<std::string, Json>>;
    const struct {
        const char* what;
        std::function<Sources()> sources;
    } commands[] = {
        {"source --json",
         [] {
             Sources found;
             for (const char* given : {"子衿", "灵均", "依依"}) {
                 for (const Json& source : Parsed(Cli({"source", given, "--json", "--limit", "3"}))) {
                     found.emplace_back(given, source);
                 }
             }
             return found;
         }},
        {"source --batch",
         [] {
             // Batch mode reads names from standard input, one per line, and prints one JSON
             // object per line, with input holding the name and result its sources.
             const CliRun run = CliWithInput({"source", "--batch", "--limit", "2"}, "子衿\n明月\n");
             EXPECT_EQ(run.code, kExitOk) << run.err;
             Sources found;
             std::istringstream lines(run.out);
             for (std::string line; std::getline(lines, line);) {
                 const Json object = Json::parse(line);
                 for (const Json& source : object["result"]) {
                     found.emplace_back(object["input"], source);
                 }
             }
             return found;
         }},
        {"rank --json",
         [] {
             Sources found;
             for (const Json& name : Parsed(Cli({"rank", "--surname", "王", "--birth", "2019-05-05T05", "--top", "10",
                                                 "--with-source", "--json", "--no-preferences"}))) {
                 found.emplace_back(name["given"], name["source"]);
                 // The best source the source command finds for the given name, as it prints it.
                 EXPECT_EQ(name["source"], Parsed(Cli({"source", name["given"], "--json", "--limit", "1"}))[0]);
             }
             return found;
         }},
        {"generate --json --from-classics",
         [] {
             const Json run = Parsed(Cli({"generate", "--surname", "林", "--birth", "2019-05-05T05", "--seed", "7",
                                          "--from-classics", "--books", "楚辞", "--json", "--no-preferences"}));
             Sources found;
             // At most 50 results are taken, each source twice: from the top-level sources array
             // and from the row's own source field.
             for (std::size_t i = 0; i < run["sources"].size() && i < 50; ++i) {
                 found.emplace_back(run["rows"]["results"][i]["given"], run["sources"][i]);
                 found.emplace_back(run["rows"]["results"][i]["given"], run["rows"]["results"][i]["source"]);
             }
             return found;
         }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.what);
        const Sources sources = command.sources();
        // An empty list would let the shape checks pass with nothing checked, so each command must
        // yield at least one source.
        EXPECT_FALSE(sources.empty());
        for (const auto& [given, source] : sources) {
            ExpectOneShape(source, given);
        }
    }
}

} // namespace
} // namespace velmora::cli
