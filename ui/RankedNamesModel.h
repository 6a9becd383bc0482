// The rows of the ranked-names table: each ranked name, its score, and the texts that explain it, worked out only
// for the names the table holds and only when first shown.
#pragma once

#include "generation/ListedRow.h"
#include "generation/RankedSearch.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::ui {

// What a ranking found, with what the table needs to explain it.
struct RankedNames {
    GbkText surname;
    generation::Sex sex = generation::Sex::Male;
    GbkText firstMissing;                      // the chart's first missing element; empty when none is missing
    std::vector<generation::RankedName> names; // best first
};

class RankedNamesModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankedNamesModel)

public:
    enum Column { NameColumn, ScoreColumn, PartsColumn, SoundColumn, SourceColumn, MeaningColumn, StrokesColumn };
    static constexpr int kColumns = StrokesColumn + 1;

    // What a row stands for, beside its text.
    enum Role {
        SortRole = Qt::UserRole + 1, // the value the column sorts by: numbers for the score and strokes
        RankRole,                    // int, the row's place in the ranking (0 the best)
        GivenNameRole,               // QString
    };

    explicit RankedNamesModel(const knowledge::KnowledgeTables& tables, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void show(RankedNames names);
    const RankedNames& names() const noexcept { return m_names; }

    // The ranked name of row (in ranking order) as a listed row: full name, given name and score.
    generation::ListedRow listedRow(int row) const;

private:
    struct RowTexts {
        QString parts, partsDetail, sound, source, sourceDetail, meanings, strokesDetail;
        int strokes = 0;
    };
    const RowTexts& texts(int row) const;

    const knowledge::KnowledgeTables& m_tables;
    RankedNames m_names;
    mutable std::vector<std::optional<RowTexts>> m_texts;
};

} // namespace velmora::ui
