/*
 * Builds and wires the program's main window: a vertical toolbar of eight checkable buttons beside
 * a tab control whose first five tabs follow the Page order, then the preferences, ranked-names
 * and shortlist pages. Every page change, whether from a button, a tab click or code, ends in
 * syncToolbar, which keeps exactly the current page's button checked or none. Runs go through a
 * RunController that reads the naming page's settings when it asks and is held while a modal tool
 * window is open. The user's files go through one UserFiles object shared by the pages, and names
 * reach the shortlist by tickets kept in m_shortlistAdds until shortlistAdded answers them.
 */
#include "ui/shell/MainWindow.h"

#include "facilities/MessageFormat.h"
#include "generation/ClassicsDraw.h"
#include "generation/ShortlistReview.h"
#include "generation/ShortlistTexts.h"
#include "knowledge/KnowledgeTables.h"
#include "ui/dialogs/ToolWindows.h"
#include "ui/models/ListedRowModel.h"
#include "ui/pages/EvaluationPage.h"
#include "ui/pages/NamingPage.h"
#include "ui/pages/PageWidgets.h"
#include "ui/pages/PreferencesPage.h"
#include "ui/pages/RankedNamesPage.h"
#include "ui/pages/ReferencePages.h"
#include "ui/pages/ShortlistPage.h"
#include "ui/services/UserFiles.h"
#include "ui/shell/Icons.h"
#include "ui/support/FileDialogs.h"
#include "ui/support/Messages.h"
#include "ui/support/UiText.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QListView>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>

namespace velmora::ui {

namespace {

// The window's size as specified, its smallest.
constexpr QSize kWindowSize{769, 648};

// The toolbar's buttons, top to bottom.
enum ToolbarButton {
    // Each value is also the index given to ToolbarIcon and the position of the button's action in
    // m_toolbarGroup, because buildToolbar adds the buttons in this order; onToolbar and
    // syncToolbar rely on that.
    kNamingButton = 0,
    kEvaluationButton = 1,
    kNumbersButton = 2,
    kThreeTalentsButton = 3,
    kCharElementButton = 4,
    kStarSignButton = 5,
    kChartButton = 6,
    kHelpButton = 7,
};

// The toolbar button that shows a page, or none (-1) for a page no button shows.
int ButtonOfPage(int page) {
    // A tab index is read as a Page; only these five cases name a button, so the later tabs
    // (preferences, ranked names, shortlist) and an index of -1 all give -1. The chart, element
    // and star-sign buttons open windows, so no page maps to them.
    switch (static_cast<Page>(page)) {
    case Page::Naming:
        return kNamingButton;
    case Page::Evaluation:
        return kEvaluationButton;
    case Page::Numbers:
        return kNumbersButton;
    case Page::ThreeTalents:
        return kThreeTalentsButton;
    case Page::Help:
        return kHelpButton;
    }
    return -1;
}

// The window's central area at the specified size: the toolbar and the tab control are placed as specified, and the
// tab control takes whatever the window grows by, so that the pages after the specified five get the room.
class CentralArea final : public QWidget {
public:
    // The tab control is placed only once setTabs gives it; until then resizes place nothing.
    explicit CentralArea(QWidget* parent = nullptr) : QWidget(parent) {}
    void setTabs(QTabWidget* tabs) {
        m_tabs = tabs;
        // Placed at once, so the tabs have their geometry before the first resize arrives.
        placeTabs();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        placeTabs();
    }

private:
    void placeTabs() {
        if (m_tabs != nullptr) {
            // Each side is the specified size or the area less the fixed margin, whichever is
            // larger; a central area 969 pixels wide gives tabs max(696, 969 − 73) = 896 wide.
            m_tabs->setGeometry(kTabs.x(), kTabs.y(), std::max(kTabs.width(), width() - kTabsRightMargin),
                                std::max(kTabs.height(), height() - kTabsBottomMargin));
        }
    }

