/*
 * Keeps each appended ListedRow together with its display text, converted from GBK once when the
 * row is appended, and serves them to views as one flat list. The display and tooltip roles both
 * give that text, and the custom roles give the row's full name, given name and score. append and
 * clear wrap their changes in Qt's insert and reset notifications, so attached views stay in step
 * with m_entries. WholeRowDelegate draws each row's display text and shrinks the font when the
 * text is wider than the row.
 */
#include "ui/models/ListedRowModel.h"

#include "ui/support/UiText.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

namespace velmora::ui {

ListedRowModel::ListedRowModel(QObject* parent) : QAbstractListModel(parent) {}

int ListedRowModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant ListedRowModel::data(const QModelIndex& index, int role) const {
    // An invalid index, or one past the last entry, gets an empty QVariant instead of a read
    // outside m_entries.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const Entry& entry = m_entries[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return entry.text;
    case FullNameRole:
        return FromGbk(entry.row.fullName);
    case GivenNameRole:
        return FromGbk(entry.row.givenName);
    case ScoreRole:
        return entry.row.score;
    default:
        return {};
    }
}

void ListedRowModel::append(const std::vector<generation::ListedRow>& rows) {
    if (rows.empty()) {
        return;
    }
    // The new rows take positions first to first + n - 1; with 5 rows listed and 3 appended, rows
    // 5 to 7 are announced.
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(rows.size()) - 1);
    // Grows by doubling: a run appends a slice at a time, and growing by each slice alone would copy every row
    // listed so far at every slice.
    const std::size_t needed = m_entries.size() + rows.size();
    if (needed > m_entries.capacity()) {
        // For example, 90 entries held in a capacity of 100 with 20 appended reserve 200, not 110.
        m_entries.reserve(std::max(needed, 2 * m_entries.capacity()));
    }
    for (const generation::ListedRow& row : rows) {
        m_entries.push_back({row, FromGbk(RowText(row))});
    }
    endInsertRows();
}

void ListedRowModel::clear() {
    // An empty list is left alone, so attached views are not reset for nothing.
    if (m_entries.empty()) {
        return;
    }
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

const generation::ListedRow& ListedRowModel::row(int index) const {
    // at() throws std::out_of_range past the end, and a negative index turns into a huge size_t
    // and throws too.
    return m_entries.at(static_cast<std::size_t>(index)).row;
}

const QString& ListedRowModel::text(int index) const {
    return m_entries.at(static_cast<std::size_t>(index)).text;
}

void WholeRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem fitted = option;
    const QString text = index.data(Qt::DisplayRole).toString();
    // The text's room: the row less the item's own margins on both sides.
    const int room = option.rect.width() - 2 * (option.fontMetrics.horizontalAdvance(QLatin1Char(' ')) / 2 + 3);
    const int width = option.fontMetrics.horizontalAdvance(text);
    // Shrinks only a row that overflows, with positive room and a font sized in pixels, since
    // pixelSize() is -1 for a font sized in points. The new size scales by room / width with a
    // floor of 8; a 12-pixel text 300 wide in 200 of room gets 12 × 200 / 300 = 8 pixels.
    if (width > room && room > 0 && option.font.pixelSize() > 0) {
        const int pixels = std::max(8, option.font.pixelSize() * room / width);
        fitted.font.setPixelSize(pixels);
        fitted.fontMetrics = QFontMetrics(fitted.font);
    }
    // No eliding, so the text is drawn whole even when the 8-pixel floor still leaves it wider
    // than the row.
    fitted.textElideMode = Qt::ElideNone;
    QStyledItemDelegate::paint(painter, fitted, index);
}

} // namespace velmora::ui
