/*
 * Reads the sources table, the taste table and the top-names table into lookups, and throws
 * BrokenTableError at the first row that breaks a rule. Sources are read first because every basis
 * word and every top name's source must be one of their ids. Taste rows go into a hash map keyed
 * by the character's two-byte code. Top names are checked to run in unbroken rank sequences and
 * are then sorted by year and sex. Every getter goes through find, so text that is not one
 * character, or a character with no row, gets the defaults.
 */
#include "knowledge/CharacterTaste.h"

#include "facilities/NameCharacters.h"
#include "knowledge/Strokes.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <string>

namespace velmora::knowledge {

namespace {

// True for one to most whole two-byte characters.
bool IsCharacters(GbkView text, std::size_t most) {
    // False when the text does not split into whole two-byte characters, when it is empty, or when
    // it holds more than most characters (a five-character group against most 4).
    const auto characters = NameCharacters::from(text);
    return characters && !characters->empty() && characters->size() <= most;
}

// The marks of the table, as GBK.
constexpr std::string_view kElegant = "\xD1\xC5";          // 雅
constexpr std::string_view kPlain = "\xBC\xD1";            // 佳
constexpr std::string_view kDated = "\xBE\xC9";            // 旧
constexpr std::string_view kPoor = "\xCB\xD7";             // 俗
constexpr std::string_view kHot = "\xC8\xC8";              // 热
constexpr std::string_view kDoubled = "\xB5\xFE";          // 叠
constexpr std::string_view kReviewed = "\xC6\xC0\xC9\xF3"; // 评审: our judgement, not a published fact
constexpr std::string_view kMale = "\xC4\xD0";             // 男
constexpr std::string_view kFemale = "\xC5\xAE";           // 女

// Both ends are inclusive decades: 1950 and 2000 pass, 1940 and 2010 throw.
constexpr int kFirstDecade = 1950;
constexpr int kLastDecade = 2000;
constexpr std::size_t kMaxGroupCharacters = 4;
constexpr std::size_t kMaxNameCharacters = 3;

// The key in column 0 must be exactly one two-byte character, or the row throws.
std::uint16_t KeyCode(const EmbeddedTable& table, std::size_t row) {
    const auto code = CharacterCode(GbkView{table.cell(row, 0)});
    if (!code) {
        throw BrokenTableError(table, row, "not one Chinese character");
    }
    return *code;
}

// The bytes must match exactly, so a tier with a trailing space or a second character throws.
TasteTier ParseTier(const EmbeddedTable& table, std::size_t row, std::string_view text) {
    if (text == kElegant) {
        return TasteTier::Elegant;
    }
    if (text == kPlain) {
        return TasteTier::Plain;
    }
    if (text == kDated) {
        return TasteTier::Dated;
    }
    if (text == kPoor) {
        return TasteTier::Poor;
    }
    throw BrokenTableError(table, row, "the tier is none of the four");
}

// "1980s" as 1980; 0 for an empty field.
int ParseEra(const EmbeddedTable& table, std::size_t row, std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    int decade = 0;
    // from_chars stops at the first non-digit. For "1980s" that is position 4, and the 's' there
    // is then required. "1985s" fails the decade test, "980s" has its end at 3, and "1980" is too
    // short.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), decade);
    if (error != std::errc{} || end != text.data() + 4 || text.size() != 5 || text[4] != 's' || decade % 10 != 0 ||
        decade < kFirstDecade || decade > kLastDecade) {
        throw BrokenTableError(table, row, "era '" + std::string(text) + "' is none of 1950s to 2000s");
    }
    return decade;
}

// A mark that is either empty or the one text it may be.
bool ParseMark(const EmbeddedTable& table, std::size_t row, std::string_view text, std::string_view mark,
               const char* what) {
    // An empty cell is false and the exact mark is true. Anything else throws, for example a mark
    // written twice.
    if (!text.empty() && text != mark) {
        throw BrokenTableError(table, row, std::string(what) + " holds something other than its mark");
    }
    return !text.empty();
}

// The words of a basis, split at single spaces.
std::vector<std::string_view> SplitBasis(std::string_view basis) {
    // "a b" gives two words, and an empty basis gives none. A trailing space adds no word, but a
    // leading or doubled space adds an empty word. That empty word throws later as an unknown
    // source, because no id may be empty.
    std::vector<std::string_view> words;
    while (!basis.empty()) {
        const std::size_t space = basis.find(' ');
        words.push_back(basis.substr(0, space));
        basis = space == std::string_view::npos ? std::string_view{} : basis.substr(space + 1);
    }
    return words;
}

std::set<std::string_view, std::less<>> SourceIds(const EmbeddedTable& sources) {
    // Reported against row 0, because the column count belongs to the whole table.
    if (sources.columnCount != 4) {
        throw BrokenTableError(sources, 0, "unexpected number of columns");
    }
    std::set<std::string_view, std::less<>> ids;
    for (std::size_t row = 0; row < sources.rowCount(); ++row) {
        const std::string_view id = sources.cell(row, 0);
        // Accepts only printable ASCII with no space or control byte.
        const bool ascii = std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 127; });
        if (id.empty() || !ascii) {
            throw BrokenTableError(sources, row, "a source id is a word of ASCII letters and digits");
        }
        // Only the address column is checked here. The other two columns are not read.
        if (!sources.cell(row, 1).starts_with("http")) {
            throw BrokenTableError(sources, row, "a source has no address");
        }
        // Inserting into the set both collects the id and finds a repeat.
        if (!ids.insert(id).second) {
            throw BrokenTableError(sources, row, "source id listed twice");
        }
    }
    return ids;
}

