/*
 * Presents the names of one ranking as table rows, with texts built from each name's quality,
 * score parts, sound verdict, source and character details. show replaces the ranking inside a
 * model reset, pads or cuts details to one entry per name and empties a per-row text cache. texts
 * fills that cache lazily the first time a row is asked for, so display cells, tooltips and
 * detailHtml share one GBK conversion per row. data answers display, tooltip, alignment and sort
 * roles column by column, and detailHtml builds a separate rich-text page for one row.
 */
#include "ui/models/RankedNamesModel.h"

#include "analysis/NameQuality.h"
#include "analysis/ScoreSummary.h"
#include "analysis/SoundBlock.h"
#include "analysis/SoundCheck.h"
#include "ui/support/UiText.h"

#include <QStringList>
#include <algorithm>

namespace velmora::ui {

namespace {

// 优：…；可商榷：… in one line; the pros and cons one per line in detail.
void WordProsAndCons(const analysis::NameQuality& quality, QString& line, QString& detail) {
    // Converts each GBK point and joins the results with separator.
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
        // In detail each point stands on its own line behind "· ", under its heading.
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
    // A flat table: only the invisible root has rows, and no cell has children.
    return parent.isValid() ? 0 : static_cast<int>(m_names.names.size());
}

int RankedNamesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant RankedNamesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Vertical headers and every other role fall back to the base class, which numbers the rows.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    static const QStringList headers{
        QStringLiteral("名字"),           QStringLiteral("推荐度"),   QStringLiteral("评分"),
        QStringLiteral("优点与可商榷点"), QStringLiteral("评分构成"), QStringLiteral("音韵"),
        QStringLiteral("出处"),           QStringLiteral("字义"),     QStringLiteral("笔画")};
    // A section beyond the nine headers gets an empty header.
    return section >= 0 && section < headers.size() ? QVariant(headers[section]) : QVariant();
}

void RankedNamesModel::show(RankedNames names) {
    beginResetModel();
    m_names = std::move(names);
    // Details shorter than names are padded with default NameDetails, and longer ones cut, so
    // indexing details by row in data, texts and detailHtml stays in bounds.
    m_names.details.resize(m_names.names.size());
    // One empty cache slot per name; the texts of the previous ranking are dropped inside the
    // reset, so no view can read them for the new rows.
    m_texts.assign(m_names.names.size(), std::nullopt);
    endResetModel();
}

QString RankedNamesModel::detailHtml(int row) const {
    // A row outside the ranking gives an empty page.
    if (row < 0 || row >= rowCount()) {
        return {};
    }
    const generation::RankedName& name = m_names.names[static_cast<std::size_t>(row)];
    const analysis::NameDetails& details = m_names.details[static_cast<std::size_t>(row)];
    // Every text from the tables is HTML-escaped, so a character such as < in a sentence or
    // meaning stays text and never becomes markup.
    const auto escaped = [](const GbkText& text) { return FromGbk(text).toHtmlEscaped(); };
    const auto heading = [](const QString& text) { return QStringLiteral("<h4>%1</h4>").arg(text); };
    const auto list = [&](const std::vector<GbkText>& points) {
        QString html = QStringLiteral("<ul>");
        for (const GbkText& point : points) {
            html += QStringLiteral("<li>%1</li>").arg(escaped(point));
        }
        return html + QStringLiteral("</ul>");
    };

    QString html = QStringLiteral("<h2>%1</h2>").arg(escaped(m_names.surname + name.given));
    if (name.quality) {
        const analysis::NameQuality& quality = *name.quality;
        html += heading(QStringLiteral("推荐度 %1").arg(quality.value));
        html += QStringLiteral("<table cellspacing=\"2\">");
        // Each part is shown against the maximum at the same position, kQualityMaxima[i], as
        // points/maximum beside its reason.
        for (std::size_t i = 0; i < quality.parts.size(); ++i) {
            const analysis::QualityPart& part = quality.parts[i];
            html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2/%3</td><td>%4</td></tr>")
                        .arg(escaped(GbkText{analysis::QualityAspectName(part.aspect)}))
                        .arg(part.points)
                        .arg(analysis::kQualityMaxima[i])
                        .arg(escaped(part.reason));
        }
        html += QStringLiteral("</table>");
        if (!quality.pros.empty()) {
            html += heading(QStringLiteral("优点")) + list(quality.pros);
        }
        if (!quality.cons.empty()) {
            html += heading(QStringLiteral("可商榷点")) + list(quality.cons);
        }
    }
    html += heading(QStringLiteral("评分 %1").arg(name.score));
    // Reuses the score-parts text that texts caches for the 评分构成 column.
    html += QStringLiteral("<p>%1</p>").arg(texts(row).parts.toHtmlEscaped());

    html += heading(QStringLiteral("字义"));
    for (const analysis::CharacterDetails& character : details.characters) {
        html +=
            QStringLiteral("<p><b>%1</b>（%2画）：%3</p>")
                .arg(escaped(character.character))
                .arg(character.strokes)
                .arg(character.meaning.empty() ? QStringLiteral("暂无可靠释义") : escaped(GbkText{character.meaning}));
    }

    html += heading(QStringLiteral("出处"));
    if (details.source) {
        const analysis::SourceMatch& source = *details.source;
        QStringList where{escaped(GbkText{source.book})};
        // Title and author are added only when present, so the heading reads book · title · author
        // with gaps closed up.
        for (const GbkView part : {source.title, source.author}) {
            if (!part.empty()) {
                where << escaped(GbkText{part});
            }
        }
        // The sentence with the name's characters marked, counted in characters.
        const QString sentence = FromGbk(source.text);
        QString marked;
        std::size_t at = 0;
        for (const QChar* c = sentence.constBegin(); c != sentence.constEnd(); ++c, ++at) {
            QString one(*c);
            // A high surrogate takes its low half along, so a character outside the Basic
            // Multilingual Plane is one position, escaped and marked whole; positions in marks
            // then match characters, not UTF-16 units.
            if (c->isHighSurrogate() && c + 1 != sentence.constEnd()) {
                one += *++c;
            }
            // A character whose position is listed in marks is drawn bold in red.
            const bool mark = std::find(source.marks.begin(), source.marks.end(), at) != source.marks.end();
            marked += mark ? QStringLiteral("<b><font color=\"#c0392b\">%1</font></b>").arg(one.toHtmlEscaped())
                           : one.toHtmlEscaped();
        }
        html += QStringLiteral("<p>%1</p><p>%2</p>").arg(where.join(QStringLiteral(" · ")), marked);
    } else {
        html += QStringLiteral("<p>诗词中未找到这几个字相连或同在一句的好句子。</p>");
    }

    html +=
        heading(QStringLiteral("音韵：%1").arg(escaped(GbkText{analysis::SoundVerdictText(details.sound.verdict)})));
    for (const analysis::SoundReason& reason : details.sound.reasons) {
        // Each reason text is trimmed of surrounding blanks before it becomes a paragraph.
        html += QStringLiteral("<p>%1</p>").arg(FromGbk(analysis::SoundReasonText(reason)).trimmed().toHtmlEscaped());
    }
    return html;
}

generation::ListedRow RankedNamesModel::listedRow(int row) const {
    // at() throws std::out_of_range for a row outside the ranking.
    const generation::RankedName& name = m_names.names.at(static_cast<std::size_t>(row));
    return {m_names.surname + name.given, name.given, name.score};
}

const RankedNamesModel::RowTexts& RankedNamesModel::texts(int row) const {
    // The returned reference lives in m_texts and holds only until the next show replaces the
    // cache.
    std::optional<RowTexts>& cached = m_texts[static_cast<std::size_t>(row)];
    if (cached) {
        return *cached;
    }
    const generation::RankedName& name = m_names.names[static_cast<std::size_t>(row)];
    const analysis::NameDetails& details = m_names.details[static_cast<std::size_t>(row)];
    RowTexts texts;
    // Without a quality, the quality and pros-and-cons texts stay empty, and so do their cells and
    // tooltips.
    if (name.quality) {
        WordProsAndCons(*name.quality, texts.prosCons, texts.prosConsDetail);
        texts.quality = FromGbk(analysis::QualitySummary(*name.quality));
        // The tooltip text starts with the summary, then one line per aspect as its name, a
        // full-width space and its reason.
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
        // The source tooltip puts book · title · author on the first line and the sentence on the
        // second.
        texts.sourceDetail = where.join(QStringLiteral(" · ")) + QLatin1Char('\n') + texts.source;
    }
    QStringList meanings;
    QStringList strokes;
    for (const analysis::CharacterDetails& character : details.characters) {
        // Each character with its stroke count, joined by " + " for the strokes tooltip.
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
    // A name without a quality sorts as 0 but shows an empty cell in the 推荐度 column.
    const int quality = name.quality ? name.quality->value : 0;
    switch (role) {
    case RankRole:
        // The row index is the name's place in the ranking's own order.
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
            // Every other column sorts by its display text.
            return data(index, Qt::DisplayRole);
        }
    case Qt::DisplayRole:
        switch (index.column()) {
        case NameColumn:
            return FromGbk(m_names.surname + name.given);
        case QualityColumn:
            // An empty QVariant rather than 0, so a missing quality is not mistaken for a score of
            // zero.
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
        // Columns not listed here, such as the name and sound, have no tooltip.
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
