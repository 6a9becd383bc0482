// MainWindow: the toolbar, the five pages and the event map of the desktop program.
#pragma once

#include "analysis/Report.h"
#include "generation/Candidate.h"
#include "generation/GenerationRun.h"

#include <QMainWindow>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

class QActionGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QTimer;
class QToolBar;
class QTreeWidget;

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::ui {

class Messages;

// What the window needs from outside: the knowledge tables, message boxes, where the name libraries are, how a web
// address is opened and what seeds a run.
struct MainWindowServices {
    const knowledge::KnowledgeTables& tables;
    Messages& messages;
    std::vector<std::filesystem::path> libraryFolders;
    std::function<void(const QUrl&)> openUrl; // the system browser in the program, a recorder in tests
    std::function<std::uint64_t()> clock;     // seeds each run together with the birth date
    // Puts text on the clipboard; false when the clipboard would not take it. Empty: the system clipboard.
    std::function<bool(const QString&)> setClipboardText = {};
};

// Puts text on the system clipboard and reads it back; false when the clipboard did not take it.
bool SetSystemClipboardText(const QString& text);

// Pages of the tab control, in order.
enum class Page { Naming = 0, Evaluation = 1, Numbers = 2, ThreeTalents = 3, Help = 4 };

class MainWindow final : public QMainWindow, private generation::SettingsSource, private generation::RowSink {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(MainWindowServices services, QWidget* parent = nullptr);
    ~MainWindow() override;

    // True while a generation run is going on.
    bool running() const noexcept { return m_run != nullptr; }
    const analysis::RunTraces& runTraces() const noexcept { return m_traces; }

    // How far a run goes between two visits of the event loop, in milliseconds.
    static constexpr int kRunSliceMilliseconds = 8;

signals:
    // A run has ended (by itself or by Stop); the window is idle again.
    void runFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the window
    void buildToolbar();
    QWidget* buildNamingPage();
    QWidget* buildEvaluationPage();
    QWidget* buildNumbersPage();
    QWidget* buildThreeTalentPage();
    QWidget* buildHelpPage();
    void connectSettings();

    // The event map
    void onToolbar(int index);
    void startRun();
    void stopRun();
    void runSlice();
    void finishRun();
    void clearCandidates();
    void copyCandidates();
    void evaluateListedName(QListWidgetItem* item);
    void evaluateTypedName();
    void openChartWindow();
    void showPage(Page page);

    // Reading the controls
    // The birth moment of four date boxes; none, after a message, when they name no moment the calendar covers.
    std::optional<BirthMoment> readMoment(const QLineEdit* yearBox, const QLineEdit* monthBox, const QLineEdit* dayBox,
                                          const QLineEdit* hourBox);
    bool readGbk(const QString& text, GbkText& gbk);
    void showReport(const std::vector<analysis::StyledLine>& lines);

    // SettingsSource: the settings in force, kept up to date as the controls change.
    generation::CandidateSettings current() const override { return m_settings; }
    void refreshSettings();

    // RowSink: the two lists.
    void clearResults() override;
    void appendResult(GbkView rowText) override;
    void appendCandidate(GbkView rowText) override;

    MainWindowServices m_services;
    analysis::RunTraces m_traces;
    generation::CandidateSettings m_settings;
    std::unique_ptr<generation::GenerationRun> m_run;
    QTimer* m_runTimer = nullptr;

    QToolBar* m_toolbar = nullptr;
    QActionGroup* m_toolbarGroup = nullptr;
    QTabWidget* m_tabs = nullptr;

    // Naming page
    QLineEdit* m_surname = nullptr;
    QComboBox* m_sex = nullptr;
    QComboBox* m_length = nullptr;
    QCheckBox* m_fixedCharOption = nullptr;
    QComboBox* m_position = nullptr;
    QLineEdit* m_fixedChar = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    QLineEdit* m_year = nullptr;
    QLineEdit* m_month = nullptr;
    QLineEdit* m_day = nullptr;
    QLineEdit* m_hour = nullptr;
    QLineEdit* m_minute = nullptr;
    QCheckBox* m_candidateOption = nullptr;
    QLineEdit* m_threshold = nullptr;
    QListWidget* m_results = nullptr;
    QListWidget* m_candidates = nullptr;

    // Evaluation page
    QLineEdit* m_evalSurname = nullptr;
    QLineEdit* m_evalGiven = nullptr;
    QLineEdit* m_evalYear = nullptr;
    QLineEdit* m_evalMonth = nullptr;
    QLineEdit* m_evalDay = nullptr;
    QLineEdit* m_evalHour = nullptr;
    QLineEdit* m_evalMinute = nullptr;
    QTextEdit* m_report = nullptr;
};

// The five reference addresses of the naming page's link buttons, in button order.
const std::vector<QUrl>& ReferenceLinks();

} // namespace velmora::ui
