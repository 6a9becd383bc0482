/*
 * Shows the shortlist file as a seven-column table and drives the changes made to it. A scored
 * entry is added straight through the store. Moves, removals and note edits are handed to the
 * UserFiles service, whose busy state disables the changing buttons and whose failures make a
 * visible page relist the file. Each refill goes through show(), which keeps m_entries as the
 * rows' source, caches each name's checks and reselects the name held in m_moving. Selected rows
 * feed a comparison, a name card or a CSV export. The comparison dialog lays a Comparison out in
 * fixed-width columns and prints it to PDF through ComparisonHtml and WriteComparisonPdf.
 */
#include "ui/pages/ShortlistPage.h"

#include "analysis/SoundCheck.h"
#include "generation/ShortlistTexts.h"
#include "ui/dialogs/NameCard.h"
#include "ui/pages/PageWidgets.h"
#include "ui/services/UserFiles.h"
#include "ui/support/Messages.h"
#include "ui/support/PdfFile.h"
#include "ui/support/UiText.h"

#include <QDateTime>
#include <QFileDialog>
#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace velmora::ui {

namespace {

namespace st = generation::shortlist_text;

// A table text with its "%1", "%2" … filled in.
QString Text(GbkView text, const QStringList& args = {}) {
    QString filled = FromGbk(text);
    // Each pass fills the lowest-numbered %n still left, so args go in order: with "%1 与 %2" and
    // {"a", "b"}, the first pass fills %1 and the second fills %2.
    for (const QString& arg : args) {
        filled = filled.arg(arg);
    }
    return filled;
}

// When an entry was added, in local time: "2026-12-14 06:45"; as stored when it is no ISO 8601 time.
QString AddedText(const std::string& added) {
    const QString stored = QString::fromStdString(added);
    // A stored text that does not parse, an empty one included, gives an invalid time and is shown
    // as stored.
    const QDateTime time = QDateTime::fromString(stored, Qt::ISODate);
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")) : stored;
}

// A read-only cell showing text, its whole text as a tool tip when it may not fit.
QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    // Without Qt::ItemIsEditable, the table's edit triggers open no editor on these cells; only
    // the note cell, which is built without Cell, can be edited.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setToolTip(text);
    return item;
}

QString CellText(const std::optional<GbkText>& text) {
    // An absent check shows as an empty cell.
    return text ? FromGbk(*text) : QString();
}

} // namespace

