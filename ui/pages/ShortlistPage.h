// The shortlist page (备选名单): the names the user keeps, in the user's order, with their checks and notes; moving,
// removing and comparing them, and exporting the list as CSV and a comparison as PDF. Every change goes through the
// shortlist file, made off the window's thread by the user-files service, and the page shows the file as it is after
// each change.
#pragma once

#include "facilities/Result.h"
#include "generation/ShortlistReview.h"
#include "ui/support/FileDialogs.h"
#include "userdata/Shortlist.h"

#include <QDialog>
#include <QHash>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

class QTableWidget;
class QTableWidgetItem;

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::ui {

class Messages;
class UserFiles;

class ShortlistPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShortlistPage)

public:
    // The columns of the page's table, in order.
    enum Column { NameColumn, ScoreColumn, SoundColumn, SourceColumn, MeaningsColumn, NoteColumn, AddedColumn };

    // The page changes the file through files, whose shortlistChanged the window answers with refresh() while the
    // page is shown.
    ShortlistPage(const knowledge::KnowledgeTables& tables, Messages& messages, UserFiles& files,
                  SaveFileChooser chooseSaveFile, QWidget* parent = nullptr);

    // Reads the file again and shows it; a file that cannot be read is reported and the page shows no entries.
    void refresh();
    // Adds a scored entry (or shows why the name could not be scored), then shows the file; true when added. Made on
    // the calling thread, waiting for the file's lock: the window adds through the user-files service instead.
    bool add(const Result<userdata::ShortlistEntry>& scored);

    const std::vector<userdata::ShortlistEntry>& entries() const noexcept { return m_entries; }

private:
    std::optional<userdata::ShortlistStore> store();
    // Shows the file as it is now; a file that cannot be read shows as no entries, reported when asked (false).
    bool relist(bool reportErrors);
    void show(const std::vector<userdata::ShortlistEntry>& entries);
    std::vector<int> selectedRows() const;
    void select(int row);
    void moveSelected(int step);
    void removeSelected();
    void noteEdited(QTableWidgetItem* item);
    void compareSelected();
    void showCard();
    void exportCsv();
    const userdata::ExportDetails& details(const userdata::ShortlistEntry& entry);

    const knowledge::KnowledgeTables& m_tables;
    Messages& m_messages;
    UserFiles& m_files;
    SaveFileChooser m_chooseSaveFile;
    std::optional<userdata::ShortlistStore> m_store;
    std::vector<userdata::ShortlistEntry> m_entries;
    QHash<QString, userdata::ExportDetails> m_details; // by full name: the checks depend on the name alone
    QTableWidget* m_table = nullptr;
    bool m_showing = false;          // the table is being filled: its item changes are no edits
    std::optional<GbkText> m_moving; // the name of the move under way, kept selected wherever the file puts it
};

// The comparison of two to four entries, side by side, with its export as PDF.
class ComparisonDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ComparisonDialog)

public:
    ComparisonDialog(generation::Comparison comparison, Messages& messages, SaveFileChooser chooseSaveFile,
                     QWidget* parent = nullptr);

private:
    void exportPdf();

    generation::Comparison m_comparison;
    Messages& m_messages;
    SaveFileChooser m_chooseSaveFile;
};

// The comparison as an HTML table, for printing.
QString ComparisonHtml(const generation::Comparison& comparison);

// Writes the comparison to file as a printable PDF (A4, landscape); the reason when it cannot.
std::optional<QString> WriteComparisonPdf(const generation::Comparison& comparison, const QString& file);

} // namespace velmora::ui
