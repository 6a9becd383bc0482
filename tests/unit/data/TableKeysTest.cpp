// The source tables as they stand in the tree: every table that holds one row per key has each key once, and
// every table is known to be one kind or the other, so a new table cannot slip past the check.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot{VELMORA_SOURCE_DIR};

// A table as text: its column names and its rows, each with its line number. The format is that of
// knowledge/data/README.md: line 1 is '# ' and a description (a corpus file may start with its column line
// instead), later lines that begin with '#' are comments, blank lines are skipped, the first other line names
// the columns. A plain list (the name libraries) has no column line: each line is one key.
struct Table {
    std::vector<std::string> columns;
    std::vector<std::pair<int, std::vector<std::string>>> rows;
};

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '\t')) {
        fields.push_back(field);
    }
    if (!line.empty() && line.back() == '\t') {
        fields.emplace_back();
    }
    return fields;
}

Table Read(const fs::path& path, bool hasColumnLine) {
    Table table;
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (hasColumnLine && table.columns.empty()) {
            table.columns = Split(line);
            continue;
        }
        table.rows.emplace_back(number, Split(line));
    }
    return table;
}

// How the key of a table is read.
struct KeySpec {
    std::string path;                 // from the source root
    std::vector<std::string> columns; // the columns that make the key; empty: a plain list, the whole line
    // The key of a name-library rule names a list: `both` stands for the male and the female list, so that a
    // character struck from both lists and again from one of them counts as twice.
    bool perList = false;
};

const KeySpec kKeyed[] = {
    // Built-in tables of knowledge/data
    {"knowledge/data/calendar_texts.tsv", {"name"}},
    {"knowledge/data/char_facts.tsv", {"char"}},
    {"knowledge/data/char_levels.tsv", {"char"}},
    {"knowledge/data/char_taste.tsv", {"char"}},
    {"knowledge/data/famous_names.tsv", {"name"}},
    {"knowledge/data/favourable_texts.tsv", {"name"}},
    {"knowledge/data/common_readings.tsv", {"char"}},
    {"knowledge/data/common_surnames.tsv", {"surname"}},
    {"knowledge/data/kept_as_written.tsv", {"char"}},
    {"knowledge/data/library_texts.tsv", {"name"}},
    {"knowledge/data/lunar_months.tsv", {"first_day"}},
    {"knowledge/data/meaning_texts.tsv", {"name"}},
    {"knowledge/data/messages.tsv", {"name"}},
    {"knowledge/data/name_word_texts.tsv", {"name"}},
    {"knowledge/data/name_words.tsv", {"word"}},
    {"knowledge/data/number_table.tsv", {"number"}},
    {"knowledge/data/ordinary_strokes.tsv", {"char"}},
    {"knowledge/data/ordinary_words.tsv", {"word"}},
    {"knowledge/data/pinyin.tsv", {"char"}},
    {"knowledge/data/quality_texts.tsv", {"name"}},
    {"knowledge/data/report_texts.tsv", {"name"}},
    {"knowledge/data/score_texts.tsv", {"name"}},
    {"knowledge/data/shortlist_texts.tsv", {"name"}},
    {"knowledge/data/solar_terms.tsv", {"time"}},
    {"knowledge/data/sound_texts.tsv", {"name"}},
    {"knowledge/data/sound_words.tsv", {"word"}},
    {"knowledge/data/star_signs.tsv", {"sign"}},
    {"knowledge/data/summary_texts.tsv", {"name"}},
    {"knowledge/data/surname_readings.tsv", {"surname"}},
    {"knowledge/data/taste_sources.tsv", {"id"}},
    {"knowledge/data/texts.tsv", {"name"}},
    {"knowledge/data/three_talents.tsv", {"heaven", "person", "earth"}},
    {"knowledge/data/top_names.tsv", {"year", "sex", "rank"}},
    {"knowledge/data/userdata_texts.tsv", {"name"}},
    // The plain name libraries
    {"generation/libraries/male.txt", {}},
    {"generation/libraries/female.txt", {}},
    // Reviewed rule files and generator inputs under tools/
    {"tools/calendar/reference_checks.tsv", {"moment"}},
    {"tools/charfacts/english.tsv", {"char"}},
    {"tools/charfacts/meanings.tsv", {"char"}},
    {"tools/charfacts/name_readings.tsv", {"char"}},
    {"tools/classics/review/bad_words.tsv", {"word"}},
    {"tools/classics/review/harmless.tsv", {"word"}},
    {"tools/classics/review/kept.tsv", {"book", "title", "sentence"}},
    {"tools/classics/review/struck.tsv", {"book", "title", "sentence"}},
    {"tools/classics/review/text.tsv", {"decision", "book", "title", "text"}},
    {"tools/elements/reviewed.tsv", {"char"}},
    {"tools/library/added.tsv", {"char"}, true},
    {"tools/library/level3.tsv", {"char"}},
    {"tools/library/struck.tsv", {"char"}, true},
    {"tools/pinyin/first_readings.tsv", {"char"}},
    {"tools/pinyin/surnames.tsv", {"surname"}},
    {"tools/pinyin/unread.tsv", {"char"}},
    // candidates.tsv lists what the topic rules chose, one row per word and reading (落空 lào kōng, luò kōng).
    {"tools/sound/review/candidates.tsv", {"word", "pinyin"}},
    {"tools/sound/review/demoted.tsv", {"word"}},
    {"tools/sound/review/kept.tsv", {"word"}},
    {"tools/sound/review/raised.tsv", {"word"}},
    {"tools/sound/review/struck.tsv", {"word"}},
    {"tools/sound/review/traps.tsv", {"word"}},
    {"tools/sources/five_elements.tsv", {"char"}},
    {"tools/sources/given_name_chars_female.tsv", {"char"}},
    {"tools/sources/given_name_chars_male.tsv", {"char"}},
    {"tools/strokes/display_overrides.tsv", {"char"}},
    {"tools/strokes/ordinary_overrides.tsv", {"char"}},
    {"tools/words/review/famous_added.tsv", {"name"}},
    {"tools/words/review/famous_candidates.tsv", {"name"}},
    {"tools/words/review/famous_struck.tsv", {"name"}},
    {"tools/words/review/name_words.tsv", {"word"}},
    {"tools/words/review/name_words_added.tsv", {"word"}},
    {"tools/words/review/three_char_names.tsv", {"word"}},
    {"tools/words/review/single_char_names.tsv", {"word"}},
};