ShortlistPage::ShortlistPage(const knowledge::KnowledgeTables& tables, Messages& messages, UserFiles& files,
                             SaveFileChooser chooseSaveFile, QWidget* parent)
    : QWidget(parent), m_tables(tables), m_messages(messages), m_files(files),
      m_chooseSaveFile(std::move(chooseSaveFile)) {
    setObjectName(QStringLiteral("备选名单"));

    m_table = new QTableWidget(0, 7, this);
    m_table->setObjectName(QStringLiteral("备选名单列表"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("姓名"), QStringLiteral("评分"), QStringLiteral("音韵"),
                                        QStringLiteral("出处"), QStringLiteral("字义"), QStringLiteral("备注"),
                                        QStringLiteral("加入时间")});
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Edits start on a double-click, on the platform edit key, or on a click on a selected cell,
    // but only the note cells carry the editable flag.
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::SelectedClicked);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->setDefaultSectionSize(26);
    m_table->horizontalHeader()->setHighlightSections(false);
    // Name, score, sound and time keep their widths; 出处, 字义 and 备注 share the rest of the page's width, so the
    // table shows whole at the smallest window and gives the longer texts the room of a larger one.
    const int widths[] = {70, 40, 40, 150, 140, 100, 110};
    for (int column = 0; column < 7; ++column) {
        m_table->setColumnWidth(column, widths[column]);
    }
    // Stretch sections ignore the widths set just above, so those widths hold only for columns 0,
    // 1, 2 and 6.
    for (const int shared : {3, 4, 5}) {
        m_table->horizontalHeader()->setSectionResizeMode(shared, QHeaderView::Stretch);
    }
    // itemChanged also fires while show() fills the cells; noteEdited drops those signals through
    // m_showing.
    connect(m_table, &QTableWidget::itemChanged, this, &ShortlistPage::noteEdited);

    auto* hint =
        new QLabel(QStringLiteral("双击“备注”一栏可以填写或修改备注；按住 Ctrl 键可以选中几个名字一起比较。"), this);
    hint->setObjectName(QStringLiteral("标签_备选提示"));
    hint->setFixedHeight(22);
    hint->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));

    // Buttons with a null action are wired after the loop, because their slots take a step
    // argument that this member-pointer type cannot carry.
    const struct {
        const char* name;
        QString caption;
        void (ShortlistPage::*action)();
    } buttons[] = {
        {"按钮_上移", QStringLiteral("上移"), nullptr},
        {"按钮_下移", QStringLiteral("下移"), nullptr},
        {"按钮_删除备选", QStringLiteral("删除"), &ShortlistPage::removeSelected},
        {"按钮_比较", QStringLiteral("比较选中的名字"), &ShortlistPage::compareSelected},
        {"按钮_名片", QStringLiteral("名片"), &ShortlistPage::showCard},
        {"按钮_导出备选", QStringLiteral("导出为表格（CSV）"), &ShortlistPage::exportCsv},
    };
    // The table takes whatever room the window gives; the hint and the buttons stay one row each below it.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    layout->addWidget(m_table, 1);
    layout->addWidget(hint);
    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    for (const auto& button : buttons) {
        QPushButton* made = MakeButton(this, button.name, button.caption);
        // Each button is at least 72 pixels wide, or its hint width plus 12: a caption whose hint
        // is 100 wide gets 112.
        made->setFixedSize(std::max(72, made->sizeHint().width() + 12), 28);
        row->addWidget(made);
        if (button.action != nullptr) {
            connect(made, &QPushButton::clicked, this, button.action);
        }
    }
    row->addStretch(1);
    layout->addLayout(row);
    // findChild finds these buttons by the object names given in the table above, so these strings
    // must match those entries.
    connect(findChild<QPushButton*>(QStringLiteral("按钮_上移")), &QPushButton::clicked, this,
            [this] { moveSelected(-1); });
    connect(findChild<QPushButton*>(QStringLiteral("按钮_下移")), &QPushButton::clicked, this,
            [this] { moveSelected(1); });

    // A change waits for the one before: the rows it names are those of the file as last shown.
    const QList<QPushButton*> changing{findChild<QPushButton*>(QStringLiteral("按钮_上移")),
                                       findChild<QPushButton*>(QStringLiteral("按钮_下移")),
                                       findChild<QPushButton*>(QStringLiteral("按钮_删除备选"))};
    // follow runs once now, so the buttons start in the service's current state, and again on each
    // busyChanged. Clearing m_moving once the service is idle stops later refills from reselecting
    // the moved name.
    const auto follow = [this, changing](bool busy) {
        for (QPushButton* button : changing) {
            button->setEnabled(!busy);
        }
        if (!busy) {
            m_moving.reset();
        }
    };
    follow(m_files.busy());
    connect(&m_files, &UserFiles::busyChanged, this, follow);
    // A change refused (a name another copy removed meanwhile, a lock held too long) has been reported by the window:
    // the page shows the file as it is.
    connect(&m_files, &UserFiles::failed, this, [this] {
        // Only a visible page with a readable shortlist path relists, and it does so without
        // messages, because the window has already reported the failure.
        if (isVisible() && m_files.shortlistFile()) {
            relist(false);
        }
    });
}

// Builds the store on first use from the service's shortlist path and keeps it in m_store. While
// the path cannot be had, each call shows the error and returns nullopt, so a later call can still
// succeed.
std::optional<userdata::ShortlistStore> ShortlistPage::store() {
    if (!m_store) {
        const Result<std::filesystem::path>& file = m_files.shortlistFile();
        if (!file) {
            ShowError(m_messages, this, file.error());
            return std::nullopt;
        }
        m_store.emplace(*file);
    }
    return m_store;
}

