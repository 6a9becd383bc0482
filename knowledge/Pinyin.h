// Readings of characters and names in Latin letters with tone marks.
#pragma once

#include "facilities/EmbeddedTable.h"
#include "facilities/GbkText.h"
#include "facilities/PinyinFallback.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velmora::knowledge {

class KnowledgeTables;

// The first reading of each character, from a `char reading others` table, with a fall-back for the
// characters the table lacks.
class PinyinTable {
public:
    // The first row of a character counts. The table's cells and the fall-back must outlive this object.
    PinyinTable(const EmbeddedTable& table, const PinyinFallback& fallback);

    // The first reading of each two bytes of text from its first byte (a trailing odd byte is ignored),
    // joined; with spaced, each reading is followed by one blank.
    GbkText namePinyin(GbkView text, bool spaced) const;

    // Every reading of one character, the first reading first, then the others in table order, each once; the
    // fall-back's reading alone for a character the table lacks, and none for text that is not one character.
    std::vector<GbkText> readings(GbkView character) const;

private:
    struct Row {
        std::string_view first;
        std::string_view others; // comma-separated, possibly empty
    };
    std::unordered_map<std::uint16_t, Row> m_rows;
    const PinyinFallback& m_fallback;
};

// A table of surnames (simplified and traditional forms, compound ones too) and their readings as surnames.
class SurnameReadings {
public:
    // Throws BrokenTableError for a key listed twice.
    explicit SurnameReadings(const EmbeddedTable& table);
    // The reading of surname as a surname; empty when the table does not list it.
    GbkView reading(GbkView surname) const;

private:
    std::unordered_map<std::string_view, std::string_view> m_readings;
};

// The first reading of each character of text, joined, each followed by a blank when spaced (林 lín).
GbkText NamePinyin(const KnowledgeTables& tables, GbkView text, bool spaced);

// The reading of a surname as a surname (单 shàn, 尉迟 yùchí), else its NamePinyin without blanks.
GbkText SurnamePinyin(const KnowledgeTables& tables, GbkView surname);

} // namespace velmora::knowledge
