// The 备选名单 page driven through its named controls: names come in from the naming page's lists and the evaluation
// page, are moved, removed, noted, compared and exported, and the shortlist file follows every change.
#include "ui/pages/ShortlistPage.h"

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/dialogs/NameCard.h"
#include "ui/services/UserFiles.h"
#include "ui/shell/MainWindow.h"
#include "userdata/Shortlist.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <memory>

using namespace velmora;
using test::Child;

// Drives the shortlist page through a full main window whose files and dialogs are redirected into
// a fresh temporary folder for each test. init() builds the window with a recorded message sink, a
// shortlist file path inside the folder and a save-file chooser that logs each caption and answers
// with m_saveAs; cleanup() destroys the window before the folder. The helpers find controls by
// object name, add names through a list's own context-menu action, and poll UserFiles::busy() so
// that file work finishes before anything is checked. Most checks compare namesOnDisk(), read
// through a separate ShortlistStore, with namesShown(), read from the table, so the file and the
// page are both verified, order included.
class ShortlistPageTest : public QObject {
    Q_OBJECT

private:
    // Collects the text and icon of every message the window shows; tests read last() and size().
    // It is rebuilt in init(), so counts start at zero in each test.
    std::unique_ptr<test::RecordedMessages> m_messages;
    // A new folder per test, so no shortlist or exported file carries over. It is reset after the
    // window in cleanup(), so the window is gone before the folder is removed.
    std::unique_ptr<QTemporaryDir> m_folder;
    QStringList m_askedToSave; // the captions of the save questions asked
    QString m_saveAs;          // the answer to the next one
    // Declared last, so C++ destroys it before the recorder and the folder even when cleanup() is
    // not reached.
    std::unique_ptr<ui::MainWindow> m_window;

    // Looks a widget up by object name under the window. The name is taken as UTF-8, so the
    // Chinese literals convert intact.
    template <class W> W* control(const char* name) { return Child<W>(m_window.get(), QString::fromUtf8(name)); }
    // The same path goes to services.shortlistFile in init(), so the window and the checks share
    // one file.
    QString file() const { return m_folder->filePath(QStringLiteral("shortlist.json")); }
    QTableWidget* table() { return control<QTableWidget>("备选名单列表"); }