    static constexpr QRect kTabs{72, 32, 696, 592};
    // Margins derived from the specified window: 769 − 696 = 73 on the right and 648 − 592 = 56 at
    // the bottom.
    static constexpr int kTabsRightMargin = kWindowSize.width() - kTabs.width();
    static constexpr int kTabsBottomMargin = kWindowSize.height() - kTabs.height();
    QTabWidget* m_tabs = nullptr;
};

} // namespace

bool SetSystemClipboardText(const QString& text) {
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    // The text is read back after setting it: a true result means the clipboard now holds exactly
    // this text, which copyCandidates needs before it reports success.
    clipboard->clear();
    clipboard->setText(text);
    return clipboard->text() == text;
}

const std::vector<QUrl>& ReferenceLinks() {
    // Built on the first call and kept to the end of the program, so the reference given to the
    // naming page stays valid.
    static const std::vector<QUrl> links{
        QUrl(QStringLiteral("https://zh.wikipedia.org/wiki/%E4%BA%94%E8%A1%8C")),                   // 五行
        QUrl(QStringLiteral("https://zh.wikipedia.org/wiki/%E5%85%AB%E5%AD%97")),                   // 八字
        QUrl(QStringLiteral("https://zh.wikipedia.org/wiki/%E5%86%9C%E5%8E%86")),                   // 农历
        QUrl(QStringLiteral("https://www.unicode.org/charts/unihan.html")),                         // Unihan
        QUrl(QStringLiteral("https://zh.wikipedia.org/wiki/%E6%B1%89%E8%AF%AD%E6%8B%BC%E9%9F%B3")), // 汉语拼音
    };
    return links;
}

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), m_services(std::move(services)) {
    // An empty setter is replaced, so copyCandidates can always call it.
    if (!m_services.setClipboardText) {
        m_services.setClipboardText = SetSystemClipboardText;
    }
    setWindowTitle(QStringLiteral("Velmora 2022版"));
    setWindowIcon(ApplicationIcon());
    // Opens at the specified size, which is also its smallest; the window may grow, never shrink below it.
    setGeometry(QRect(QPoint(50, 50), kWindowSize));
    setMinimumSize(kWindowSize);

    // Owned by the window; both must exist before the naming page and the run controller, which
    // take them by reference.
    m_resultModel = new ListedRowModel(this);
    m_candidateModel = new ListedRowModel(this);

    auto* central = new CentralArea(this);
    setCentralWidget(central);
    buildToolbar();
    // buildToolbar creates the toolbar without adding it to a toolbar area; reparented to the
    // central area it is a plain child placed by fixed geometry beside the tabs.
    m_toolbar->setParent(central);
    m_toolbar->setGeometry(8, 6, 64, 480);

    m_naming = new NamingPage(*m_resultModel, *m_candidateModel, ReferenceLinks());
    m_evaluation = new EvaluationPage(m_services.tables, m_traces);
    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("选择夹1"));
    central->setTabs(m_tabs);
    // The first five tabs go in Page order: showPage uses a Page value directly as the tab index,
    // so inserting a tab before these would show the wrong pages.
    m_tabs->addTab(m_naming, QStringLiteral("宝宝取名"));
    m_tabs->addTab(m_evaluation, QStringLiteral("姓名评测"));
    m_tabs->addTab(new NumbersPage(m_services.tables), QStringLiteral("81数理"));
    m_tabs->addTab(new ThreeTalentPage(m_services.tables), QStringLiteral("三才表"));
    m_tabs->addTab(new HelpPage, QStringLiteral("使用帮助"));

    // The user's character lists: a page after the original five, and the books of the classics for the naming page.
    // The user's files: read and changed off the window's thread, through one service for every page.
    UserFileLocator shortlistFile;
    if (!m_services.shortlistFile.empty()) {
        // An empty path leaves the locator without a target instead of one that returns an empty
        // path.
        shortlistFile = [file = m_services.shortlistFile]() -> Result<std::filesystem::path> { return file; };
    }
    // Created before the pages that take it by reference: preferences, ranked names and shortlist.
    m_userFiles = new UserFiles(m_services.preferencesFile, std::move(shortlistFile), this);
    m_userFiles->setObjectName(QStringLiteral("用户文件"));
    connect(m_userFiles, &UserFiles::failed, this, [this](const QString& message) {
        // The signal carries only text; the kind is read back from the service when the message
        // arrives.
        ShowError(m_services.messages, this, Error{message.toStdString(), m_userFiles->lastFailureKind()});
    });
    m_tabs->addTab(new PreferencesPage(m_services.messages, *m_userFiles), QStringLiteral("用字偏好"));
    buildRankedNamesPage();
    buildShortlistPage();
    // The shortlist page follows the file while it is shown; it reads it again whenever it is shown.
    connect(m_userFiles, &UserFiles::shortlistChanged, this, [this] {
        // Only a visible shortlist page is refreshed here; a hidden one is refreshed when its tab
        // is shown.
        if (m_tabs->currentWidget() == m_shortlist) {
            m_shortlist->refresh();
        }
    });
    // The list is built each time the naming page calls this, from tables captured by reference,
    // with each book's GBK title converted for display.
    m_naming->setClassicsBooks([&tables = m_services.tables] {
        QStringList books;
        for (const GbkText& book : generation::ClassicsBooks(tables.classics())) {
            books << FromGbk(book);
        }
        return books;
    });

    // The settings are read from the naming page whenever the controller calls the lambda, not
    // fixed here.
    m_runs = new RunController(
        m_services.tables, m_traces, *m_resultModel, *m_candidateModel, [this] { return m_naming->settings(); }, this);

    // A tab clicked directly also moves the toolbar's check.
    connect(m_tabs, &QTabWidget::currentChanged, this, &MainWindow::syncToolbar);
    connect(m_naming, &NamingPage::startClicked, this, &MainWindow::startRun);
    connect(m_naming, &NamingPage::stopClicked, m_runs, &RunController::stop);
    connect(m_naming, &NamingPage::copyCandidatesClicked, this, &MainWindow::copyCandidates);
    connect(m_naming, &NamingPage::rowActivated, this, &MainWindow::evaluateListed);
    connect(m_naming, &NamingPage::linkClicked, this, &MainWindow::openLink);
    connect(m_evaluation, &EvaluationPage::analyseClicked, this, &MainWindow::evaluateTyped);
    connect(m_runs, &RunController::stateChanged, m_naming, &NamingPage::showRunState);
    connect(m_runs, &RunController::finished, this, &MainWindow::runFinished);
}

