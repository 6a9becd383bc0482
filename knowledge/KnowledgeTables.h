// KnowledgeTables: everything Velmora knows about characters and numbers, built once and then only read.
#pragma once

#include "facilities/CnCalendar.h"
#include "facilities/PinyinFallback.h"
#include "facilities/TraditionalConverter.h"
#include "knowledge/CharacterFacts.h"
#include "knowledge/Classics.h"
#include "knowledge/Elements.h"
#include "knowledge/NumberTable.h"
#include "knowledge/Pinyin.h"
#include "knowledge/StarSigns.h"
#include "knowledge/SoundWords.h"
#include "knowledge/StemBranchElements.h"
#include "knowledge/Strokes.h"

namespace velmora::knowledge {

class KnowledgeTables {
public:
    // Builds every table from the built-in data: the 81-number table, the stem-branch elements, the stroke
    // indexes, the element lists, the readings, the calendar, the traditional-form converter, the star signs, the
    // three-talent text, the character facts, the sound-check words and the classics' index. Throws
    // BrokenTableError for broken built-in data and std::runtime_error when OpenCC's configuration or ICU's
    // transliterator is missing.
    KnowledgeTables();
    KnowledgeTables(const KnowledgeTables&) = delete;
    KnowledgeTables& operator=(const KnowledgeTables&) = delete;

    const StrokeIndex& strokes() const noexcept { return m_strokes; }
    const NumberTable& numbers() const noexcept { return m_numbers; }
    const StemBranchElementTable& stemBranchElements() const noexcept { return m_stemBranchElements; }
    const TraditionalConverter& traditional() const noexcept { return m_traditional; }
    const ElementLists& elements() const noexcept { return m_elements; }
    const PinyinTable& pinyin() const noexcept { return m_pinyin; }
    const SurnameReadings& surnameReadings() const noexcept { return m_surnameReadings; }
    const CnCalendar& calendar() const noexcept { return m_calendar; }
    const StarSignTable& starSigns() const noexcept { return m_starSigns; }
    // The reference text of the 125 three-talent configurations (ThreeTalentText), built once.
    const GbkText& threeTalentText() const noexcept { return m_threeTalentText; }
    const CharacterFacts& facts() const noexcept { return m_facts; }
    const SoundWords& soundWords() const noexcept { return m_soundWords; }
    const ClassicsLibrary& classics() const noexcept { return m_classics; }

private:
    NumberTable m_numbers;
    StemBranchElementTable m_stemBranchElements;
    StrokeIndex m_strokes;
    TraditionalConverter m_traditional;
    ElementLists m_elements;
    IcuPinyinFallback m_pinyinFallback;
    PinyinTable m_pinyin;
    SurnameReadings m_surnameReadings;
    CnCalendar m_calendar;
    StarSignTable m_starSigns;
    GbkText m_threeTalentText;
    CharacterFacts m_facts;
    SoundWords m_soundWords;
    ClassicsLibrary m_classics;
};

// The traditional form of text, as many characters as it has; characters kept as written in names (范, 于 …),
// characters without another form and forms GBK cannot hold stay unchanged.
GbkText ToTraditional(const KnowledgeTables& tables, GbkView text);

} // namespace velmora::knowledge
