// The rows of a name list (the run's results or the kept candidates): each row's data and the text it shows.
#pragma once

#include "generation/ListedRow.h"

#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <vector>

namespace velmora::ui {

class ListedRowModel final : public QAbstractListModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListedRowModel)

public:
    // What a row stands for, beside its text (Qt::DisplayRole).
    enum Role {
        FullNameRole = Qt::UserRole + 1, // QString
        GivenNameRole,                   // QString
        ScoreRole,                       // int
    };

    explicit ListedRowModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    // Appends rows at the end in one insertion, whatever their number.
    void append(const std::vector<generation::ListedRow>& rows);
    void clear();

    // Row at index, 0-based; the index must be below rowCount().
    const generation::ListedRow& row(int index) const;
    const QString& text(int index) const;

private:
    struct Entry {
        generation::ListedRow row;
        QString text;
    };
    std::vector<Entry> m_entries;
};

// Draws a row in the list's font, and a row too wide for the list in a font just small enough to show it whole.
class WholeRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WholeRowDelegate)

public:
    explicit WholeRowDelegate(QObject* parent = nullptr) : QStyledItemDelegate(parent) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace velmora::ui