// Tables that hold several rows per key by design; their own tests check them.
const char* const kSeveralRowsPerKey[] = {
    "knowledge/data/classics.tsv",            // the sentences of a work follow the row that names it
    "knowledge/data/display_strokes.tsv",     // one row per count a character may show
    "knowledge/data/elements.tsv",            // 文 章 自 also have a 土 row
    "knowledge/data/numerology_strokes.tsv",  // ten characters have two rows; the first counts
    "tools/strokes/numerology_overrides.tsv", // the same ten
};

std::vector<std::string> KeysOf(const KeySpec& spec, const Table& table, const std::vector<std::string>& fields) {
    if (spec.columns.empty()) {
        return {fields.empty() ? std::string{} : fields[0]};
    }
    std::string key;
    for (const std::string& column : spec.columns) {
        const auto at = std::find(table.columns.begin(), table.columns.end(), column);
        const auto index = static_cast<std::size_t>(at - table.columns.begin());
        key += (key.empty() ? "" : "|") + (index < fields.size() ? fields[index] : std::string{});
    }
    if (!spec.perList) {
        return {key};
    }
    const auto list = std::find(table.columns.begin(), table.columns.end(), "list") - table.columns.begin();
    const std::string& named = fields.at(static_cast<std::size_t>(list));
    if (named == "both") {
        return {key + "|male", key + "|female"};
    }
    return {key + "|" + named};
}

TEST(TableKeys, everyTableWithOneRowPerKeyHasEachKeyOnce) {
    for (const KeySpec& spec : kKeyed) {
        SCOPED_TRACE(spec.path);
        const Table table = Read(kRoot / spec.path, !spec.columns.empty());
        ASSERT_FALSE(table.rows.empty());
        for (const std::string& column : spec.columns) {
            ASSERT_NE(std::find(table.columns.begin(), table.columns.end(), column), table.columns.end()) << column;
        }
        if (spec.perList) {
            ASSERT_NE(std::find(table.columns.begin(), table.columns.end(), "list"), table.columns.end());
        }
        std::map<std::string, int> firstLine;
        for (const auto& [line, fields] : table.rows) {
            for (const std::string& key : KeysOf(spec, table, fields)) {
                const auto [at, inserted] = firstLine.emplace(key, line);
                EXPECT_TRUE(inserted) << spec.path << ":" << line << ": " << key << " again (first on line "
                                      << at->second << ")";
            }
        }
    }
}

TEST(TableKeys, aKeyOfTheRuleFilesRepeatsWhenItsListsOverlap) {
    // The reading of the rule files' keys: 大 struck from both lists and again from the girls' list is a key
    // twice, 沐 added to each list on a row of its own is not.
    const Table table{{"char", "list"}, {{3, {"大", "both"}}, {4, {"沐", "male"}}, {5, {"沐", "female"}}}};
    const KeySpec spec{"rules.tsv", {"char"}, true};
    std::set<std::string> keys;
    for (const auto& [line, fields] : table.rows) {
        for (const std::string& key : KeysOf(spec, table, fields)) {
            EXPECT_TRUE(keys.insert(key).second) << key;
        }
    }
    EXPECT_FALSE(keys.insert(KeysOf(spec, table, {"大", "female"}).front()).second);
}

TEST(TableKeys, everyTableInTheTreeIsKnownToBeKeyedOrNot) {
    std::set<std::string> known;
    for (const KeySpec& spec : kKeyed) {
        known.insert(spec.path);
        EXPECT_TRUE(fs::exists(kRoot / spec.path)) << spec.path;
    }
    for (const char* path : kSeveralRowsPerKey) {
        EXPECT_TRUE(known.insert(path).second) << path << " is listed as keyed too";
        EXPECT_TRUE(fs::exists(kRoot / path)) << path;
    }
    for (const char* folder : {"knowledge/data", "tools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kRoot / folder)) {
            const std::string path = fs::relative(entry.path(), kRoot).generic_string();
            if (!entry.is_regular_file() || entry.path().extension() != ".tsv" ||
                path.find("node_modules") != std::string::npos) {
                continue;
            }
            EXPECT_EQ(known.count(path), 1u) << path << ": say whether it holds one row per key";
        }
    }
}

} // namespace