void ShortlistPage::refresh() {
    relist(true);
}

// Returns whether the file could be listed. On a read error the table is emptied, so old rows are
// not left showing as if current. reportErrors only governs that message, because store() always
// reports its own failure.
bool ShortlistPage::relist(bool reportErrors) {
    const std::optional<userdata::ShortlistStore> shortlist = store();
    if (!shortlist) {
        return false;
    }
    const Result<userdata::ShortlistListing> listed = shortlist->list();
    if (!listed) {
        if (reportErrors) {
            ShowError(m_messages, this, listed.error());
        }
        show({});
        return false;
    }
    show(listed->entries);
    return true;
}

// Adds synchronously through the store, not through the service. If the add fails, the page
// relists quietly so it shows the file as it is. When nothing is added, the store's notice is
// shown instead. A new entry is taken to be the last row and is selected.
bool ShortlistPage::add(const Result<userdata::ShortlistEntry>& scored) {
    if (!scored) {
        ShowError(m_messages, this, scored.error());
        return false;
    }
    const std::optional<userdata::ShortlistStore> shortlist = store();
    if (!shortlist) {
        return false;
    }
    const Result<userdata::AddOutcome> outcome = shortlist->add(*scored);
    if (!outcome) {
        ShowError(m_messages, this, outcome.error());
        relist(false);
        return false;
    }
    show(outcome->entries);
    const QString name = FromGbk(scored->fullName());
    if (outcome->added) {
        select(static_cast<int>(m_entries.size()) - 1);
        m_messages.show(this, Text(st::kAdded, {name}), MessageIcon::Information);
    } else {
        m_messages.show(this, QString::fromStdString(outcome->notice), MessageIcon::Information);
    }
    return outcome->added;
}

// Checks are worked out once for each full name and cached in m_details, so later refills reuse
// them. The key is the name alone, so an entry keeps the checks first made for its name.
const userdata::ExportDetails& ShortlistPage::details(const userdata::ShortlistEntry& entry) {
    const QString name = FromGbk(entry.fullName());
    auto found = m_details.find(name);
    if (found == m_details.end()) {
        found = m_details.insert(name, generation::ShortlistDetails(m_tables, entry));
    }
    return *found;
}

void ShortlistPage::show(const std::vector<userdata::ShortlistEntry>& entries) {
    m_entries = entries;
    // m_showing marks the fill, so noteEdited ignores the itemChanged signals that the fill
    // raises.
    m_showing = true;
    // clearContents deletes the old items but keeps the row count; setRowCount then sizes the
    // table to the entries.
    m_table->clearContents();
    m_table->setRowCount(static_cast<int>(m_entries.size()));
    for (int row = 0; row < static_cast<int>(m_entries.size()); ++row) {
        const userdata::ShortlistEntry& entry = m_entries[static_cast<std::size_t>(row)];
        const userdata::ExportDetails& checks = details(entry);
        m_table->setItem(row, NameColumn, Cell(FromGbk(entry.fullName())));
        QTableWidgetItem* score = Cell(QString::number(entry.score));
        score->setTextAlignment(Qt::AlignCenter);
        m_table->setItem(row, ScoreColumn, score);
        QTableWidgetItem* sound = Cell(CellText(checks.sound));
        sound->setTextAlignment(Qt::AlignCenter);
        // Any verdict other than the text of SoundVerdict::Good, compared as GBK text, is shown in
        // red. An absent verdict leaves the cell empty and uncoloured.
        if (checks.sound && *checks.sound != GbkView(analysis::SoundVerdictText(analysis::SoundVerdict::Good))) {
            sound->setForeground(QColor(255, 0, 0));
        }
        m_table->setItem(row, SoundColumn, sound);
        m_table->setItem(row, SourceColumn, Cell(CellText(checks.source)));
        m_table->setItem(row, MeaningsColumn, Cell(CellText(checks.meanings)));
        // The note cell keeps the default flags, editable included, unlike the items made by Cell.
        auto* note = new QTableWidgetItem(FromGbk(entry.note));
        note->setToolTip(QStringLiteral("双击修改备注"));
        m_table->setItem(row, NoteColumn, note);
        m_table->setItem(row, AddedColumn, Cell(AddedText(entry.added)));
        // After a move, the refill reselects the moved name wherever the file now has it.
        if (m_moving && entry.fullName() == GbkView(*m_moving)) {
            select(row);
        }
    }
    m_showing = false;
}

