// The ranked-names page (精选名字): the best names of every name the naming inputs can form, filtered, in a
// sortable table that explains each score; a double-click evaluates a name, and a name can go to the shortlist.
#pragma once

#include "facilities/Result.h"
#include "generation/ListedRow.h"
#include "generation/RankedSearch.h"
#include "ui/pages/NamingPage.h"
#include "userdata/Preferences.h"
#include "userdata/Shortlist.h"
#include "userdata/UserPaths.h"

#include <QFutureWatcher>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSortFilterProxyModel;
class QSpinBox;
class QTableView;
class QTextBrowser;

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::userdata {
struct Preferences;
}

namespace velmora::ui {

class ElementStrengthChart;
class Messages;
class RankedNamesModel;
class UserFiles;

// The naming inputs a ranking starts from, as the naming page holds them when the ranking starts.
struct RankSeed {
    generation::RankRequest request; // surname, sex, birth, length, generation character and place; the page adds
                                     // the library folders and the user's avoided characters and sounds
    DateTexts date;                  // the birth boxes as typed, for the evaluation of a ranked name
    // Where names come from: the naming page's choice, when it offers one; else the page's own.
    std::optional<NameSource> source;
};

// Reads the naming inputs; fails for a text GBK cannot hold.
using RankSeedReader = std::function<Result<RankSeed>()>;

// The naming inputs of the naming page, through its accessors; fails for a text GBK cannot hold.
Result<RankSeed> NamingInputsOf(const NamingPage& naming);

// A ranked name chosen for evaluation, with the inputs it was ranked with.
struct RankedPick {
    QString surname;
    generation::ListedRow row;
    int length = 2;
    DateTexts date;
};

class RankedNamesPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RankedNamesPage)

public:
    // The names come from the libraries in libraryFolders; inputs reads the naming inputs at each ranking; the
    // user's lists and the shortlist are those of files.
    RankedNamesPage(const knowledge::KnowledgeTables& tables, Messages& messages,
                    std::vector<std::filesystem::path> libraryFolders, RankSeedReader inputs, UserFiles& files,
                    QWidget* parent = nullptr);
    ~RankedNamesPage() override;

    // How many names a ranking lists at first; 更多 doubles it.
    static constexpr int kFirstTop = 100;

    // True while a ranking is being worked out.
    bool ranking() const noexcept { return m_pending != nullptr; }

    struct Outcome; // what one ranking gives

signals:
    // A ranking has been shown, or has failed with its message shown.
    void rankingFinished();
    // A ranked name was double-clicked.
    void nameActivated(const velmora::ui::RankedPick& pick);

private:
    void buildFilters();
    void buildTable();
    void startRanking(int top);
    Result<generation::RankFilters> readFilters(const userdata::Preferences& preferences) const;
    // The order, 允许叠字, the favoured characters and the elements the user named, into the request; the error
    // of elements that cannot be read.
    std::optional<Error> readQualityChoices(const userdata::Preferences& preferences,
                                            generation::RankRequest& request) const;
    void finishRanking(QFutureWatcher<std::shared_ptr<Outcome>>* watcher);
    void showWorking(bool working);
    void activate(const QModelIndex& index);
    void addSelectedToShortlist();
    void shortlistAdded(int ticket, const QStringList& added, const QStringList& notices);
    void syncAddButton();
    // The ranks (rows in ranking order) of the selected rows, best first.
    std::vector<int> selectedRanks() const;
    void showDetail();

    const knowledge::KnowledgeTables& m_tables;
    Messages& m_messages;
    std::vector<std::filesystem::path> m_libraryFolders;
    RankSeedReader m_inputs;
    UserFiles& m_files;
    int m_addTicket = 0; // the add to the shortlist under way; 0 for none
    int m_top = kFirstTop;
    // The ranking being worked out (the newest request), and those it superseded that still run.
    QFutureWatcher<std::shared_ptr<Outcome>>* m_pending = nullptr;
    std::vector<QFutureWatcher<std::shared_ptr<Outcome>>*> m_superseded;
    std::optional<RankSeed> m_shownSeed; // the inputs of the ranking shown
    QString m_statusShown;               // the status of the ranking shown, while another is worked out
    bool m_moreShown = false;

    RankedNamesModel* m_model = nullptr;
    QSortFilterProxyModel* m_sorted = nullptr;
    QComboBox* m_source = nullptr;
    QSpinBox* m_minScore = nullptr;
    QComboBox* m_order = nullptr;
    QCheckBox* m_favoured = nullptr;
    QCheckBox* m_favourable = nullptr;
    QCheckBox* m_allowDoubled = nullptr;
    QLineEdit* m_elements = nullptr;
    ElementStrengthChart* m_chart = nullptr;
    QComboBox* m_sound = nullptr;
    QCheckBox* m_withSource = nullptr;
    QCheckBox* m_levels12 = nullptr;
    QCheckBox* m_suppliesMissing = nullptr;
    QLineEdit* m_meaning = nullptr;
    QSpinBox* m_maxStrokes = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_more = nullptr;
    QPushButton* m_addToShortlist = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_busy = nullptr;
    QTableView* m_table = nullptr;
    QTextBrowser* m_detail = nullptr;
};

} // namespace velmora::ui
