#include "ui/RankedNamesModel.h"

#include "analysis/NameQuality.h"
#include "analysis/ScoreSummary.h"
#include "analysis/SoundCheck.h"
#include "ui/UiText.h"

namespace velmora::ui {

namespace {

// 优：…；可商榷：… in one line; the pros and cons one per line in detail.
void WordProsAndCons(const analysis::NameQuality& quality, QString& line, QString& detail) {
    const auto join = [](const std::vector<GbkText>& points, const QString& separator) {
        QStringList texts;
        for (const GbkText& point : points) {
            texts << FromGbk(point);
        }
        return texts.join(separator);
    };
    QStringList parts;
    QStringList lines;
    if (!quality.pros.empty()) {
        parts << QStringLiteral("优：") + join(quality.pros, QStringLiteral("；"));
        lines << QStringLiteral("优点：\n· ") + join(quality.pros, QStringLiteral("\n· "));
    }
    if (!quality.cons.empty()) {
        parts << QStringLiteral("可商榷：") + join(quality.cons, QStringLiteral("；"));
        lines << QStringLiteral("可商榷点：\n· ") + join(quality.cons, QStringLiteral("\n· "));
    }
    line = parts.join(QStringLiteral("　"));
    detail = lines.join(QStringLiteral("\n"));
}

} // namespace

RankedNamesModel::RankedNamesModel(QObject* parent) : QAbstractTableModel(parent) {}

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
    static const QStringList headers{
        QStringLiteral("名字"),           QStringLiteral("推荐度"),   QStringLiteral("评分"),
        QStringLiteral("优点与可商榷点"), QStringLiteral("评分构成"), QStringLiteral("音韵"),
        QStringLiteral("出处"),           QStringLiteral("字义"),     QStringLiteral("笔画")};
    return section >= 0 && section < headers.size() ? QVariant(headers[section]) : QVariant();
}

void RankedNamesModel::show(RankedNames names) {
    beginResetModel();
    m_names = std::move(names);
    m_names.details.resize(m_names.names.size());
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
    const analysis::NameDetails& details = m_names.details[static_cast<std::size_t>(row)];
    RowTexts texts;
    if (name.quality) {
        WordProsAndCons(*name.quality, texts.prosCons, texts.prosConsDetail);
        texts.quality = FromGbk(analysis::QualitySummary(*name.quality));
        QStringList reasons{texts.quality};
        for (const analysis::QualityPart& part : name.quality->parts) {
            reasons << FromGbk(analysis::QualityAspectName(part.aspect)) + QStringLiteral("　") + FromGbk(part.reason);
        }
        texts.quality = reasons.join(QLatin1Char('\n'));
    }
    texts.parts = FromGbk(analysis::ScorePartsSummary(*name.explained, m_names.firstMissing));
    texts.sound = FromGbk(analysis::SoundVerdictText(details.sound.verdict));
    if (details.source) {
        const analysis::SourceMatch& best = *details.source;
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
    for (const analysis::CharacterDetails& character : details.characters) {
        strokes << FromGbk(character.character) + QString::number(character.strokes);
        meanings << FromGbk(character.character) + QStringLiteral("：") + FromGbk(character.meaning);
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
    const auto row = static_cast<std::size_t>(index.row());
    const generation::RankedName& name = m_names.names[row];
    const int quality = name.quality ? name.quality->value : 0;
    switch (role) {
    case RankRole:
        return index.row();
    case GivenNameRole:
        return FromGbk(name.given);
    case Qt::TextAlignmentRole:
        return index.column() == ScoreColumn || index.column() == QualityColumn || index.column() == StrokesColumn
                   ? QVariant(Qt::AlignCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case SortRole:
        switch (index.column()) {
        case NameColumn:
            return index.row(); // the ranking's own order
        case QualityColumn:
            return quality;
        case ScoreColumn:
            return name.score;
        case StrokesColumn:
            return m_names.details[row].strokes;
        default:
            return data(index, Qt::DisplayRole);
        }
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return FromGbk(m_names.surname + name.given);
        case QualityColumn:
            return name.quality ? QVariant(quality) : QVariant();
        case ScoreColumn:
            return name.score;
        case ProsConsColumn:
            return texts(index.row()).prosCons;
        case PartsColumn:
            return texts(index.row()).parts;
        case SoundColumn:
            return texts(index.row()).sound;
        case SourceColumn:
            return texts(index.row()).source;
        case MeaningColumn:
            return texts(index.row()).meanings;
        case StrokesColumn:
            return m_names.details[row].strokes;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        switch (index.column()) {
        case QualityColumn:
            return texts(index.row()).quality;
        case ProsConsColumn:
            return texts(index.row()).prosConsDetail;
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
