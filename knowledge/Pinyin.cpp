#include "knowledge/Pinyin.h"

#include "knowledge/KnowledgeTables.h"

#include <algorithm>

namespace velmora::knowledge {

PinyinTable::PinyinTable(const EmbeddedTable& table, const PinyinFallback& fallback) : m_fallback(fallback) {
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        const auto code = CharacterCode(GbkView{table.cell(row, 0)});
        if (!code) {
            throw BrokenTableError(table, row, "not one Chinese character");
        }
        m_rows.emplace(*code, Row{table.cell(row, 1), table.cell(row, 2)}); // keeps the first row of a character
    }
}

GbkText PinyinTable::namePinyin(GbkView text, bool spaced) const {
    GbkText joined;
    for (std::size_t pos = 0; pos + 1 < text.size(); pos += 2) {
        const GbkView character = text.substr(pos, 2);
        const auto code = CharacterCode(character);
        const auto found = code ? m_rows.find(*code) : m_rows.end();
        joined += found != m_rows.end() ? GbkText{GbkView{found->second.first}} : m_fallback.reading(character);
        if (spaced) {
            joined += GbkView{" "};
        }
    }
    return joined;
}

std::vector<GbkText> PinyinTable::readings(GbkView character) const {
    const auto code = CharacterCode(character);
    if (!code || character.size() != 2) {
        return {};
    }
    const auto found = m_rows.find(*code);
    if (found == m_rows.end()) {
        GbkText fallback = m_fallback.reading(character);
        return fallback.empty() ? std::vector<GbkText>{} : std::vector<GbkText>{std::move(fallback)};
    }
    std::vector<GbkText> all{GbkText{GbkView{found->second.first}}};
    std::string_view others = found->second.others;
    while (!others.empty()) {
        const std::size_t comma = others.find(',');
        GbkText reading{GbkView{others.substr(0, comma)}};
        if (!reading.empty() && std::find(all.begin(), all.end(), reading) == all.end()) {
            all.push_back(std::move(reading));
        }
        others = comma == std::string_view::npos ? std::string_view{} : others.substr(comma + 1);
    }
    return all;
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
