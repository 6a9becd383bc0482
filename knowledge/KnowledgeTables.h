// KnowledgeTables: everything Velmora knows about characters and numbers, each table built on first use, then only
// read.
#pragma once

#include "facilities/CnCalendar.h"
#include "facilities/PinyinFallback.h"
#include "facilities/TraditionalConverter.h"
#include "knowledge/CharacterFacts.h"
#include "knowledge/CharacterTaste.h"
#include "knowledge/ClassicPhrases.h"
#include "knowledge/Classics.h"
#include "knowledge/Elements.h"
#include "knowledge/LazyTable.h"
#include "knowledge/NameWords.h"
#include "knowledge/NumberTable.h"
#include "knowledge/Pinyin.h"
#include "knowledge/SoundWords.h"
#include "knowledge/StarSigns.h"
#include "knowledge/StemBranchElements.h"
#include "knowledge/Strokes.h"

namespace velmora::knowledge {

class KnowledgeTables {
public:
    // Builds nothing yet: each table is built from the built-in data on its first use, once, so that a call reads
    // only what it needs (the 81-number table alone for one row; OpenCC's dictionaries only for a traditional form).
    // An accessor's first call throws BrokenTableError for broken built-in data and std::runtime_error when OpenCC's
    // configuration or ICU's transliterator is missing. Threads may ask for a table first at the same time.
    KnowledgeTables() = default;
    KnowledgeTables(const KnowledgeTables&) = delete;
    KnowledgeTables& operator=(const KnowledgeTables&) = delete;

    // A new table is one LazyTable member below and one accessor here, defined in KnowledgeTables.cpp.
    const StrokeIndex& strokes() const;
    const NumberTable& numbers() const;
    const StemBranchElementTable& stemBranchElements() const;
    const TraditionalConverter& traditional() const;
    const ElementLists& elements() const;
    const PinyinTable& pinyin() const;
    const SurnameReadings& surnameReadings() const;
    const CnCalendar& calendar() const;
    const StarSignTable& starSigns() const;
    // The reference text of the 125 three-talent configurations (ThreeTalentText).
    const GbkText& threeTalentText() const;
    const CharacterFacts& facts() const;
    // How name characters read to a parent today, and the published top-ten names of newborns.
    const CharacterTaste& taste() const;
    const SoundWords& soundWords() const;
    const NameWords& nameWords() const;
    const ClassicsLibrary& classics() const;
    // The pairs of characters adjacent in a sentence of good sense (builds classics() first, if need be).
    const ClassicPhrases& classicPhrases() const;

private:
    // ICU's transliterator takes longer to build than all the built-in tables together, so it is built only when
    // the pinyin table lacks a character.
    class LazyIcuFallback final : public PinyinFallback {
    public:
        GbkText reading(GbkView character) const override;

    private:
        LazyTable<IcuPinyinFallback> m_icu;
    };

    LazyTable<NumberTable> m_numbers;
    LazyTable<StemBranchElementTable> m_stemBranchElements;
    LazyTable<StrokeIndex> m_strokes;
    LazyTable<TraditionalConverter> m_traditional;
    LazyTable<ElementLists> m_elements;
    LazyIcuFallback m_pinyinFallback;
    LazyTable<PinyinTable> m_pinyin;
    LazyTable<SurnameReadings> m_surnameReadings;
    LazyTable<CnCalendar> m_calendar;
    LazyTable<StarSignTable> m_starSigns;
    LazyTable<GbkText> m_threeTalentText;
    LazyTable<CharacterFacts> m_facts;
    LazyTable<CharacterTaste> m_taste;
    LazyTable<SoundWords> m_soundWords;
    LazyTable<NameWords> m_nameWords;
    LazyTable<ClassicsLibrary> m_classics;
    LazyTable<ClassicPhrases> m_classicPhrases;
};

// The traditional form of text, as many characters as it has; characters kept as written in names (范, 于 …),
// characters without another form and forms GBK cannot hold stay unchanged.
GbkText ToTraditional(const KnowledgeTables& tables, GbkView text);

} // namespace velmora::knowledge
