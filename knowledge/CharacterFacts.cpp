/*
 * Loads per-character facts and standard-character levels from two embedded tables, rejecting any
 * malformed row with BrokenTableError at construction. Fact rows go into a map keyed by the
 * character's code, and they also set the smallest nonzero male and female shares. Levels go into
 * a flat array with one slot per 16-bit code, where 0 means unlisted. Each accessor first resolves
 * the text to a code and returns a neutral default (empty text, Neutral, 0) for text that is not
 * one Chinese character or has no row. nameReading alone falls back to the pinyin table's first
 * reading.
 */
#include "knowledge/CharacterFacts.h"

#include "knowledge/Pinyin.h"
#include "knowledge/Strokes.h"

#include <charconv>
#include <string>

namespace velmora::knowledge {

namespace {

// One slot per 16-bit code lets level() index m_levels with any code CharacterCode returns.
constexpr std::size_t kCodeCount = 0x10000;
constexpr int kRadicalCount = 214; // the Kangxi radicals

// Only an exact lower-case word matches; anything else, the empty cell included, throws with its
// row.
Sentiment ParseSentiment(const EmbeddedTable& table, std::size_t row, std::string_view text) {
    if (text == "positive") {
        return Sentiment::Positive;
    }
    if (text == "neutral") {
        return Sentiment::Neutral;
    }
    if (text == "negative") {
        return Sentiment::Negative;
    }
    throw BrokenTableError(table, row, "sentiment '" + std::string(text) + "' is none of positive, neutral, negative");
}

double ParseShare(const EmbeddedTable& table, std::size_t row, std::string_view text) {
    // from_chars must consume the whole cell, so "0.5x", "" and "1.5" throw. The negated range
    // test also rejects a parsed NaN.
    double value = -1.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !(value >= 0.0 && value <= 1.0)) {
        throw BrokenTableError(table, row, "share '" + std::string(text) + "' is no number from 0 to 1");
    }
    return value;
}

int ParseRadical(const EmbeddedTable& table, std::size_t row, std::string_view text) {
    // 0 is accepted here, and it is also what radical() returns for an unlisted character.
    int value = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || value < 0 || value > kRadicalCount) {
        throw BrokenTableError(table, row, "radical '" + std::string(text) + "' is no number from 0 to 214");
    }
    return value;
}

// Column 0 of both tables must be exactly one Chinese character; its code is the key.
std::uint16_t KeyCode(const EmbeddedTable& table, std::size_t row) {
    const auto code = CharacterCode(GbkView{table.cell(row, 0)});
    if (!code) {
        throw BrokenTableError(table, row, "not one Chinese character");
    }
    return *code;
}

} // namespace

// A side leans only when its share is nonzero and at least twice the other. For example, shares
// 0.4 and 0.2 give Male, 0.3 and 0.2 give Neutral, and 0 and 0 give Neutral.
SexLean LeanOf(double maleShare, double femaleShare) noexcept {
    if (maleShare > 0.0 && maleShare >= 2.0 * femaleShare) {
        return SexLean::Male;
    }
    if (femaleShare > 0.0 && femaleShare >= 2.0 * maleShare) {
        return SexLean::Female;
    }
    return SexLean::Neutral;
}