MainWindow::~MainWindow() {
    // The tables outlive the window; the thread that builds them must not outlive it.
    m_warming.waitForFinished();
}

void MainWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // m_warming gets a future only on the first show, so later shows start nothing.
    if (m_warming.isValid()) {
        return;
    }
    // Each table is built on its first use, once (KnowledgeTables is safe to share between threads): building those
    // of a report now, beside the window, spares the first double-click the wait.
    m_warming = QtConcurrent::run([&tables = m_services.tables] {
        tables.strokes();
        tables.numbers();
        tables.stemBranchElements();
        tables.traditional();
        tables.elements();
        tables.pinyin();
        tables.surnameReadings();
        tables.calendar();
        tables.starSigns();
        tables.threeTalentText();
        tables.facts();
        tables.taste();
        tables.soundWords();
        tables.nameWords();
        tables.classics();
        tables.classicPhrases();
    });
}

void MainWindow::buildToolbar() {
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("工具条1"));
    m_toolbar->setOrientation(Qt::Vertical);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QFont small = m_toolbar->font();
    small.setPixelSize(11);
    m_toolbar->setFont(small);
    // No spacing or padding, so eight 58-pixel buttons fit the 480 pixels the constructor gives
    // the toolbar.
    m_toolbar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; } QToolButton { padding: 1px; }"));
    m_toolbarGroup = new QActionGroup(this);
    // A page that no button shows leaves every button released.
    m_toolbarGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const QStringList captions{QStringLiteral("宝宝取名"), QStringLiteral("姓名评测"), QStringLiteral("81数理表"),
                               QStringLiteral("三才表"),   QStringLiteral("汉字五行"), QStringLiteral("星座查询"),
                               QStringLiteral("生辰八字"), QStringLiteral("使用帮助")};
    // index doubles as the ToolbarButton value and the ToolbarIcon index.
    for (int index = 0; index < captions.size(); ++index) {
        QAction* action = m_toolbar->addAction(ToolbarIcon(index), captions[index]);
        action->setCheckable(true);
        action->setObjectName(QStringLiteral("工具条1_%1").arg(index));
        // Ctrl+1 to Ctrl+8 press the buttons in order.
        action->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + index)));
        m_toolbarGroup->addAction(action);
        // index is captured by value, so each button reports its own position.
        connect(action, &QAction::triggered, this, [this, index] { onToolbar(index); });
        if (auto* button = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(action))) {
            button->setFixedSize(62, 58); // eight buttons in the toolbar's 480 pixels
        }
    }
    // Matches the naming tab, which is current when the window opens.
    m_toolbarGroup->actions().front()->setChecked(true);
}