// The whole cell must be a number, so "12a" or " 12" throws, as does a value outside low to high.
int ParseNumber(const EmbeddedTable& table, std::size_t row, std::size_t column, int low, int high) {
    const std::string_view text = table.cell(row, column);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
        throw BrokenTableError(table, row,
                               "'" + std::string(text) + "' is no number from " + std::to_string(low) + " to " +
                                   std::to_string(high));
    }
    return value;
}

} // namespace

CharacterTaste::CharacterTaste(const EmbeddedTable& taste, const EmbeddedTable& topNames,
                               const EmbeddedTable& sources) {
    // Must come before the taste rows, because their basis words are checked against these ids.
    const auto ids = SourceIds(sources);
    // Both column counts are checked before any cell is read. When both are wrong, the taste table
    // is the one reported.
    if (taste.columnCount != 8 || topNames.columnCount != 5) {
        throw BrokenTableError(taste.columnCount != 8 ? taste : topNames, 0, "unexpected number of columns");
    }
    for (std::size_t row = 0; row < taste.rowCount(); ++row) {
        Row entry;
        entry.tier = ParseTier(taste, row, taste.cell(row, 1));
        entry.eraDecade = ParseEra(taste, row, taste.cell(row, 2));
        entry.hot = ParseMark(taste, row, taste.cell(row, 3), kHot, "hot");
        entry.group = taste.cell(row, 4);
        entry.doubled = ParseMark(taste, row, taste.cell(row, 5), kDoubled, "doubled");
        entry.reason = taste.cell(row, 7);
        // An empty group means no group. A group that is given must be one to four whole
        // characters.
        if (!entry.group.empty() && !IsCharacters(GbkView{entry.group}, kMaxGroupCharacters)) {
            throw BrokenTableError(taste, row, "a group label is one to four characters");
        }
        // An era of 0 means that none was given, so a 旧 row needs an era field.
        if (entry.tier == TasteTier::Dated && entry.eraDecade == 0) {
            throw BrokenTableError(taste, row, "a dated character names its era");
        }
        const std::vector<std::string_view> basis = SplitBasis(taste.cell(row, 6));
        // A basis must be present exactly when there is an era or a hot mark. An era with no basis
        // throws, and so does a basis on a row that has neither an era nor a hot mark.
        if (basis.empty() != (entry.eraDecade == 0 && !entry.hot)) {
            throw BrokenTableError(taste, row, "a basis stands beside an era or a hot mark, and only there");
        }
        // The reviewed word may stand beside source ids; any other word must be a known id.
        bool reviewed = false;
        for (const std::string_view word : basis) {
            if (word == kReviewed) {
                reviewed = true;
            } else if (!ids.contains(word)) {
                throw BrokenTableError(taste, row, "the basis names an unknown source '" + std::string(word) + "'");
            }
        }
        // Only a 佳 row with no reviewed word may leave its reason empty.
        if (entry.reason.empty() && (entry.tier != TasteTier::Plain || reviewed)) {
            throw BrokenTableError(taste, row, "no reason for a tier other than the plain one or a reviewed mark");
        }
        // The key is read last, so a row with a bad field throws for that field first. A repeated
        // code throws here.
        if (!m_rows.emplace(KeyCode(taste, row), entry).second) {
            throw BrokenTableError(taste, row, "character listed twice");
        }
    }

    // Rows of one year and sex run 1, 2, 3 … one after another; each year and sex appears once.
    std::set<std::pair<int, Sex>> seen;
    for (std::size_t row = 0; row < topNames.rowCount(); ++row) {
        TopName name;
        // Years outside 2000 to 2100 throw.
        name.year = ParseNumber(topNames, row, 0, 2000, 2100);
        const std::string_view sex = topNames.cell(row, 1);
        if (sex != kMale && sex != kFemale) {
            throw BrokenTableError(topNames, row, "the sex is none of the two");
        }
        name.sex = sex == kMale ? Sex::Male : Sex::Female;
        // Ranks run from 1 to 10, but a year and sex may stop before 10.
        name.rank = ParseNumber(topNames, row, 2, 1, 10);
        name.name = GbkView{topNames.cell(row, 3)};
        if (!IsCharacters(name.name, kMaxNameCharacters)) {
            throw BrokenTableError(topNames, row, "a given name is one to three characters");
        }
        // The whole cell must be one id, so two ids, or the reviewed word alone, throw.
        if (!ids.contains(topNames.cell(row, 4))) {
            throw BrokenTableError(topNames, row, "a top name rests on one published source");
        }
        // A row continues the run when it has the same year and sex as the row before and the next
        // rank. Otherwise it must start a new run at rank 1, for a year and sex not seen yet. For
        // example, 2020 男 1, 2020 男 2, 2020 女 1 passes, but a later 2020 男 1 throws.
        const bool continues = !m_topNames.empty() && m_topNames.back().year == name.year &&
                               m_topNames.back().sex == name.sex && m_topNames.back().rank + 1 == name.rank;
        if (!continues && (name.rank != 1 || !seen.insert({name.year, name.sex}).second)) {
            throw BrokenTableError(topNames, row, "the ranks of a year and sex do not run 1, 2, 3 …");
        }
        m_topNames.push_back(name);
    }
    // Equal year and sex compare equal, so the stable sort keeps their rows in file order, which
    // the run check has already made rank order.
    std::stable_sort(m_topNames.begin(), m_topNames.end(), [](const TopName& a, const TopName& b) {
        return a.year != b.year ? a.year < b.year : a.sex == Sex::Male && b.sex == Sex::Female;
    });
}

