#include "knowledge/Pinyin.h"

#include "knowledge/KnowledgeTables.h"

namespace velmora::knowledge {

PinyinTable::PinyinTable(const EmbeddedTable& table, const PinyinFallback& fallback) : m_fallback(fallback) {
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        const auto code = CharacterCode(GbkView{table.cell(row, 0)});
        if (!code) {
            throw BrokenTableError(table, row, "not one Chinese character");
        }
        m_firstReading.emplace(*code, table.cell(row, 1)); // keeps the first row of a character
    }
}

GbkText PinyinTable::namePinyin(GbkView text, bool spaced) const {
    GbkText joined;
    for (std::size_t pos = 0; pos + 1 < text.size(); pos += 2) {
        const GbkView character = text.substr(pos, 2);
        const auto code = CharacterCode(character);
        const auto found = code ? m_firstReading.find(*code) : m_firstReading.end();
        joined += found != m_firstReading.end() ? GbkText{GbkView{found->second}} : m_fallback.reading(character);
        if (spaced) {
            joined += GbkView{" "};
        }
    }
    return joined;
}

SurnameReadings::SurnameReadings(const EmbeddedTable& table) {
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        if (!m_readings.emplace(table.cell(row, 0), table.cell(row, 1)).second) {
            throw BrokenTableError(table, row, "surname listed twice");
        }
    }
}

GbkView SurnameReadings::reading(GbkView surname) const {
    const auto found = m_readings.find(surname.bytes());
    return found == m_readings.end() ? GbkView{} : GbkView{found->second};
}

GbkText NamePinyin(const KnowledgeTables& tables, GbkView text, bool spaced) {
    return tables.pinyin().namePinyin(text, spaced);
}

GbkText SurnamePinyin(const KnowledgeTables& tables, GbkView surname) {
    const GbkView reading = tables.surnameReadings().reading(surname);
    return reading.empty() ? NamePinyin(tables, surname, false) : GbkText{reading};
}

} // namespace velmora::knowledge