void MainWindow::onToolbar(int index) {
    switch (index) {
    case kNamingButton:
        showPage(Page::Naming);
        break;
    case kEvaluationButton:
        showPage(Page::Evaluation);
        m_evaluation->focusSurname();
        break;
    case kNumbersButton:
        showPage(Page::Numbers);
        break;
    case kThreeTalentsButton:
        showPage(Page::ThreeTalents);
        break;
    case kCharElementButton: {
        // The tool windows live on the stack only while openToolWindow runs them modally.
        CharElementWindow window(m_services.tables, m_services.messages, this);
        openToolWindow(window);
        break;
    }
    case kStarSignButton: {
        StarSignWindow window(m_services.tables, this);
        openToolWindow(window);
        break;
    }
    case kChartButton:
        openChartWindow();
        break;
    case kHelpButton:
        showPage(Page::Help);
        break;
    default:
        break;
    }
    // A button that opens a window is checked by the group when clicked; syncing moves the check
    // back to the current page's button once the window closes.
    syncToolbar();
}

void MainWindow::showPage(Page page) {
    // Setting the index already current emits no currentChanged, so the explicit sync below is
    // still needed to restore the check after a click.
    m_tabs->setCurrentIndex(static_cast<int>(page));
    syncToolbar();
}

void MainWindow::syncToolbar() {
    const QList<QAction*> actions = m_toolbarGroup->actions();
    const int button = ButtonOfPage(m_tabs->currentIndex());
    // Every button but the page's is released; with -1 all are released, which ExclusiveOptional
    // allows.
    for (int i = 0; i < actions.size(); ++i) {
        actions[i]->setChecked(i == button);
    }
}

void MainWindow::openToolWindow(QDialog& window) {
    // exec blocks in a nested event loop until the window closes; hold and release bracket it in
    // that order, so the controller is held for the whole time the window is open.
    m_runs->hold();
    window.exec();
    m_runs->release();
}

void MainWindow::openChartWindow() {
    // Two checks in turn, the raw fields and then the moment built from them; the first failure is
    // shown and no chart window opens.
    const Result<BirthFields> fields = m_naming->birthFields();
    if (!fields) {
        ShowError(m_services.messages, this, fields.error());
        return;
    }
    const Result<BirthMoment> moment = BirthMoment::make(*fields);
    if (!moment) {
        ShowError(m_services.messages, this, moment.error());
        return;
    }
    BaziWindow window(m_services.tables, *moment, this);
    openToolWindow(window);
}

void MainWindow::startRun() {
    Result<generation::StartRequest> read = m_naming->startRequest();
    if (!read) {
        ShowError(m_services.messages, this, read.error());
        return;
    }
    generation::StartRequest request = std::move(read).value();
    // The warning is shown but the run still starts, with whatever lists the last load gave.
    if (const std::string& warning = m_userFiles->preferencesWarning(); !warning.empty()) {
        m_services.messages.show(this, QString::fromStdString(warning), MessageIcon::Warning);
    }
    // Avoidance, library folders and clock are filled here at the moment of starting, over
    // whatever the naming page put in the request.
    request.avoidance = AvoidanceOf(m_userFiles->preferences());
    request.libraryFolders = m_services.libraryFolders;
    request.clock = m_services.clock();
    if (const auto error = m_runs->start(request)) {
        ShowError(m_services.messages, this, *error);
    }
}

void MainWindow::copyCandidates() {
    const QString text = m_naming->candidatesClipboardText();
    // Nothing to copy: no clipboard change and no message.
    if (text.isEmpty()) {
        return;
    }
    if (!m_services.setClipboardText(text)) {
        m_services.messages.show(this, QString::fromUtf8(message::kClipboardUnavailable), MessageIcon::Warning);
        return;
    }
    m_services.messages.show(this, QString::fromUtf8(message::kCandidatesCopied), MessageIcon::Information);
}

void MainWindow::evaluateListed(const generation::ListedRow& row) {
    // The naming page's current surname, length and dates are used, which may differ from those
    // the listed row was produced with.
    const auto error =
        m_evaluation->evaluateListed(m_naming->surnameText(), row, m_naming->lengthSetting(), m_naming->dateTexts());
    if (error) {
        ShowError(m_services.messages, this, *error);
        return;
    }
    showPage(Page::Evaluation);
}

void MainWindow::buildRankedNamesPage() {
    // The naming inputs are read through the lambda each time the page asks.
    m_ranked = new RankedNamesPage(
        m_services.tables, m_services.messages, m_services.libraryFolders, [this] { return NamingInputsOf(*m_naming); },
        *m_userFiles);
    m_tabs->addTab(m_ranked, QStringLiteral("精选名字"));
    connect(m_ranked, &RankedNamesPage::nameActivated, this, &MainWindow::evaluateRanked);
}