// Sorted ascending, so rows follow the table's order whatever order the user selected them in.
std::vector<int> ShortlistPage::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ShortlistPage::select(int row) {
    // An out-of-range row leaves the selection as it was.
    if (row >= 0 && row < m_table->rowCount()) {
        m_table->clearSelection();
        m_table->selectRow(row);
        m_table->setCurrentCell(row, NameColumn);
    }
}

void ShortlistPage::moveSelected(int step) {
    const std::vector<int> rows = selectedRows();
    // Exactly one row must be selected to move it.
    if (rows.size() != 1) {
        m_messages.show(this, Text(st::kChooseOne), MessageIcon::Information);
        return;
    }
    const int row = rows.front();
    const int target = row + step;
    // A move past either end is dropped without a message: row 0 with step -1 gives target -1, and
    // the last row with step 1 gives the row count.
    if (target < 0 || target >= static_cast<int>(m_entries.size())) {
        return;
    }
    // The moved name stays selected, wherever the file then has it.
    m_moving = m_entries[static_cast<std::size_t>(row)].fullName();
    // The target is an index into the file as last shown, and the service carries out the move.
    m_files.moveInShortlist(*m_moving, static_cast<std::size_t>(target));
}

void ShortlistPage::removeSelected() {
    const std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        m_messages.show(this, Text(st::kChooseOne), MessageIcon::Information);
        return;
    }
    // The names are collected first, then one removal per name is queued with the service. Because
    // entries are named rather than counted, rows that shift after each removal do not matter.
    std::vector<GbkText> names;
    for (const int row : rows) {
        names.push_back(m_entries[static_cast<std::size_t>(row)].fullName());
    }
    for (GbkText& name : names) {
        m_files.removeFromShortlist(std::move(name));
    }
}

void ShortlistPage::noteEdited(QTableWidgetItem* item) {
    // Ignores fills by show(), other columns and rows beyond m_entries.
    if (m_showing || item == nullptr || item->column() != NoteColumn ||
        item->row() >= static_cast<int>(m_entries.size())) {
        return;
    }
    const userdata::ShortlistEntry& entry = m_entries[static_cast<std::size_t>(item->row())];
    const QString typed = item->text();
    // An unchanged text is dropped, so opening and closing the editor writes nothing.
    if (typed == FromGbk(entry.note)) {
        return;
    }
    // A note that GBK cannot hold is refused, and the queued refill puts the cell back to the
    // stored note.
    Result<GbkText> note = ToGbk(typed);
    if (!note) {
        ShowError(m_messages, this, note.error());
        // Shown after the edit has finished: the table must not be refilled under its open editor.
        QMetaObject::invokeMethod(
            this, [this] { show(m_entries); }, Qt::QueuedConnection);
        return;
    }
    // The file as saved comes back through the service's shortlistChanged, after the editor has closed.
    m_files.setShortlistNote(entry.fullName(), std::move(note).value());
}

void ShortlistPage::compareSelected() {
    const std::vector<int> rows = selectedRows();
    std::vector<userdata::ShortlistEntry> chosen;
    for (const int row : rows) {
        chosen.push_back(m_entries[static_cast<std::size_t>(row)]);
    }
    // The number of selected names must lie within generation's compare bounds, or the user is
    // asked to choose again.
    if (chosen.size() < generation::kMinCompared || chosen.size() > generation::kMaxCompared) {
        m_messages.show(this, Text(st::kChooseToCompare), MessageIcon::Information);
        return;
    }
    Result<generation::Comparison> comparison = generation::CompareEntries(m_tables, chosen);
    if (!comparison) {
        ShowError(m_messages, this, comparison.error());
        return;
    }
    ComparisonDialog dialog(std::move(comparison).value(), m_messages, m_chooseSaveFile, this);
    // exec runs the dialog modally; the dialog lives on the stack only for that time.
    dialog.exec();
}

