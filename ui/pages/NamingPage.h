// The naming page (宝宝取名): the run's inputs, Start and Stop, the result and candidate lists and the link buttons.
#pragma once

#include "facilities/BirthMoment.h"
#include "facilities/Result.h"
#include "generation/GenerationRun.h"
#include "ui/services/RunController.h"

#include <QUrl>
#include <QWidget>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QModelIndex;
class QPushButton;
class QToolButton;

namespace velmora::ui {

class ListedRowModel;
class SourceLabel;

// The five boxes of a birth moment as typed: year, month, day, hour, minute.
struct DateTexts {
    QString year, month, day, hour, minute;
};

class NamingPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NamingPage)

public:
    // The lists show results and candidates; links are the link buttons' addresses, in button order.
    NamingPage(ListedRowModel& results, ListedRowModel& candidates, const std::vector<QUrl>& links,
               QWidget* parent = nullptr);

    // What a run starts from, as the page holds it now; fails for a text GBK cannot hold.
    Result<generation::StartRequest> startRequest() const;
    // The settings in force, kept up to date as the controls change.
    const generation::CandidateSettings& settings() const noexcept { return m_settings; }
    // The birth moment boxes as numbers; fails for a text GBK cannot hold.
    Result<BirthFields> birthFields() const;
    DateTexts dateTexts() const;
    QString surnameText() const;
    int lengthSetting() const;

    // The buttons as a run's state has them: Start while no run goes on (or one is stopping), Stop while one runs.
    void showRunState(RunState state);

    // The candidates' clipboard text: each row's text preceded by CR LF; empty when there are none.
    QString candidatesClipboardText() const;

    // The books a classics run may draw from, in the order the menu lists them; asked once, when the menu is first
    // needed.
    void setClassicsBooks(std::function<QStringList()> books);

signals:
    void startClicked();
    void stopClicked();
    void copyCandidatesClicked();
    // A row of either list was double-clicked.
    void rowActivated(const velmora::generation::ListedRow& row);
    void linkClicked(const QUrl& url);

private:
    void buildInputs();
    void buildLists();
    void buildFooter();
    void buildLinks(const std::vector<QUrl>& links);
    void refreshSettings();
    void activate(const ListedRowModel& model, const QModelIndex& index);

    // Where names come from (字库 or 诗词, with the books), the sound filter, and the source of the selected row.
    void buildSourceOptions();
    void fillBookMenu();
    void showBookChoice();
    void showRowSource(const ListedRowModel& model, const QModelIndex& index);

    ListedRowModel& m_resultModel;
    ListedRowModel& m_candidateModel;
    generation::CandidateSettings m_settings;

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
    QListView* m_results = nullptr;
    QListView* m_candidates = nullptr;

    QComboBox* m_nameSource = nullptr;
    QToolButton* m_books = nullptr;
    QMenu* m_bookMenu = nullptr;
    std::function<QStringList()> m_bookNames;
    QCheckBox* m_soundFilter = nullptr;
    SourceLabel* m_rowSource = nullptr;
};

// A caption written down a narrow column, one character to a line, its words parted by an empty line.
QString VerticalCaption(const QString& caption);

} // namespace velmora::ui