void MainWindow::evaluateRanked(const RankedPick& pick) {
    if (const auto error = m_evaluation->evaluateListed(pick.surname, pick.row, pick.length, pick.date)) {
        ShowError(m_services.messages, this, *error);
        return;
    }
    showPage(Page::Evaluation);
}

void MainWindow::evaluateTyped() {
    if (const auto error = m_evaluation->evaluateTyped()) {
        ShowError(m_services.messages, this, *error);
    }
}

void MainWindow::openLink(const QUrl& url) {
    if (!m_services.openUrl(url)) {
        const std::string address = url.toString().toStdString();
        m_services.messages.show(this, QString::fromStdString(FillMessage(message::kBrowserUnavailable, {address})),
                                 MessageIcon::Warning);
    }
}

// ---- The shortlist page (备选名单) and adding names to it ----

namespace {

// A name of the naming page's lists with the naming inputs as they are now: the generation character is kept where
// the name holds it in its place.
Result<generation::ShortlistRequest> NamingRequest(const NamingPage& naming, GbkView surname, GbkView given) {
    // A name already known still fails when the naming page's inputs do not read, and that error
    // is returned as is.
    Result<generation::StartRequest> start = naming.startRequest();
    if (!start) {
        return start.error();
    }
    generation::ShortlistRequest request;
    request.surname = GbkText{surname};
    request.given = GbkText{given};
    request.sex = start->sex;
    request.birth = start->birth;
    // The fixed character is copied only when its option is on; otherwise the request keeps its
    // default.
    if (start->fixedCharOption) {
        request.fixedChar = start->fixedChar;
    }
    request.position = naming.settings().position;
    request.source = start->source;
    return request;
}

} // namespace

void MainWindow::buildShortlistPage() {
    // An empty chooser is replaced by the Chinese save dialog.
    SaveFileChooser choose =
        m_services.chooseSaveFile ? m_services.chooseSaveFile : SaveFileChooser(ChooseSaveFileInChinese);
    m_shortlist = new ShortlistPage(m_services.tables, m_services.messages, *m_userFiles, std::move(choose));
    m_tabs->addTab(m_shortlist, QStringLiteral("备选名单"));
    // The file is the truth: another copy of the program may have changed it since the page was last shown.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (m_tabs->widget(index) == m_shortlist) {
            m_shortlist->refresh();
        }
    });
    for (const char* name : {"超级列表框1", "列表框1"}) {
        // Both naming lists are found by object name and given the same context-menu action.
        auto* list = m_naming->findChild<QListView*>(QString::fromUtf8(name));
        auto* add = new QAction(QStringLiteral("加入备选名单"), list);
        add->setObjectName(QStringLiteral("加入备选名单_%1").arg(QString::fromUtf8(name)));
        list->addAction(add);
        list->setContextMenuPolicy(Qt::ActionsContextMenu);
        connect(add, &QAction::triggered, this, [this, list] { addListedToShortlist(list); });
    }
    connect(m_evaluation, &EvaluationPage::addToShortlistClicked, this, &MainWindow::addShownToShortlist);
    connect(m_userFiles, &UserFiles::shortlistAdded, this, &MainWindow::shortlistAdded);

    // A kept name is evaluated by a double-click (but on its note, which the double-click edits) or by Enter.
    auto* table = m_shortlist->findChild<QTableWidget*>(QStringLiteral("备选名单列表"));
    connect(table, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        // A double-click on the note column is left to the table for editing.
        if (column != ShortlistPage::NoteColumn) {
            evaluateShortlisted(row);
        }
    });
    OnEnterKey(table, [this, table] {
        // Enter evaluates only when the current row is also selected, so a stale current row with
        // nothing selected does nothing.
        if (table->selectionModel()->isRowSelected(table->currentRow(), QModelIndex())) {
            evaluateShortlisted(table->currentRow());
        }
    });
}