    // The shortlist's full names as the file has them now.
    QStringList namesOnDisk() {
        QStringList names;
        const auto entries = test::ListedEntries(userdata::ShortlistStore(file().toStdString()));
        if (!entries) {
            QTest::qFail(entries.error().message.c_str(), __FILE__, __LINE__);
            return names;
        }
        for (const auto& entry : *entries) {
            names << QString::fromStdString(test::U(entry.fullName()));
        }
        return names;
    }
    // Reads the name column in display order, so a comparison with namesOnDisk() checks the order
    // as well as the members.
    QStringList namesShown() {
        QStringList names;
        for (int row = 0; row < table()->rowCount(); ++row) {
            names << table()->item(row, ui::ShortlistPage::NameColumn)->text();
        }
        return names;
    }
    // Several tests rely on this switch, because showing the page is what makes it read the file
    // again.
    void showShortlist() {
        auto* tabs = control<QTabWidget>("选择夹1");
        tabs->setCurrentWidget(control<QWidget>("备选名单"));
    }
    // Adds a name listed in the naming page's list as the list's context menu does.
    void addFromList(const char* list, const char* fullName, const char* givenName, int score) {
        test::AddListedRow(m_window.get(), QString::fromUtf8(list), fullName, givenName, score);
        auto* view = control<QListView>(list);
        view->setCurrentIndex(view->model()->index(view->model()->rowCount() - 1, 0));
        auto* action = view->findChild<QAction*>(QStringLiteral("加入备选名单_%1").arg(QString::fromUtf8(list)));
        QVERIFY(action != nullptr);
        QVERIFY(view->actions().contains(action));
        action->trigger();
        settleFiles();
    }
    // Lets the window's file work end and its outcome be shown.
    void settleFiles() {
        // QTRY_VERIFY keeps the event loop running while it polls, so queued results reach the
        // page before the check. It fails once QtTest's default timeout runs out.
        auto* files = control<ui::UserFiles>("用户文件");
        QTRY_VERIFY(!files->busy());
    }
    void selectRows(std::initializer_list<int> rows) {
        // Clearing first makes the given rows the whole selection. Selecting column 0 with the
        // Rows flag marks each whole row.
        table()->clearSelection();
        for (const int row : rows) {
            table()->selectionModel()->select(table()->model()->index(row, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    void click(const char* button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }
    // Used for buttons that change the file. Plain click() serves buttons that only show a message
    // or open a dialog.
    void clickAndSettle(const char* button) {
        click(button);
        settleFiles();
    }
    // Called before the click that opens the dialog. The tests check what inspect recorded as soon
    // as that click returns.
    void answerNextModal(std::function<void(QWidget*)> inspect) { test::AnswerNextModal(this, std::move(inspect)); }
    // The names land in the file in the order added, so rows 0, 1 and 2 are 林安然, 林若溪 and 林一诺. The
    // later tests index those rows.
    void fillThreeNames() {
        addFromList("超级列表框1", "林安然", "安然", 90);
        addFromList("列表框1", "林若溪", "若溪", 90);
        addFromList("超级列表框1", "林一诺", "一诺", 90);
        QCOMPARE(namesOnDisk(),
                 (QStringList{QStringLiteral("林安然"), QStringLiteral("林若溪"), QStringLiteral("林一诺")}));
    }

private slots:
    void initTestCase() { test::SetUpProgramFonts(); }

    void init() {
        m_messages = std::make_unique<test::RecordedMessages>();
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        m_askedToSave.clear();
        m_saveAs.clear();
        // The services hold the recorder, a link opener that reports success and a fixed number
        // from the last lambda.
        ui::MainWindowServices services{
            test::Tables(), *m_messages, {}, [](const QUrl&) { return true; }, [] { return std::uint64_t{20240101}; },
        };
        // Points the window at the per-test file instead of the user's own.
        services.shortlistFile = file().toStdString();
        // Replaces the real save dialog. The caption is logged so a test can tell whether the
        // question was asked at all, and the answer is whatever m_saveAs holds when asked.
        services.chooseSaveFile = [this](QWidget*, const QString& caption, const QString&, const QString&) {
            m_askedToSave << caption;
            return m_saveAs;
        };
        m_window = std::make_unique<ui::MainWindow>(std::move(services));
        m_window->show();
        // Clicks and modal handling need a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() {
        m_window.reset();
        m_folder.reset();
    }

    void theShortlistIsTheLastPage() {
        auto* tabs = control<QTabWidget>("选择夹1");
        QCOMPARE(tabs->indexOf(control<QWidget>("备选名单")), tabs->count() - 1);
        QCOMPARE(tabs->tabText(tabs->count() - 1), QStringLiteral("备选名单"));
        // Nothing touches the file before a name is added or the page is shown.
        QVERIFY(!QFile::exists(file()));
    }

    // Index 1 of the sex box is what the checks read back as Female. The year of 2019 and the
    // length of 2 come from naming-page fields the test leaves alone, so every listed name carries
    // the inputs it was scored with.
    void aListedNameIsScoredWithTheNamingInputsAndSaved() {
        control<QComboBox>("组合框_性别")->setCurrentIndex(1);
        addFromList("超级列表框1", "林安然", "安然", 90);
        addFromList("列表框1", "林若溪", "若溪", 90);
        QCOMPARE(namesOnDisk(), (QStringList{QStringLiteral("林安然"), QStringLiteral("林若溪")}));
        const auto entries = test::ListedEntries(userdata::ShortlistStore(file().toStdString()));
        QVERIFY(entries.ok());
        for (const auto& entry : *entries) {
            QCOMPARE(entry.inputs.sex, Sex::Female);
            QCOMPARE(entry.inputs.year, 2019);
            QCOMPARE(entry.inputs.length, 2);
            QVERIFY(!entry.inputs.fixedChar);
            QVERIFY(!entry.added.empty());
        }
        QCOMPARE(m_messages->texts.last(), QStringLiteral("已将“林若溪”加入备选名单"));
        QCOMPARE(namesShown(), namesOnDisk());
        // The same name again is not listed twice, and the user is told.
        addFromList("列表框1", "林若溪", "若溪", 90);
        QCOMPARE(namesOnDisk().size(), 2);
        QVERIFY(m_messages->texts.last().contains(QStringLiteral("已在备选名单中")));
    }

    void aGenerationCharacterInItsPlaceIsKeptWithTheName() {
        // Fixes 德 as the second character. 明德 has it there, so the first entry keeps fixedChar and
        // fixedPosition 2. 德明 has it first, so the second entry is saved without a fixed
        // character.
        control<QCheckBox>("选择框1")->setChecked(true);
        control<QLineEdit>("编辑框_固定字")->setText(QStringLiteral("德"));
        control<QComboBox>("组合框_第几个字")->setCurrentText(QStringLiteral("2"));
        addFromList("超级列表框1", "林明德", "明德", 90);
        addFromList("超级列表框1", "林德明", "德明", 90); // not in the place a run gives it
        const auto entries = test::ListedEntries(userdata::ShortlistStore(file().toStdString()));
        QVERIFY(entries.ok());
        QCOMPARE(entries->size(), std::size_t{2});
        QVERIFY((*entries)[0].inputs.fixedChar.has_value());
        QCOMPARE((*entries)[0].inputs.fixedPosition, 2);
        QVERIFY(!(*entries)[1].inputs.fixedChar.has_value());
    }

    void theEvaluationPageAddsTheNameItShows() {
        // Before any analysis the button only shows a message, and no file is created.
        click("按钮_加入备选名单");
        QCOMPARE(m_messages->texts.last(), QStringLiteral("请先评测一个名字，再把它加入备选名单"));
        QVERIFY(!QFile::exists(file()));

        control<QLineEdit>("编辑框_性2")->setText(QStringLiteral("欧阳"));
        control<QLineEdit>("编辑框_名2")->setText(QStringLiteral("若溪"));
        control<QComboBox>("组合框_性别2")->setCurrentIndex(1);
        // Box name and text pairs set the birth date to 2020-02-29 at hour 23. The checks below
        // read month 2, day 29 and hour 23 back from the saved inputs.
        const char* date[][2] = {{"编辑框2", "2020"}, {"编辑框3", "2"}, {"编辑框5", "29"}, {"编辑框12", "23"}};
        for (const auto& [box, text] : date) {
            control<QLineEdit>(box)->setText(QString::fromUtf8(text));
        }
        click("按钮_分析");
        // What the boxes hold after the report does not count: the name shown does.
        control<QLineEdit>("编辑框_名2")->setText(QStringLiteral("改了"));
        click("按钮_加入备选名单");
        settleFiles();
        QCOMPARE(namesOnDisk(), QStringList{QStringLiteral("欧阳若溪")});
        const auto entries = test::ListedEntries(userdata::ShortlistStore(file().toStdString()));
        QVERIFY(entries.ok());
        const auto& entry = entries->front();
        QCOMPARE(entry.inputs.sex, Sex::Female);
        QCOMPARE(entry.inputs.month, 2);
        QCOMPARE(entry.inputs.day, 29);
        QCOMPARE(entry.inputs.hour, 23);
        // The page's score column must show the same number the file holds for this entry.
        QVERIFY(entry.score > 0 && entry.score <= 100);
        showShortlist();
        QCOMPARE(namesShown(), QStringList{QStringLiteral("欧阳若溪")});
        QCOMPARE(table()->item(0, ui::ShortlistPage::ScoreColumn)->text(), QString::number(entry.score));
        QVERIFY(!table()->item(0, ui::ShortlistPage::SoundColumn)->text().isEmpty());
        QVERIFY(table()->item(0, ui::ShortlistPage::MeaningsColumn)->text().startsWith(QStringLiteral("若：")));
    }

    // Trace: [安然, 若溪, 一诺] with row 2 selected; up gives [安然, 一诺, 若溪]; up again moves 一诺 to row 0;
    // a third up at the top changes nothing; down gives [安然, 一诺, 若溪]. Removing rows 0 and 2 then
    // leaves [一诺], and removing with nothing selected leaves it there.
    void namesMoveUpAndDownAndAreRemoved() {
        fillThreeNames();
        showShortlist();
        selectRows({2});
        clickAndSettle("按钮_上移");
        QCOMPARE(namesOnDisk(),
                 (QStringList{QStringLiteral("林安然"), QStringLiteral("林一诺"), QStringLiteral("林若溪")}));
        QCOMPARE(namesShown(), namesOnDisk());
        // The moved name stays selected: a second click moves it on, and the top stays the top.
        clickAndSettle("按钮_上移");
        clickAndSettle("按钮_上移");
        QCOMPARE(namesOnDisk(),
                 (QStringList{QStringLiteral("林一诺"), QStringLiteral("林安然"), QStringLiteral("林若溪")}));
        clickAndSettle("按钮_下移");
        QCOMPARE(namesOnDisk(),
                 (QStringList{QStringLiteral("林安然"), QStringLiteral("林一诺"), QStringLiteral("林若溪")}));
        QCOMPARE(namesShown(), namesOnDisk());

        selectRows({0, 2});
        clickAndSettle("按钮_删除备选");
        QCOMPARE(namesOnDisk(), QStringList{QStringLiteral("林一诺")});
        QCOMPARE(namesShown(), namesOnDisk());
        table()->clearSelection();
        clickAndSettle("按钮_删除备选");
        QCOMPARE(namesOnDisk().size(), 1);
    }

    // A change waits for another copy's lock on the worker: the window goes on meanwhile, the buttons that change
    // the file wait with it, and the change is made once the lock is let go.
    void aRemovalWaitingForTheLockNeverHoldsUpTheWindow() {
        fillThreeNames();
        showShortlist();
        // Holds the file's lock from outside the window, as another copy of the program would.
        test::HeldLock lock(file().toStdString());
        QVERIFY(lock.held());
        int ticks = 0;
        QTimer timer;
        // The timer only fires while the event loop runs. Five ticks, about 50 ms at 10 ms each,
        // show the window still processing events while the removal waits.
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(10);

        selectRows({1});
        click("按钮_删除备选");
        QTRY_VERIFY(ticks >= 5);
        QVERIFY(control<ui::UserFiles>("用户文件")->busy());
        for (const char* button : {"按钮_上移", "按钮_下移", "按钮_删除备选"}) {
            QVERIFY2(!control<QPushButton>(button)->isEnabled(), button);
        }
        // Comparing only reads the loaded names, so it stays available during the wait, while the
        // three buttons that change the file are off.
        QVERIFY(control<QPushButton>("按钮_比较")->isEnabled());
        QCOMPARE(namesOnDisk().size(), 3);
        QCOMPARE(namesShown().size(), 3);

        lock.release();
        settleFiles();
        // Row 1 (林若溪) was the one selected, so it is the one gone once the lock is released.
        QCOMPARE(namesOnDisk(), (QStringList{QStringLiteral("林安然"), QStringLiteral("林一诺")}));
        QCOMPARE(namesShown(), namesOnDisk());
        for (const char* button : {"按钮_上移", "按钮_下移", "按钮_删除备选"}) {
            QVERIFY2(control<QPushButton>(button)->isEnabled(), button);
        }
        QCOMPARE(m_messages->texts.last(), QStringLiteral("已将“林一诺”加入备选名单")); // nothing said since
    }

    // A name another copy removed meanwhile cannot be changed: the user is told and the page shows the file.
    void aChangeToANameRemovedMeanwhileIsReported() {
        fillThreeNames();
        showShortlist();
        selectRows({1});
        // The entry is removed through a second store while row 1 still shows it selected. The
        // removal the page then tries must report the missing name and reload the table from the
        // file.
        QVERIFY(userdata::ShortlistStore(file().toStdString()).remove(test::G("林若溪")).ok());
        clickAndSettle("按钮_删除备选");
        QVERIFY2(m_messages->texts.last().contains(QStringLiteral("林若溪")), qPrintable(m_messages->texts.last()));
        QCOMPARE(namesShown(), (QStringList{QStringLiteral("林安然"), QStringLiteral("林一诺")}));
    }

    void anEditedNoteIsSavedToTheFile() {
        fillThreeNames();
        showShortlist();
        // Only the note column is editable. Setting the text directly starts the save, as an edit
        // in the cell would.
        QTableWidgetItem* note = table()->item(1, ui::ShortlistPage::NoteColumn);
        QVERIFY(note->flags() & Qt::ItemIsEditable);
        QVERIFY(!(table()->item(1, ui::ShortlistPage::NameColumn)->flags() & Qt::ItemIsEditable));
        note->setText(QStringLiteral("爷爷取的，小名溪溪"));
        settleFiles();
        const auto entries = test::ListedEntries(userdata::ShortlistStore(file().toStdString()));
        QVERIFY(entries.ok());
        QCOMPARE(QString::fromStdString(test::U((*entries)[1].note)), QStringLiteral("爷爷取的，小名溪溪"));
        // Only the edited row changes. Row 0's note stays empty.
        QVERIFY((*entries)[0].note.empty());
        QCOMPARE(table()->item(1, ui::ShortlistPage::NoteColumn)->text(), QStringLiteral("爷爷取的，小名溪溪"));
        // A note the program cannot hold is refused with a message, and the file keeps the note it had.
        table()->item(1, ui::ShortlistPage::NoteColumn)->setText(QStringLiteral("小名😀"));
        QVERIFY(m_messages->texts.last().contains(QStringLiteral("GBK")));
        QVERIFY(!control<ui::UserFiles>("用户文件")->busy());
        QTRY_COMPARE(table()->item(1, ui::ShortlistPage::NoteColumn)->text(), QStringLiteral("爷爷取的，小名溪溪"));
        const auto after = test::ListedEntries(userdata::ShortlistStore(file().toStdString()));
        QCOMPARE(QString::fromStdString(test::U((*after)[1].note)), QStringLiteral("爷爷取的，小名溪溪"));
    }

    void theFileIsTheTruthWhenThePageIsShown() {
        // The names are added with the page never shown, so the reload checked below happens on
        // the first showing.
        fillThreeNames();
        // Another copy of the program removes a name meanwhile.
        QVERIFY(userdata::ShortlistStore(file().toStdString()).remove(test::G("林若溪")).ok());
        showShortlist();
        QCOMPARE(namesShown(), (QStringList{QStringLiteral("林安然"), QStringLiteral("林一诺")}));
    }

    void aDamagedFileIsReportedSetAsideAndNothingIsLost() {
        // A valid start of a shortlist file, cut off in the middle of an entry.
        const QByteArray damagedBytes = "{\"format\": \"velmora-shortlist\", \"version\": 1, \"entries\": [{\"name\": ";
        {
            std::ofstream damaged(file().toStdString());
            damaged << damagedBytes.toStdString();
        }
        showShortlist();
        QVERIFY(m_messages->texts.last().startsWith(QStringLiteral("备选名单文件")));
        QVERIFY(m_messages->icons.last() == ui::MessageIcon::Warning);
        QCOMPARE(table()->rowCount(), 0);
        // Reading alone sets nothing aside. The damaged file stays where it is until something is
        // written.
        QVERIFY(QDir(m_folder->path()).entryList({QStringLiteral("shortlist.json.damaged-*")}).isEmpty());
        // The next change keeps it aside whole before anything is written.
        addFromList("超级列表框1", "林安然", "安然", 90);
        QVERIFY(m_messages->texts.last().contains(QStringLiteral("另存为")));
        // Exactly one aside copy exists, and it holds the original bytes unchanged.
        const QStringList aside = QDir(m_folder->path()).entryList({QStringLiteral("shortlist.json.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(m_folder->filePath(aside.front()));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damagedBytes);
    }

    void aFileThatCannotBeReadIsReportedOnceAndNothingIsExported() {
        // A folder with the file's name, so the path exists but cannot be read as a file.
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("shortlist.json")));
        addFromList("超级列表框1", "林安然", "安然", 90);
        // The failed add produces exactly one message, not one for the read and another for the
        // add.
        QCOMPARE(m_messages->texts.size(), 1);
        QVERIFY(m_messages->texts.last().startsWith(QStringLiteral("备选名单文件")));
        showShortlist();
        m_messages->texts.clear();
        m_saveAs = m_folder->filePath(QStringLiteral("名单.csv"));
        // Exporting stops at the unreadable file. The save question is never asked, no CSV
        // appears, and the folder is left as it was.
        click("按钮_导出备选");
        QCOMPARE(m_messages->texts.size(), 1);
        QVERIFY(m_messages->texts.last().startsWith(QStringLiteral("备选名单文件")));
        QVERIFY(m_askedToSave.isEmpty());
        QVERIFY(!QFile::exists(m_saveAs));
        QVERIFY(QFileInfo(file()).isDir());
    }

    void comparingShowsTheChosenNamesSideBySide() {
        fillThreeNames();
        showShortlist();
        // One row is below the two to four the button asks for, so only a message follows.
        selectRows({0});
        click("按钮_比较");
        QCOMPARE(m_messages->texts.last(), QStringLiteral("请先在备选名单中选中两到四个名字（按住 Ctrl 键可多选）"));

        selectRows({0, 2});
        bool inspected = false;
        answerNextModal([&](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("比较窗口"));
            auto* comparison = Child<QTableWidget>(modal, QStringLiteral("比较表"));
            QCOMPARE(comparison->columnCount(), 2);
            // Columns follow table order: rows 0 and 2 give 林安然, then 林一诺.
            QCOMPARE(comparison->horizontalHeaderItem(0)->text(), QStringLiteral("林安然"));
            QCOMPARE(comparison->horizontalHeaderItem(1)->text(), QStringLiteral("林一诺"));
            QStringList labels;
            for (int row = 0; row < comparison->rowCount(); ++row) {
                labels << comparison->verticalHeaderItem(row)->text();
            }
            for (const QString& label :
                 {QStringLiteral("评分"), QStringLiteral("人格"), QStringLiteral("总格"), QStringLiteral("评分构成"),
                  QStringLiteral("音韵"), QStringLiteral("字义"), QStringLiteral("出处"), QStringLiteral("备注")}) {
                QVERIFY2(labels.contains(label), qPrintable(label));
            }
            // The comparison's score cell must equal the page's score for row 0 with 分 appended.
            const int score = static_cast<int>(labels.indexOf(QStringLiteral("评分")));
            QCOMPARE(comparison->item(score, 0)->text(),
                     table()->item(0, ui::ShortlistPage::ScoreColumn)->text() + QStringLiteral("分"));
            // The score's parts, one cell per name, each taking its own score apart.
            const int parts = static_cast<int>(labels.indexOf(QStringLiteral("评分构成")));
            for (int column = 0; column < 2; ++column) {
                QCOMPARE(comparison->columnSpan(parts, column), 1);
                QVERIFY2(comparison->item(parts, column)->text().contains(QStringLiteral("五格")),
                         qPrintable(comparison->item(parts, column)->text()));
            }
            inspected = true;
        });
        click("按钮_比较");
        QVERIFY(inspected);
    }

    void theShortlistIsExportedAsCsv() {
        fillThreeNames();
        showShortlist();
        // m_saveAs is still cleared from init(), so this export sees no file chosen. The question
        // is logged once, and the message count taken next is the baseline.
        click("按钮_导出备选"); // the user cancels the question: nothing is written, nothing said
        QCOMPARE(m_askedToSave.size(), 1);
        const int messages = static_cast<int>(m_messages->texts.size());
        m_saveAs = m_folder->filePath(QStringLiteral("名单.csv"));
        click("按钮_导出备选");
        QCOMPARE(m_messages->texts.size(), messages + 1);
        QFile csv(m_saveAs);
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray bytes = csv.readAll();
        // The file starts with the UTF-8 byte order mark (EF BB BF). mid(3) drops it before the
        // text is decoded.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        QVERIFY(text.startsWith(
            QStringLiteral("姓名,名字,性别,出生时间,取名来源,评分,音韵,出处,字义,备注,加入时间,导出时间\r\n")));
        const QStringList lines = text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One header plus one line for each of the three names, split on CRLF.
        QCOMPARE(lines.size(), 4);
        // The naming page's inputs the names were scored with: a boy born 2019-05-05 at 5.
        QVERIFY2(lines[1].startsWith(QStringLiteral("林安然,安然,男,2019-05-05 05:00,字库,")), qPrintable(lines[1]));
        QVERIFY(lines[3].startsWith(QStringLiteral("林一诺,一诺,男,2019-05-05 05:00,字库,")));
        // Added and exported in local time, as the page shows the added time.
        const QStringList cells = lines[1].split(QLatin1Char(','));
        // The added time is the second-to-last cell and must match the page's AddedColumn text.
        // The last cell, the export time, must parse as local time within 120 seconds of now.
        QCOMPARE(cells.at(cells.size() - 2), table()->item(0, ui::ShortlistPage::AddedColumn)->text());
        const QDateTime exported = QDateTime::fromString(cells.last(), QStringLiteral("yyyy-MM-dd HH:mm"));
        QVERIFY2(exported.isValid(), qPrintable(cells.last()));
        QVERIFY(qAbs(exported.secsTo(QDateTime::currentDateTime())) < 120);

        // A file that cannot be written is reported.
        m_saveAs = m_folder->filePath(QStringLiteral("no-such-folder/名单.csv"));
        click("按钮_导出备选");
        QVERIFY(m_messages->texts.last().startsWith(QStringLiteral("无法写入文件")));
    }

    void theComparisonIsExportedAsAPrintablePdf() {
        fillThreeNames();
        showShortlist();
        selectRows({0, 1, 2});
        m_saveAs = m_folder->filePath(QStringLiteral("比较.pdf"));
        // The modal's own PDF button does the export. The save path is already in m_saveAs when
        // the chooser is asked.
        answerNextModal([&](QWidget* modal) {
            QTest::mouseClick(Child<QPushButton>(modal, QStringLiteral("按钮_导出PDF")), Qt::LeftButton);
        });
        click("按钮_比较");
        QFile pdf(m_saveAs);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        QVERIFY(bytes.startsWith("%PDF-"));
        // "/Type /Page" is followed by a delimiter in each pattern, so the "/Type /Pages" of the
        // page tree alone cannot satisfy the check.
        QVERIFY(bytes.contains("/Type /Page\n") || bytes.contains("/Type /Page\r") || bytes.contains("/Type /Page "));
        // Three names fit on one or two pages.
        QVERIFY(bytes.contains("/Count 1") || bytes.contains("/Count 2"));
        QCOMPARE(m_messages->texts.last(), QStringLiteral("比较结果已导出到 %1").arg(m_saveAs));

        // The text copies out as written: the names and the headings, never the radicals the font draws alike
        // (⽐较 for 比较, ⼈格 for 人格).
        const QString text = test::PdfText(m_saveAs);
        for (const QString& written :
             {QStringLiteral("林安然"), QStringLiteral("林若溪"), QStringLiteral("林一诺"), QStringLiteral("比较"),
              QStringLiteral("评分"), QStringLiteral("人格"), QStringLiteral("总格"), QStringLiteral("评分构成"),
              QStringLiteral("音韵"), QStringLiteral("字义"), QStringLiteral("出处"), QStringLiteral("备注")}) {
            QVERIFY2(text.contains(written), qPrintable(written + QStringLiteral(" not in:\n") + text));
        }
        // U+2E80 to U+2FDF covers the CJK radical blocks. Any character found there means a
        // heading was copied out as a radical instead of the written character.
        const auto radical = std::find_if(text.begin(), text.end(),
                                          [](QChar c) { return c.unicode() >= 0x2E80 && c.unicode() <= 0x2FDF; });
        QVERIFY2(radical == text.end(), qPrintable(text));
    }

    void aNameCardShowsTheNameAndSavesAsPngAndPdf() {
        fillThreeNames();
        showShortlist();
        // Two rows are not the single name the card needs, so only a message follows.
        selectRows({0, 1});
        click("按钮_名片");
        QCOMPARE(m_messages->texts.last(), QStringLiteral("请先在备选名单中选中一个名字"));

        selectRows({1});
        const QString png = m_folder->filePath(QStringLiteral("名片.png"));
        const QString pdf = m_folder->filePath(QStringLiteral("名片.pdf"));
        bool inspected = false;
        answerNextModal([&](QWidget* modal) {
            QCOMPARE(modal->objectName(), QStringLiteral("名片窗口"));
            auto* card = Child<ui::NameCardView>(modal, QStringLiteral("名片"));
            QCOMPARE(card->size(), ui::kNameCardSize);
            QVERIFY(modal->rect().contains(card->geometry()));
            // The same save button is clicked twice, with m_saveAs set just before each click,
            // first to the PNG path and then to the PDF path. Each save confirms with its own
            // path.
            for (const QString& file : {png, pdf}) {
                m_saveAs = file;
                QTest::mouseClick(Child<QPushButton>(modal, QStringLiteral("按钮_保存名片")), Qt::LeftButton);
                QCOMPARE(m_messages->texts.last(), QStringLiteral("名片已保存到 %1").arg(file));
            }
            inspected = true;
        });
        click("按钮_名片");
        QVERIFY(inspected);

        // The PNG has twice the card's pixels each way; the PDF's text reads as drawn.
        const QImage image(png);
        // ui::kNameCardSize * 2 doubles both width and height.
        QCOMPARE(image.size(), ui::kNameCardSize * 2);
        const QString text = test::PdfText(pdf);
        for (const QString& written :
             {QStringLiteral("林若溪"), QStringLiteral("ruò"), QStringLiteral("字义"), QStringLiteral("若："),
              QStringLiteral("溪："), QStringLiteral("出处"), QStringLiteral("五行喜用"), QStringLiteral("日主"),
              QStringLiteral("评分 ") + table()->item(1, ui::ShortlistPage::ScoreColumn)->text(),
              QStringLiteral("推荐度")}) {
            QVERIFY2(text.contains(written), qPrintable(written + QStringLiteral(" not in:\n") + text));
        }
    }
};

// QTEST_MAIN creates the application and runs each private slot, calling init() before and
// cleanup() after each test.
QTEST_MAIN(ShortlistPageTest)
#include "ShortlistPageTest.moc"