void ShortlistPage::showCard() {
    const std::vector<int> rows = selectedRows();
    if (rows.size() != 1) {
        m_messages.show(this, Text(st::kChooseOne), MessageIcon::Information);
        return;
    }
    const Result<generation::NameCard> card =
        generation::MakeNameCard(m_tables, m_entries[static_cast<std::size_t>(rows.front())]);
    if (!card) {
        ShowError(m_messages, this, card.error());
        return;
    }
    NameCardDialog dialog(*card, m_messages, m_chooseSaveFile, this);
    dialog.exec();
}

void ShortlistPage::exportCsv() {
    // The file as it is now is what goes out; one that cannot be read has been reported and nothing is written.
    if (!relist(true)) {
        return;
    }
    const QString file = m_chooseSaveFile(this, QStringLiteral("导出备选名单"), QStringLiteral("备选名单.csv"),
                                          QStringLiteral("CSV 表格 (*.csv)"));
    // An empty path means the user cancelled the save dialog.
    if (file.isEmpty()) {
        return;
    }
    // The export time is taken now, in seconds since the epoch, and each entry's details come from
    // the same cache that the table uses.
    const std::string csv =
        userdata::ExportCsv(m_entries, static_cast<std::time_t>(QDateTime::currentSecsSinceEpoch()),
                            [this](const userdata::ShortlistEntry& entry) { return details(entry); });
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file untouched.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(csv.data(), static_cast<qint64>(csv.size())) != static_cast<qint64>(csv.size()) || !out.commit()) {
        m_messages.show(this, Text(st::kExportFailed, {file, out.errorString()}), MessageIcon::Warning);
        return;
    }
    m_messages.show(this, Text(st::kExported, {file}), MessageIcon::Information);
}

ComparisonDialog::ComparisonDialog(generation::Comparison comparison, Messages& messages,
                                   SaveFileChooser chooseSaveFile, QWidget* parent)
    : QDialog(parent), m_comparison(std::move(comparison)), m_messages(messages),
      m_chooseSaveFile(std::move(chooseSaveFile)) {
    setObjectName(QStringLiteral("比较窗口"));
    setWindowTitle(FromGbk(m_comparison.title));
    const int columns = static_cast<int>(m_comparison.names.size());
    const int rows = static_cast<int>(m_comparison.rows.size());
    constexpr int kLabelWidth = 72;
    constexpr int kColumnWidth = 240;
    // The width grows with the names: 72 for the labels, 240 for each name and 40 of margin, so
    // three names give 72 + 720 + 40 = 832 pixels. The height stays at 680.
    setFixedSize(kLabelWidth + kColumnWidth * columns + 16 + 24, 680);

    auto* table = new QTableWidget(rows, columns, this);
    table->setObjectName(QStringLiteral("比较表"));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->setWordWrap(true);
    table->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    QStringList names;
    for (const GbkText& name : m_comparison.names) {
        names << FromGbk(name);
    }
    table->setHorizontalHeaderLabels(names);
    QFont heading = table->horizontalHeader()->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 2);
    table->horizontalHeader()->setFont(heading);
    table->setFocusPolicy(Qt::NoFocus);
    table->verticalHeader()->setFixedWidth(kLabelWidth);
    table->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int column = 0; column < columns; ++column) {
        table->setColumnWidth(column, kColumnWidth);
    }
    QStringList labels;
    for (int row = 0; row < rows; ++row) {
        const generation::ComparisonRow& shown = m_comparison.rows[static_cast<std::size_t>(row)];
        labels << FromGbk(shown.label);
        for (int column = 0; column < columns; ++column) {
            // Each row is read by column index, so it needs one cell for each name.
            auto* item = new QTableWidgetItem(FromGbk(shown.cells[static_cast<std::size_t>(column)]));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
            table->setItem(row, column, item);
        }
    }
    table->setVerticalHeaderLabels(labels);
    // The table fills the dialog less 8-pixel margins and a 48-pixel strip at the bottom that
    // holds the buttons.
    table->setGeometry(8, 8, width() - 16, height() - 56);

    QPushButton* pdf = MakeButton(this, "按钮_导出PDF", QStringLiteral("导出为 PDF（可打印）"));
    // The PDF button spans from 308 to 128 pixels short of the right edge and the close button
    // from 116 to 8, leaving 12 pixels between them.
    pdf->setGeometry(width() - 8 - 300, height() - 40, 180, 30);
    QPushButton* close = MakeButton(this, "按钮_关闭比较", QStringLiteral("关闭"));
    close->setGeometry(width() - 8 - 108, height() - 40, 108, 30);
    connect(pdf, &QPushButton::clicked, this, &ComparisonDialog::exportPdf);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Row heights are fitted after every cell and column width is set, so wrapped text in
    // 240-pixel columns shows whole.
    table->resizeRowsToContents();
}