void MainWindow::evaluateShortlisted(int row) {
    const std::vector<userdata::ShortlistEntry>& entries = m_shortlist->entries();
    // A row outside the page's entries is ignored.
    if (row < 0 || row >= static_cast<int>(entries.size())) {
        return;
    }
    const userdata::ShortlistEntry& entry = entries[static_cast<std::size_t>(row)];
    const generation::ListedRow listed{entry.fullName(), entry.given, entry.score};
    const userdata::ScoredWith& with = entry.inputs;
    // The stored inputs the entry was scored with are used, not the naming page's current ones.
    const DateTexts date{QString::number(with.year), QString::number(with.month), QString::number(with.day),
                         QString::number(with.hour), QStringLiteral("0")};
    if (const auto error = m_evaluation->evaluateListed(FromGbk(entry.surname), listed, with.length, date)) {
        ShowError(m_services.messages, this, *error);
        return;
    }
    showPage(Page::Evaluation);
}

void MainWindow::addListedToShortlist(const QListView* list) {
    const auto* model = qobject_cast<const ListedRowModel*>(list->model());
    const QModelIndex index = list->currentIndex();
    // The guard covers a list with no model of this type, no current item or an index beyond the
    // rows.
    if (model == nullptr || !index.isValid() || index.row() >= model->rowCount()) {
        return;
    }
    const generation::ListedRow& row = model->row(index.row());
    const GbkView full = row.fullName;
    const GbkView given = row.givenName;
    // The surname is the full name less the given name's length: a six-byte full name with a
    // four-byte given name gives the first two bytes; a given name longer than the full name gives
    // an empty surname.
    const GbkView surname = full.substr(0, full.size() - std::min(full.size(), given.size()));
    Result<generation::ShortlistRequest> request = NamingRequest(*m_naming, surname, given);
    if (!request) {
        ShowError(m_services.messages, this, request.error());
        return;
    }
    addToShortlist(generation::BuildShortlistEntry(m_services.tables, *request));
}

void MainWindow::addShownToShortlist() {
    const std::optional<EvaluationPage::ShownName>& shown = m_evaluation->shownName();
    if (!shown) {
        m_services.messages.show(this, FromGbk(generation::shortlist_text::kNothingShown), MessageIcon::Information);
        return;
    }
    generation::ShortlistRequest request;
    // A listed name takes the naming inputs as they are now; a typed name takes only its sex. Both
    // then take the birth from the moment the evaluation page shows.
    if (shown->listed) {
        Result<generation::ShortlistRequest> naming = NamingRequest(*m_naming, shown->surname, shown->given);
        if (!naming) {
            ShowError(m_services.messages, this, naming.error());
            return;
        }
        request = std::move(naming).value();
    } else {
        request.surname = shown->surname;
        request.given = shown->given;
        request.sex = shown->typedSex;
    }
    request.birth = {shown->moment.year(), shown->moment.month(), shown->moment.day(), shown->moment.hour()};
    addToShortlist(generation::BuildShortlistEntry(m_services.tables, request));
}

void MainWindow::addToShortlist(const Result<userdata::ShortlistEntry>& scored) {
    if (!scored) {
        ShowError(m_services.messages, this, scored.error());
        return;
    }
    // The ticket is kept so that shortlistAdded answers only adds made from this window.
    m_shortlistAdds.push_back(m_userFiles->addToShortlist({*scored}));
}

void MainWindow::shortlistAdded(int ticket, const QStringList& added, const QStringList& notices) {
    const auto mine = std::find(m_shortlistAdds.begin(), m_shortlistAdds.end(), ticket);
    // Tickets not in the list belong to other callers of UserFiles and are ignored here.
    if (mine == m_shortlistAdds.end()) {
        return;
    }
    m_shortlistAdds.erase(mine);
    // Only the first added name is named in the message; notices are shown separately whether or
    // not anything was added.
    if (!added.isEmpty()) {
        m_shortlist->refresh();
        // The name added is the last of the list.
        auto* table = m_shortlist->findChild<QTableWidget*>(QStringLiteral("备选名单列表"));
        if (table->rowCount() > 0) {
            table->clearSelection();
            table->selectRow(table->rowCount() - 1);
            table->setCurrentCell(table->rowCount() - 1, ShortlistPage::NameColumn);
        }
        QString text = FromGbk(generation::shortlist_text::kAdded);
        m_services.messages.show(this, text.arg(added.front()), MessageIcon::Information);
    }
    if (!notices.isEmpty()) {
        m_services.messages.show(this, notices.join(QLatin1Char('\n')), MessageIcon::Information);
    }
}

// ---- end of the shortlist page ----

void MainWindow::closeEvent(QCloseEvent* event) {
    // A run ends with the window; the rows need no saving.
    m_runs->abandon();
    // The close is accepted whatever the state of a run.
    event->accept();
}

} // namespace velmora::ui
