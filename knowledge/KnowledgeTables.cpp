#include "knowledge/KnowledgeTables.h"

#include "knowledge/BuiltinTables.h"
#include "knowledge/ThreeTalentText.h"

namespace velmora::knowledge {

namespace {

std::vector<GbkText> KeptAsWritten() {
    const EmbeddedTable& table = data::kKeptAsWritten;
    std::vector<GbkText> kept;
    kept.reserve(table.rowCount());
    for (std::size_t row = 0; row < table.rowCount(); ++row) {
        kept.emplace_back(GbkView{table.cell(row, 0)});
    }
    return kept;
}

} // namespace

KnowledgeTables::KnowledgeTables()
    : m_traditional(KeptAsWritten()), m_elements(data::kElements), m_pinyin(data::kPinyin, m_pinyinFallback),
      m_surnameReadings(data::kSurnameReadings), m_starSigns(data::kStarSigns), m_threeTalentText(ThreeTalentText()),
      m_facts(data::kCharFacts, data::kCharLevels, m_pinyin),
      m_soundWords(data::kSoundWords, data::kOrdinaryWords, data::kCommonSurnames, data::kCommonReadings),
      m_classics(data::kClassics) {}

GbkText ToTraditional(const KnowledgeTables& tables, GbkView text) {
    return tables.traditional().toTraditional(text);
}

} // namespace velmora::knowledge