void ComparisonDialog::exportPdf() {
    QStringList names;
    for (const GbkText& name : m_comparison.names) {
        names << FromGbk(name);
    }
    const QString file = m_chooseSaveFile(this, QStringLiteral("导出比较结果"),
                                          QStringLiteral("名字比较（%1）.pdf").arg(names.join(QStringLiteral("、"))),
                                          QStringLiteral("PDF 文件 (*.pdf)"));
    if (file.isEmpty()) {
        return;
    }
    // A returned text is the failure; nullopt means the PDF was written.
    if (const std::optional<QString> failure = WriteComparisonPdf(m_comparison, file)) {
        m_messages.show(this, Text(st::kExportFailed, {file, *failure}), MessageIcon::Warning);
        return;
    }
    m_messages.show(this, Text(st::kPdfExported, {file}), MessageIcon::Information);
}

QString ComparisonHtml(const generation::Comparison& comparison) {
    const auto html = [](GbkView text) {
        // Text is escaped before line breaks become <br>, so < and & in a name show as text while
        // multi-line cells keep their breaks.
        return FromGbk(text).toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    };
    QString out = QStringLiteral("<h3 style=\"color:#c00000\">%1</h3>").arg(html(comparison.title));
    out += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\" width=\"100%\""
                          " style=\"border-color:#999999; border-collapse:collapse\">");
    out += QStringLiteral("<tr><th width=\"9%\"></th>");
    for (const GbkText& name : comparison.names) {
        out += QStringLiteral("<th style=\"font-size:13pt\">%1</th>").arg(html(name));
    }
    out += QStringLiteral("</tr>");
    for (const generation::ComparisonRow& row : comparison.rows) {
        out += QStringLiteral("<tr><td style=\"background-color:#eeeeee\"><b>%1</b></td>").arg(html(row.label));
        for (const GbkText& cell : row.cells) {
            out += QStringLiteral("<td>%1</td>").arg(html(cell));
        }
        out += QStringLiteral("</tr>");
    }
    out += QStringLiteral("</table>");
    out += QStringLiteral("<p style=\"color:#808080\">Velmora · %1</p>")
               .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    return out;
}

std::optional<QString> WriteComparisonPdf(const generation::Comparison& comparison, const QString& file) {
    QFont font;
    // The families are tried in the order listed.
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK TC")});
    font.setPointSize(9);
    QFont bold = font;
    bold.setBold(true);
    // A4 landscape with a 12 mm margin on every side.
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(12, 12, 12, 12),
                             QPageLayout::Millimeter);
    // The callback lays the HTML table into the writer through a QTextDocument and returns true on
    // every path, so any failure text comes from SavePdf.
    return SavePdf(file, layout, FromGbk(comparison.title), {font, bold}, [&](QPdfWriter& writer) {
        QTextDocument document;
        document.setDefaultFont(font);
        document.setHtml(ComparisonHtml(comparison));
        document.print(&writer);
        return true;
    });
}

} // namespace velmora::ui
