#include "knowledge/Strokes.h"

#include "knowledge/BuiltinTables.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Texts.h"

#include <limits>

namespace velmora::knowledge {

namespace {

constexpr std::size_t kCodeCount = 1u << 16;

struct StrokeRow {
    std::uint16_t code;
    int strokes;
};

// Reads row r of a `char strokes` table, checking the count against [1, maximum].
StrokeRow ReadRow(const EmbeddedTable& table, std::size_t row, int maximum) {
    const auto code = CharacterCode(GbkView{table.cell(row, 0)});
    const int strokes = ToInteger(GbkView{table.cell(row, 1)});
    if (!code) {
        throw BrokenTableError(table, row, "not one Chinese character");
    }
    if (strokes < 1 || strokes > maximum) {
        throw BrokenTableError(table, row, "stroke count out of range");
    }
    return {*code, strokes};
}

} // namespace

StrokeIndex::StrokeIndex()
    : m_numerology(kCodeCount, std::int8_t{-1}), m_display(kCodeCount, 0), m_ordinary(kCodeCount, 0) {
    constexpr int kMaximum = std::numeric_limits<std::int8_t>::max();
    const EmbeddedTable& numerology = data::kNumerologyStrokes;
    for (std::size_t row = 0; row < numerology.rowCount(); ++row) {
        const StrokeRow entry = ReadRow(numerology, row, kMaximum);
        if (m_numerology[entry.code] < 0) { // the first entry of a character counts
            m_numerology[entry.code] = static_cast<std::int8_t>(entry.strokes);
        }
    }
    const EmbeddedTable& display = data::kDisplayStrokes;
    for (std::size_t row = 0; row < display.rowCount(); ++row) {
        const StrokeRow entry = ReadRow(display, row, kMaximum);
        if (entry.strokes > m_display[entry.code]) { // the largest group holding a character wins
            m_display[entry.code] = static_cast<std::uint8_t>(entry.strokes);
        }
    }
    const EmbeddedTable& ordinary = data::kOrdinaryStrokes;
    for (std::size_t row = 0; row < ordinary.rowCount(); ++row) {
        const StrokeRow entry = ReadRow(ordinary, row, kMaximum);
        if (m_ordinary[entry.code] != 0) {
            throw BrokenTableError(ordinary, row, "character listed twice");
        }
        m_ordinary[entry.code] = static_cast<std::uint8_t>(entry.strokes);
    }
}

int LookupStroke(const KnowledgeTables& tables, GbkView text) noexcept {
    return tables.strokes().numerology(text);
}

int CharacterStrokes(const KnowledgeTables& tables, GbkView character) {
    if (const int strokes = tables.strokes().display(character); strokes > 0) {
        return strokes;
    }
    return TraditionalStrokes(tables, ToTraditional(tables, character));
}

int TraditionalStrokes(const KnowledgeTables& tables, GbkView character) noexcept {
    return tables.strokes().ordinary(character.substr(0, 2));
}

GbkText NameStrokeText(const KnowledgeTables& tables, GbkView text) {
    GbkText joined;
    for (const GbkText& character : SplitCharacters(text)) {
        if (!joined.empty()) {
            joined += text::kStrokeSeparator;
        }
        joined += FromInteger(CharacterStrokes(tables, character));
    }
    return joined;
}

} // namespace velmora::knowledge
