// MainWindow: the shell of the desktop program. It places the toolbar, the tab control and the pages, and wires
// them to each other and to the run controller.
#pragma once

#include "analysis/Report.h"
#include "ui/pages/PreferencesPage.h"
#include "ui/pages/ShortlistPage.h"
#include "ui/services/RunController.h"

#include <QFuture>
#include <QMainWindow>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QActionGroup;
class QListView;
class QTabWidget;
class QToolBar;

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::ui {

class EvaluationPage;
class ListedRowModel;
class Messages;
class NamingPage;
class RankedNamesPage;
struct RankedPick;
class ShortlistPage;
class UserFiles;

// What the window needs from outside: the knowledge tables, message boxes, where the name libraries are, how a web
// address is opened and what seeds a run.
struct MainWindowServices {
    const knowledge::KnowledgeTables& tables;
    Messages& messages;
    std::vector<std::filesystem::path> libraryFolders;
    // Opens an address in the system browser; false when nothing could open it. A recorder in tests.
    std::function<bool(const QUrl&)> openUrl;
    std::function<std::uint64_t()> clock; // seeds each run together with the birth date
    // Puts text on the clipboard; false when the clipboard would not take it. Empty: the system clipboard.
    std::function<bool(const QString&)> setClipboardText = {};
    // Where the user's character lists are kept. Empty: the user's own preferences file.
    PreferencesFileSource preferencesFile = {};
    // The shortlist file. Empty: the user's own (userdata::ShortlistFilePath), as the command line uses it.
    std::filesystem::path shortlistFile = {};
    // Asks where an export goes. Empty: Qt's file dialog in Chinese (ChooseSaveFileInChinese).
    SaveFileChooser chooseSaveFile = {};
};

// Puts text on the system clipboard and reads it back; false when the clipboard did not take it.
bool SetSystemClipboardText(const QString& text);

// Pages of the tab control, in order.
enum class Page { Naming = 0, Evaluation = 1, Numbers = 2, ThreeTalents = 3, Help = 4 };

class MainWindow final : public QMainWindow {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // True while a generation run is going on (running or stopping).
    bool running() const noexcept { return m_runs->state() != RunState::Idle; }
    const analysis::RunTraces& runTraces() const noexcept { return m_traces; }
    RunController& runController() noexcept { return *m_runs; }

signals:
    // A run has ended (by itself or by Stop); the window is idle again.
    void runFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildToolbar();
    void onToolbar(int index);
    void showPage(Page page);
    void syncToolbar();
    void startRun();
    void copyCandidates();
    void evaluateListed(const generation::ListedRow& row);
    void evaluateTyped();
    void openLink(const QUrl& url);
    // Opens a tool window modally; a run waits while it is open.
    void openToolWindow(QDialog& window);
    void openChartWindow();
    // The 精选名字 page: its tab and its wiring.
    void buildRankedNamesPage();
    void evaluateRanked(const RankedPick& pick);

    // The shortlist page (备选名单) and the ways a name reaches it: either list of the naming page, the evaluation
    // page.
    void buildShortlistPage();
    void addListedToShortlist(const QListView* list);
    void addShownToShortlist();
    // Adds a scored entry through the user-files service (or shows why the name could not be scored); the outcome
    // comes back to shortlistAdded.
    void addToShortlist(const Result<userdata::ShortlistEntry>& scored);
    void shortlistAdded(int ticket, const QStringList& added, const QStringList& notices);
    // Evaluates the shortlist's row-th name with the inputs it was scored with.
    void evaluateShortlisted(int row);

    MainWindowServices m_services;
    analysis::RunTraces m_traces;
    ListedRowModel* m_resultModel = nullptr;
    ListedRowModel* m_candidateModel = nullptr;
    RunController* m_runs = nullptr;
    UserFiles* m_userFiles = nullptr;
    std::vector<int> m_shortlistAdds; // the tickets of the window's adds to the shortlist under way

    QToolBar* m_toolbar = nullptr;
    QActionGroup* m_toolbarGroup = nullptr;
    QTabWidget* m_tabs = nullptr;
    NamingPage* m_naming = nullptr;
    EvaluationPage* m_evaluation = nullptr;
    RankedNamesPage* m_ranked = nullptr;
    ShortlistPage* m_shortlist = nullptr;
    // The tables a report reads, built off the window's thread once the window is first shown.
    QFuture<void> m_warming;
};

// The five reference addresses of the naming page's link buttons, in button order.
const std::vector<QUrl>& ReferenceLinks();

} // namespace velmora::ui