// Null both for text that is not one character and for a character with no row.
const CharacterTaste::Row* CharacterTaste::find(GbkView character) const noexcept {
    const auto code = CharacterCode(character);
    if (!code) {
        return nullptr;
    }
    const auto found = m_rows.find(*code);
    return found == m_rows.end() ? nullptr : &found->second;
}

TasteTier CharacterTaste::tier(GbkView character) const noexcept {
    const Row* row = find(character);
    return row ? row->tier : TasteTier::Plain;
}

int CharacterTaste::eraDecade(GbkView character) const noexcept {
    const Row* row = find(character);
    return row ? row->eraDecade : 0;
}

bool CharacterTaste::hot(GbkView character) const noexcept {
    const Row* row = find(character);
    return row && row->hot;
}

GbkView CharacterTaste::group(GbkView character) const noexcept {
    const Row* row = find(character);
    return row ? GbkView{row->group} : GbkView{};
}

// A character with no group never matches, even another character with no group.
bool CharacterTaste::sameGroup(GbkView first, GbkView second) const noexcept {
    const GbkView label = group(first);
    return !label.empty() && label == group(second);
}

bool CharacterTaste::doubled(GbkView character) const noexcept {
    const Row* row = find(character);
    return row && row->doubled;
}

GbkView CharacterTaste::reason(GbkView character) const noexcept {
    const Row* row = find(character);
    return row ? GbkView{row->reason} : GbkView{};
}

// The scan is linear over the sorted list, so the names come out in rank order.
std::vector<GbkView> CharacterTaste::topNames(int year, Sex sex) const {
    std::vector<GbkView> names;
    for (const TopName& name : m_topNames) {
        if (name.year == year && name.sex == sex) {
            names.push_back(name.name);
        }
    }
    return names;
}

} // namespace velmora::knowledge
