// KnowledgeTables: everything Velmora knows about characters and numbers, built once and then only read.
#pragma once

#include "facilities/TraditionalConverter.h"
#include "knowledge/NumberTable.h"
#include "knowledge/StemBranchElements.h"
#include "knowledge/Strokes.h"

namespace velmora::knowledge {

class KnowledgeTables {
public:
    // Builds every table from the built-in data: the 81-number table, the stem-branch elements, the stroke
    // indexes and the traditional-form converter. Throws BrokenTableError for broken built-in data and
    // std::runtime_error when OpenCC's configuration is missing.
    KnowledgeTables();
    KnowledgeTables(const KnowledgeTables&) = delete;
    KnowledgeTables& operator=(const KnowledgeTables&) = delete;

    const StrokeIndex& strokes() const noexcept { return m_strokes; }
    const NumberTable& numbers() const noexcept { return m_numbers; }
    const StemBranchElementTable& stemBranchElements() const noexcept { return m_stemBranchElements; }
    const TraditionalConverter& traditional() const noexcept { return m_traditional; }

private:
    NumberTable m_numbers;
    StemBranchElementTable m_stemBranchElements;
    StrokeIndex m_strokes;
    TraditionalConverter m_traditional;
};

// The traditional form of text, as many characters as it has; characters kept as written in names (范, 于 …),
// characters without another form and forms GBK cannot hold stay unchanged.
GbkText ToTraditional(const KnowledgeTables& tables, GbkView text);

} // namespace velmora::knowledge