CharacterFacts::CharacterFacts(const EmbeddedTable& facts, const EmbeddedTable& levels, const PinyinTable& pinyin)
    : m_levels(kCodeCount, 0), m_pinyin(pinyin) {
    // Column counts are checked before any row is read, and such an error is reported against row
    // 0 of the offending table.
    if (facts.columnCount != 8 || levels.columnCount != 2) {
        throw BrokenTableError(facts.columnCount != 8 ? facts : levels, 0, "unexpected number of columns");
    }
    for (std::size_t row = 0; row < facts.rowCount(); ++row) {
        // The cells are taken out of column order to match Row's member order: meaning, english
        // and name reading, then the parsed sentiment, both shares and the radical.
        Row entry{facts.cell(row, 1),
                  facts.cell(row, 3),
                  facts.cell(row, 4),
                  ParseSentiment(facts, row, facts.cell(row, 2)),
                  ParseShare(facts, row, facts.cell(row, 5)),
                  ParseShare(facts, row, facts.cell(row, 6)),
                  ParseRadical(facts, row, facts.cell(row, 7))};
        if (entry.meaning.empty() || entry.nameReading.empty()) {
            throw BrokenTableError(facts, row, "empty meaning or name reading");
        }
        // emplace leaves an existing key untouched and returns false, which is how a character
        // listed twice is caught.
        if (!m_rows.emplace(KeyCode(facts, row), entry).second) {
            throw BrokenTableError(facts, row, "character listed twice");
        }
        // The running minimum skips zero shares and treats 0 as "none yet". For example, shares
        // 0.3, 0 and 0.1 leave 0.1, and a sex whose shares are all 0 keeps a minimum of 0.
        for (const auto& [share, smallest] :
             {std::pair{entry.maleShare, &m_smallestMaleShare}, std::pair{entry.femaleShare, &m_smallestFemaleShare}}) {
            if (share > 0.0 && (*smallest == 0.0 || share < *smallest)) {
                *smallest = share;
            }
        }
    }
    for (std::size_t row = 0; row < levels.rowCount(); ++row) {
        const std::uint16_t code = KeyCode(levels, row);
        const std::string_view level = levels.cell(row, 1);
        // The level must be exactly one digit from 1 to 3; "01", "4" and "" all throw.
        if (level.size() != 1 || level[0] < '1' || level[0] > '3') {
            throw BrokenTableError(levels, row, "level '" + std::string(level) + "' is none of 1, 2, 3");
        }
        // Because 0 marks an empty slot, a second row for the same code is caught here.
        if (m_levels[code] != 0) {
            throw BrokenTableError(levels, row, "character listed twice");
        }
        m_levels[code] = static_cast<std::uint8_t>(level[0] - '0');
    }
}

// Both text that is not one Chinese character and a character with no row give null; every
// accessor below builds its default on this.
const CharacterFacts::Row* CharacterFacts::find(GbkView character) const noexcept {
    const auto code = CharacterCode(character);
    if (!code) {
        return nullptr;
    }
    const auto found = m_rows.find(*code);
    return found == m_rows.end() ? nullptr : &found->second;
}

GbkView CharacterFacts::meaning(GbkView character) const noexcept {
    const Row* row = find(character);
    return row ? GbkView{row->meaning} : GbkView{};
}

Sentiment CharacterFacts::sentiment(GbkView character) const noexcept {
    const Row* row = find(character);
    return row ? row->sentiment : Sentiment::Neutral;
}

GbkView CharacterFacts::english(GbkView character) const noexcept {
    const Row* row = find(character);
    return row ? GbkView{row->english} : GbkView{};
}

int CharacterFacts::level(GbkView character) const noexcept {
    const auto code = CharacterCode(character);
    // Indexes the array directly, without a map lookup. It gives 0 both for an unlisted character
    // and for text that is not one character.
    return code ? m_levels[*code] : 0;
}

// The facts table's name reading comes first. Otherwise the first reading the pinyin table lists
// is used, or empty text when it lists none.
GbkText CharacterFacts::nameReading(GbkView character) const {
    if (const Row* row = find(character)) {
        return GbkText{GbkView{row->nameReading}};
    }
    std::vector<GbkText> readings = m_pinyin.readings(character);
    return readings.empty() ? GbkText{} : std::move(readings.front());
}

double CharacterFacts::maleShare(GbkView character) const noexcept {
    const Row* row = find(character);
    // 0 for an unlisted character, which looks the same as a listed share of 0.
    return row ? row->maleShare : 0.0;
}

double CharacterFacts::femaleShare(GbkView character) const noexcept {
    const Row* row = find(character);
    return row ? row->femaleShare : 0.0;
}

int CharacterFacts::radical(GbkView character) const noexcept {
    const Row* row = find(character);
    return row ? row->radical : 0;
}

} // namespace velmora::knowledge
