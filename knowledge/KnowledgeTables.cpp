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

const StrokeIndex& KnowledgeTables::strokes() const {
    return m_strokes.get([] { return std::make_unique<StrokeIndex>(); });
}

const NumberTable& KnowledgeTables::numbers() const {
    return m_numbers.get([] { return std::make_unique<NumberTable>(); });
}

const StemBranchElementTable& KnowledgeTables::stemBranchElements() const {
    return m_stemBranchElements.get([] { return std::make_unique<StemBranchElementTable>(); });
}

const TraditionalConverter& KnowledgeTables::traditional() const {
    return m_traditional.get([] { return std::make_unique<TraditionalConverter>(KeptAsWritten()); });
}

const ElementLists& KnowledgeTables::elements() const {
    return m_elements.get([] { return std::make_unique<ElementLists>(data::kElements); });
}

const PinyinTable& KnowledgeTables::pinyin() const {
    return m_pinyin.get([this] { return std::make_unique<PinyinTable>(data::kPinyin, m_pinyinFallback); });
}

const SurnameReadings& KnowledgeTables::surnameReadings() const {
    return m_surnameReadings.get([] { return std::make_unique<SurnameReadings>(data::kSurnameReadings); });
}

const CnCalendar& KnowledgeTables::calendar() const {
    return m_calendar.get([] { return std::make_unique<CnCalendar>(); });
}

GbkText KnowledgeTables::LazyIcuFallback::reading(GbkView character) const {
    return m_icu.get([] { return std::make_unique<IcuPinyinFallback>(); }).reading(character);
}

const StarSignTable& KnowledgeTables::starSigns() const {
    return m_starSigns.get([] { return std::make_unique<StarSignTable>(data::kStarSigns); });
}

const GbkText& KnowledgeTables::threeTalentText() const {
    return m_threeTalentText.get([] { return std::make_unique<GbkText>(ThreeTalentText()); });
}

const CharacterFacts& KnowledgeTables::facts() const {
    return m_facts.get(
        [this] { return std::make_unique<CharacterFacts>(data::kCharFacts, data::kCharLevels, pinyin()); });
}

const CharacterTaste& KnowledgeTables::taste() const {
    return m_taste.get(
        [] { return std::make_unique<CharacterTaste>(data::kCharTaste, data::kTopNames, data::kTasteSources); });
}

const SoundWords& KnowledgeTables::soundWords() const {
    return m_soundWords.get([] {
        return std::make_unique<SoundWords>(data::kSoundWords, data::kOrdinaryWords, data::kCommonSurnames,
                                            data::kCommonReadings);
    });
}

const NameWords& KnowledgeTables::nameWords() const {
    return m_nameWords.get([] { return std::make_unique<NameWords>(data::kNameWords, data::kFamousNames); });
}

const ClassicsLibrary& KnowledgeTables::classics() const {
    return m_classics.get([] { return std::make_unique<ClassicsLibrary>(data::kClassics); });
}

const ClassicPhrases& KnowledgeTables::classicPhrases() const {
    return m_classicPhrases.get([this] { return std::make_unique<ClassicPhrases>(classics()); });
}

GbkText ToTraditional(const KnowledgeTables& tables, GbkView text) {
    return tables.traditional().toTraditional(text);
}

} // namespace velmora::knowledge
