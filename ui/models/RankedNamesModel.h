// The rows of the ranked-names table: each ranked name, its 推荐度 and score, and the texts that explain it. The
// details (sound, source, meanings) are worked out with the ranking, off the window's thread; the table only words
// them.
#pragma once

#include "analysis/FavourableElements.h"
#include "analysis/NameDetails.h"
#include "generation/ListedRow.h"
#include "generation/RankedSearch.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

namespace velmora::ui {

// What a ranking found, with what the table needs to explain it.
struct RankedNames {
    GbkText surname;
    generation::Sex sex = generation::Sex::Male;
    GbkText firstMissing;                              // the chart's first missing element; empty when none is missing
    std::vector<generation::RankedName> names;         // best first
    std::vector<analysis::NameDetails> details;        // one per name, in the same order
    std::optional<analysis::FavourableElements> chart; // the birth chart's element strengths, when it could be read
};

class RankedNamesModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankedNamesModel)

public:
    enum Column {
        NameColumn,
        QualityColumn,
        ScoreColumn,
        ProsConsColumn,
        PartsColumn,
        SoundColumn,
        SourceColumn,
        MeaningColumn,
        StrokesColumn
    };
    static constexpr int kColumns = StrokesColumn + 1;

    // What a row stands for, beside its text.
    enum Role {
        SortRole = Qt::UserRole + 1, // the value the column sorts by: numbers for 推荐度, the score and strokes
        RankRole,                    // int, the row's place in the ranking (0 the best)
        GivenNameRole,               // QString
    };

    explicit RankedNamesModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void show(RankedNames names);
    const RankedNames& names() const noexcept { return m_names; }

    // Everything the table knows of the name of row (in ranking order), as rich text for the detail pane: 推荐度
    // with its parts, strong points and points to consider, the score taken apart, each character's meaning, the
    // source with the name's characters marked, the sound verdict and its reasons.
    QString detailHtml(int row) const;

    // The ranked name of row (in ranking order) as a listed row: full name, given name and score.
    generation::ListedRow listedRow(int row) const;

private:
    struct RowTexts {
        QString prosCons, prosConsDetail, quality, parts, sound, source, sourceDetail, meanings, strokesDetail;
    };
    const RowTexts& texts(int row) const;

    RankedNames m_names;
    mutable std::vector<std::optional<RowTexts>> m_texts;
};

} // namespace velmora::ui
