#include "ui/RankedNamesModel.h"

#include "analysis/ScoreSummary.h"
#include "analysis/SoundCheck.h"
#include "analysis/SourceFinder.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Strokes.h"
#include "ui/UiText.h"

namespace velmora::ui {

RankedNamesModel::RankedNamesModel(const knowledge::KnowledgeTables& tables, QObject* parent)
    : QAbstractTableModel(parent), m_tables(tables) {}

int RankedNamesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_names.names.size());
}

int RankedNamesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant RankedNamesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const QStringList headers{QStringLiteral("名字"), QStringLiteral("评分"), QStringLiteral("评分构成"),
                                     QStringLiteral("音韵"), QStringLiteral("出处"), QStringLiteral("字义"),
                                     QStringLiteral("笔画")};
    return section >= 0 && section < headers.size() ? QVariant(headers[section]) : QVariant();
}

void RankedNamesModel::show(RankedNames names) {
    beginResetModel();
    m_names = std::move(names);
    m_texts.assign(m_names.names.size(), std::nullopt);
    endResetModel();
}

generation::ListedRow RankedNamesModel::listedRow(int row) const {
    const generation::RankedName& name = m_names.names.at(static_cast<std::size_t>(row));
    return {m_names.surname + name.given, name.given, name.score};
}

const RankedNamesModel::RowTexts& RankedNamesModel::texts(int row) const {
    std::optional<RowTexts>& cached = m_texts[static_cast<std::size_t>(row)];
    if (cached) {
        return *cached;
    }
    const generation::RankedName& name = m_names.names[static_cast<std::size_t>(row)];
    RowTexts texts;
    texts.parts = FromGbk(analysis::ScorePartsSummary(*name.explained, m_names.firstMissing));
    texts.sound = FromGbk(analysis::SoundVerdictText(analysis::SoundVerdictOf(
        m_tables, m_names.surname, name.given, analysis::NameSoundOptions(m_tables, m_names.sex))));
    if (const auto found = analysis::FindSources(m_tables, name.given, 1); !found.empty()) {
        const analysis::SourceMatch& best = found.front();
        texts.source = FromGbk(best.text);
        QStringList where{FromGbk(best.book)};
        for (const GbkView part : {best.title, best.author}) {
            if (!part.empty()) {
                where << FromGbk(part);
            }
        }
        texts.sourceDetail = where.join(QStringLiteral(" · ")) + QLatin1Char('\n') + texts.source;
    }
    QStringList meanings;
    QStringList strokes;
    for (const GbkText& character : SplitCharacters(name.given)) {
        const int count = knowledge::TraditionalStrokes(m_tables, character);
        texts.strokes += count;
        strokes << FromGbk(character) + QString::number(count);
        meanings << FromGbk(character) + QStringLiteral("：") + FromGbk(m_tables.facts().meaning(character));
    }
    texts.meanings = meanings.join(QStringLiteral("；"));
    texts.strokesDetail = strokes.join(QStringLiteral(" + "));
    cached = std::move(texts);
    return *cached;
}

QVariant RankedNamesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const generation::RankedName& name = m_names.names[static_cast<std::size_t>(index.row())];
    switch (role) {
    case RankRole:
        return index.row();
    case GivenNameRole:
        return FromGbk(name.given);
    case Qt::TextAlignmentRole:
        return index.column() == ScoreColumn || index.column() == StrokesColumn
                   ? QVariant(Qt::AlignCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case SortRole:
        switch (index.column()) {
        case NameColumn:
            return index.row(); // the ranking's own order
        case ScoreColumn:
            return name.score;
        case StrokesColumn:
            return texts(index.row()).strokes;
        default:
            return data(index, Qt::DisplayRole);
        }
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return FromGbk(m_names.surname + name.given);
        case ScoreColumn:
            return name.score;
        case PartsColumn:
            return texts(index.row()).parts;
        case SoundColumn:
            return texts(index.row()).sound;
        case SourceColumn:
            return texts(index.row()).source;
        case MeaningColumn:
            return texts(index.row()).meanings;
        case StrokesColumn:
            return texts(index.row()).strokes;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        switch (index.column()) {
        case PartsColumn:
            return texts(index.row()).parts;
        case SourceColumn:
            return texts(index.row()).sourceDetail;
        case MeaningColumn:
            return texts(index.row()).meanings;
        case StrokesColumn:
            return texts(index.row()).strokesDetail;
        default:
            return {};
        }
    default:
        return {};
    }
}

} // namespace velmora::ui
