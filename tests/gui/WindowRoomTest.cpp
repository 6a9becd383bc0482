// The main window as a room to decide in: its size, its keys, and what its pages say about the name shown.
#include "generation/ShortlistReview.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/models/ListedRowModel.h"
#include "ui/pages/ShortlistPage.h"
#include "ui/shell/MainWindow.h"
#include "ui/support/FileDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>
#include <memory>

using namespace velmora;
using test::Child;

// Each test builds a new window in init, while m_files is one temporary folder made with the test
// object and shared by every test in the class. The preferences and shortlist files therefore live
// in that one folder throughout.
class WindowRoomTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::RecordedMessages> m_messages;
    std::unique_ptr<ui::MainWindow> m_window;
    // Valid from construction and checked once in initTestCase. It is removed when the test object
    // is destroyed.
    QTemporaryDir m_files;

    ui::MainWindow* window() { return m_window.get(); }
    template <class W> W* control(const char* name) { return Child<W>(m_window.get(), QString::fromUtf8(name)); }
    QTabWidget* tabs() { return control<QTabWidget>("选择夹1"); }
    QWidget* page(const char* name) { return control<QWidget>(name); }

private slots:
    void initTestCase() {
        test::SetUpProgramFonts();
        QVERIFY(m_files.isValid());
    }

    void init() {
        m_messages = std::make_unique<test::RecordedMessages>();
        // Only the leading members are given here. The preferences path and the shortlist file are
        // set by name afterwards, both inside m_files.
        ui::MainWindowServices services{
            test::Tables(),
            *m_messages,
            {VELMORA_BUILT_LIBRARY_DIR},
            [](const QUrl&) { return true; },
            [] { return std::uint64_t{20240101}; },
        };
        const std::filesystem::path folder = m_files.path().toStdString();
        // The folder is captured by value, so the lambda does not reach back into the test object.
        services.preferencesFile = [folder]() -> Result<std::filesystem::path> { return folder / "preferences.json"; };
        services.shortlistFile = folder / "shortlist.json";
        m_window = std::make_unique<ui::MainWindow>(std::move(services));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Only the window is reset; m_messages is replaced by the next init.
    void cleanup() { m_window.reset(); }

    void setText(const char* name, const QString& text) { control<QLineEdit>(name)->setText(text); }
    QString report() { return control<QTextEdit>("超级编辑框1")->toPlainText(); }
    void addRow(const char* list, const char* fullName, const char* givenName, int score) {
        test::AddListedRow(m_window.get(), QString::fromUtf8(list), fullName, givenName, score);
    }
    // Focus is given first so the Return press arrives as it would from a user typing in that
    // widget.
    void pressEnter(QWidget* widget) {
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
    }
    // The spy is made before clicking 按钮2, so a runFinished emitted during the click itself is
    // still caught. The wait is up to 20 seconds.
    bool stopRun() {
        if (!window()->running())
            return true;
        QSignalSpy finished(window(), &ui::MainWindow::runFinished);
        QTest::mouseClick(control<QPushButton>("按钮2"), Qt::LeftButton);
        return finished.wait(20000);
    }
    ui::ShortlistPage* shortlist() { return control<ui::ShortlistPage>("备选名单"); }

    // ---- Room ----

    void opensAtItsSmallestSize() {
        // The window opens at its minimum, 769 by 648. Its maximum is wider than 1600 so the next
        // test can grow it.
        QCOMPARE(window()->size(), QSize(769, 648));
        QCOMPARE(window()->minimumSize(), QSize(769, 648));
        QVERIFY(window()->maximumSize().width() > 1600);
        QCOMPARE(tabs()->geometry(), QRect(72, 32, 696, 592));
        QCOMPARE(control<QToolBar>("工具条1")->geometry(), QRect(8, 6, 64, 480));
    }

    void aLargerWindowGrowsOurPagesAndKeepsTheSpecifiedOnes() {
        // What the specified pages hold stays where it is, at the top left.
        const char* specified[] = {"编辑框_姓",   "按钮1",        "超级列表框1", "列表框1", "编辑框_性2",
                                   "超级编辑框1", "超级列表框81", "编辑框6",     "编辑框4"};
        // Geometry of each control on the specified pages is recorded before the resize and
        // compared after every page has been shown.
        QHash<QString, QRect> before;
        for (const char* name : specified) {
            before.insert(QString::fromUtf8(name), control<QWidget>(name)->geometry());
        }
        const QRect toolbar = control<QToolBar>("工具条1")->geometry();
        const QSize preferencesEdit = control<QPlainTextEdit>("编辑框_避用字")->size();
        const QSize rankedTable = control<QTableView>("表格_精选名字")->size();
        // The shortlist page is shown first so its table and button have their laid-out sizes
        // before they are recorded.
        tabs()->setCurrentWidget(page("备选名单"));
        QCoreApplication::processEvents();
        const QSize shortlistTable = control<QTableWidget>("备选名单列表")->size();
        const QRect shortlistButton = control<QPushButton>("按钮_导出备选")->geometry();

        window()->resize(1600, 1000);
        // QTRY is used because the window manager may apply the resize after the call returns.
        QTRY_COMPARE(window()->size(), QSize(1600, 1000));
        // The tab widget keeps a 73-wide and 56-high margin. At 769 by 648 this gives 696 by 592,
        // the same rectangle as at startup.
        QCOMPARE(tabs()->geometry(), QRect(72, 32, 1600 - 73, 1000 - 56));
        QCOMPARE(control<QToolBar>("工具条1")->geometry(), toolbar);
        for (const char* name : {"用字偏好", "精选名字", "备选名单"}) {
            tabs()->setCurrentWidget(page(name));
            QCoreApplication::processEvents();
            QVERIFY2(page(name)->width() > 1400 && page(name)->height() > 850, name);
        }
        QVERIFY(control<QPlainTextEdit>("编辑框_避用字")->width() > preferencesEdit.width() + 700);
        QVERIFY(control<QPlainTextEdit>("编辑框_避用字")->height() > preferencesEdit.height());
        QVERIFY(control<QTableView>("表格_精选名字")->width() > rankedTable.width() + 700);
        QVERIFY(control<QTableView>("表格_精选名字")->height() > rankedTable.height() + 300);
        // The shortlist's table takes the new room; its buttons stay one row below it, at the page's bottom left.
        tabs()->setCurrentWidget(page("备选名单"));
        QCoreApplication::processEvents();
        auto* table = control<QTableWidget>("备选名单列表");
        QVERIFY(table->width() > shortlistTable.width() + 700);
        QVERIFY(table->height() > shortlistTable.height() + 300);
        const QRect exportButton = control<QPushButton>("按钮_导出备选")->geometry();
        // The export button keeps its size and left edge, lies below the table's bottom, and still
        // ends inside the page.
        QCOMPARE(exportButton.size(), shortlistButton.size());
        QCOMPARE(exportButton.x(), shortlistButton.x());
        QVERIFY(exportButton.top() > table->geometry().bottom());
        QVERIFY(exportButton.bottom() < page("备选名单")->height());
        // The columns together must fit the viewport, so no column is pushed past the table's
        // right edge.
        QVERIFY2(table->horizontalHeader()->length() <= table->viewport()->width(), "no column beyond the table");
        // Visiting the first five tabs lets each lay out at the new size before their controls'
        // geometry is compared.
        for (int index = 0; index < 5; ++index) {
            tabs()->setCurrentIndex(index);
            QCoreApplication::processEvents();
        }
        for (const char* name : specified) {
            QCOMPARE(control<QWidget>(name)->geometry(), before.value(QString::fromUtf8(name)));
        }

        // And never smaller than specified.
        window()->resize(500, 400);
        QCoreApplication::processEvents();
        // 500 by 400 is clamped to the minimum, and the tab widget returns to its startup
        // rectangle.
        QCOMPARE(window()->size(), QSize(769, 648));
        QCOMPARE(tabs()->geometry(), QRect(72, 32, 696, 592));
    }

    void screenshotsAtTheSmallestAndALargerSize() {
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("VELMORA_SCREENSHOT_DIR is not set");
        }
        // The optional tag lets pictures from different runs sit side by side in one folder.
        const QString prefix = folder + QStringLiteral("/room_") + qEnvironmentVariable("VELMORA_SCREENSHOT_TAG");
        addRow("超级列表框1", "林小明", "小明", 92);
        generation::ShortlistRequest request;
        request.sex = generation::Sex::Male;
        request.birth = {2019, 3, 10, 5};
        // Three entries, including a two-character surname and a one-character given name, so the
        // table shows names of different lengths.
        for (const auto& [surname, given] : {std::pair{"林", "小明"}, {"欧阳", "明远"}, {"张", "清"}}) {
            request.surname = test::G(surname);
            request.given = test::G(given);
            QVERIFY(shortlist()->add(generation::BuildShortlistEntry(test::Tables(), request)));
        }
        for (const QSize size : {QSize(769, 648), QSize(1600, 1000)}) {
            window()->resize(size);
            QCoreApplication::processEvents();
            const QString suffix = QStringLiteral("_%1x%2.png").arg(size.width()).arg(size.height());
            // The first toolbar action brings back the naming page before each set of pictures at
            // a size.
            control<QAction>("工具条1_0")->trigger();
            window()->grab().save(prefix + QStringLiteral("naming") + suffix);
            auto* list = control<QListView>("超级列表框1");
            // The row added above is opened on the evaluation page for the second picture.
            emit list->doubleClicked(list->model()->index(0, 0));
            window()->grab().save(prefix + QStringLiteral("evaluation") + suffix);
            // Every other page as it opens.
            for (int tab = 2; tab < tabs()->count(); ++tab) {
                tabs()->setCurrentIndex(tab);
                window()->grab().save(prefix + QStringLiteral("tab%1").arg(tab) + suffix);
            }
        }
    }

    // ---- Keys ----

    void enterInANamingInputStartsARun_data() {
        QTest::addColumn<QString>("input");
        // All nine inputs of the naming page must start a run on Return.
        for (const char* name : {"编辑框_姓", "组合框_性别", "组合框_个数", "组合框_第几个字", "编辑框_固定字",
                                 "组合框1", "编辑框7", "编辑框10", "编辑框1"}) {
            QTest::newRow(name) << QString::fromUtf8(name);
        }
    }
    void enterInANamingInputStartsARun() {
        QFETCH(QString, input);
        auto* position = control<QComboBox>("组合框_第几个字");
        // Set to 2 before the run. After stopping, the box still has 3 entries and still reads 2,
        // so the run neither rebuilds nor resets it.
        position->setCurrentText(QStringLiteral("2"));
        pressEnter(Child<QWidget>(window(), input));
        // Right after Return the run is going and 按钮1 is disabled.
        QVERIFY(window()->running());
        QVERIFY(!control<QPushButton>("按钮1")->isEnabled());
        // While the run goes on, Enter starts nothing and says nothing.
        pressEnter(Child<QWidget>(window(), input));
        QVERIFY(m_messages->texts.isEmpty());
        // stopRun waits for runFinished, so the next test never starts while a run is still going.
        QVERIFY(stopRun());
        QCOMPARE(position->count(), 3);
        QCOMPARE(position->currentText(), QStringLiteral("2"));
    }

    void enterInAnEvaluationBoxAnalyses_data() {
        QTest::addColumn<QString>("input");
        for (const char* name : {"编辑框_性2", "编辑框_名2", "组合框_性别2", "编辑框2", "编辑框13"}) {
            QTest::newRow(name) << QString::fromUtf8(name);
        }
    }
    void enterInAnEvaluationBoxAnalyses() {
        QFETCH(QString, input);
        // The second toolbar action shows the evaluation page. All its boxes are filled before
        // Return.
        control<QAction>("工具条1_1")->trigger();
        setText("编辑框_性2", QStringLiteral("林"));
        setText("编辑框_名2", QStringLiteral("小明"));
        setText("编辑框2", QStringLiteral("2019"));
        setText("编辑框3", QStringLiteral("3"));
        setText("编辑框5", QStringLiteral("10"));
        setText("编辑框12", QStringLiteral("5"));
        setText("编辑框13", QStringLiteral("30"));
        // The report is empty beforehand, so the name found after Return must come from that key
        // press.
        QVERIFY(report().isEmpty());
        pressEnter(Child<QWidget>(window(), input));
        QVERIFY2(report().contains(QStringLiteral("姓名：林小明\n")), qPrintable(report().left(200)));
    }

    void enterOnASelectedListedRowEvaluatesIt_data() {
        QTest::addColumn<QString>("list");
        QTest::newRow("results") << QStringLiteral("超级列表框1");
        QTest::newRow("candidates") << QStringLiteral("列表框1");
    }
    void enterOnASelectedListedRowEvaluatesIt() {
        QFETCH(QString, list);
        auto* view = Child<QListView>(window(), list);
        addRow(list.toUtf8().constData(), "林小明", "小明", 92);
        // Two rows are added so that evaluating the second one, 林大山, shows the current row is used
        // and not simply the first.
        addRow(list.toUtf8().constData(), "林大山", "大山", 90);
        // No row selected: nothing to evaluate.
        pressEnter(view);
        // With no current row, Return leaves the naming page shown.
        QCOMPARE(tabs()->currentIndex(), 0);
        view->setCurrentIndex(view->model()->index(1, 0));
        pressEnter(view);
        QCOMPARE(tabs()->currentIndex(), 1);
        QVERIFY2(report().contains(QStringLiteral("姓名：林大山\n")), qPrintable(report().left(200)));
        QVERIFY(m_messages->texts.isEmpty());
    }

    void enterOrADoubleClickOnAShortlistedNameEvaluatesIt() {
        generation::ShortlistRequest request;
        request.surname = test::G("欧阳");
        request.given = test::G("明远");
        request.sex = generation::Sex::Male;
        request.birth = {2019, 3, 10, 5};
        QVERIFY(shortlist()->add(generation::BuildShortlistEntry(test::Tables(), request)));
        request.surname = test::G("张");
        request.given = test::G("清");
        QVERIFY(shortlist()->add(generation::BuildShortlistEntry(test::Tables(), request)));
        tabs()->setCurrentWidget(shortlist());
        auto* table = control<QTableWidget>("备选名单列表");
        // The table fills from the page's entries, so its two rows are awaited rather than assumed
        // at once.
        QTRY_COMPARE(table->rowCount(), 2);

        // Row 1 holds 张清, the second entry added. Evaluating it fills the name boxes and the birth
        // boxes with 2019 and 10 from the entry.
        table->selectRow(1);
        pressEnter(table);
        QCOMPARE(tabs()->currentIndex(), 1);
        QVERIFY2(report().contains(QStringLiteral("姓名：张清\n")), qPrintable(report().left(200)));
        QCOMPARE(control<QLineEdit>("编辑框_性2")->text(), QStringLiteral("张"));
        QCOMPARE(control<QLineEdit>("编辑框_名2")->text(), QStringLiteral("清"));
        QCOMPARE(control<QLineEdit>("编辑框2")->text(), QStringLiteral("2019"));
        QCOMPARE(control<QLineEdit>("编辑框5")->text(), QStringLiteral("10"));

        // A double-click on the name evaluates it; on its note it edits the note.
        tabs()->setCurrentWidget(shortlist());
        // A double-click on the note column keeps the shortlist page. Only the name column
        // switches to the evaluation page.
        emit table->cellDoubleClicked(0, ui::ShortlistPage::NoteColumn);
        QCOMPARE(tabs()->currentWidget(), shortlist());
        emit table->cellDoubleClicked(0, ui::ShortlistPage::NameColumn);
        QCOMPARE(tabs()->currentIndex(), 1);
        QVERIFY2(report().contains(QStringLiteral("姓名：欧阳明远\n")), qPrintable(report().left(200)));
        QCOMPARE(control<QLineEdit>("编辑框_性2")->text(), QStringLiteral("欧阳"));
        QCOMPARE(control<QLineEdit>("编辑框_名2")->text(), QStringLiteral("明远"));
    }

    void ctrlAndADigitPressTheToolbarButtons_data() {
        QTest::addColumn<int>("digit");
        QTest::addColumn<int>("page");       // the page shown after, -1 for a tool window
        QTest::addColumn<QString>("window"); // the tool window's class
        // Ctrl+2, 3, 4 and 8 show pages 1, 2, 3 and 4. Ctrl+5, 6 and 7 open tool windows, checked
        // by class name, and leave page 0 shown.
        QTest::newRow("Ctrl+2") << 2 << 1 << QString();
        QTest::newRow("Ctrl+3") << 3 << 2 << QString();
        QTest::newRow("Ctrl+4") << 4 << 3 << QString();
        QTest::newRow("Ctrl+8") << 8 << 4 << QString();
        QTest::newRow("Ctrl+5") << 5 << -1 << QStringLiteral("velmora::ui::CharElementWindow");
        QTest::newRow("Ctrl+6") << 6 << -1 << QStringLiteral("velmora::ui::StarSignWindow");
        QTest::newRow("Ctrl+7") << 7 << -1 << QStringLiteral("velmora::ui::BaziWindow");
    }
    void ctrlAndADigitPressTheToolbarButtons() {
        QFETCH(int, digit);
        QFETCH(int, page);
        QFETCH(QString, window);
        // The window must be active for its Ctrl shortcuts to receive the key presses.
        QApplication::setActiveWindow(m_window.get());
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QString opened;
        if (!window.isEmpty()) {
            // The modal's class name is recorded when it opens, and the helper is expected to
            // close it so the key press returns.
            test::AnswerNextModal(this, [&opened](QWidget* modal) { opened = modal->metaObject()->className(); });
        }
        // Qt's digit keys are consecutive, so Key_0 plus the digit gives that digit's key.
        QTest::keyClick(m_window.get(), static_cast<Qt::Key>(Qt::Key_0 + digit), Qt::ControlModifier);
        if (window.isEmpty()) {
            QCOMPARE(tabs()->currentIndex(), page);
            // The toolbar action for a digit is numbered one lower: Ctrl+2 checks 工具条1_1, and
            // Ctrl+8 checks 工具条1_7.
            QVERIFY(control<QAction>(QStringLiteral("工具条1_%1").arg(digit - 1).toUtf8().constData())->isChecked());
        } else {
            QCOMPARE(opened, window);
            QCOMPARE(tabs()->currentIndex(), 0);
        }
        // Ctrl+1 brings the naming page back.
        QTest::keyClick(m_window.get(), Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(tabs()->currentIndex(), 0);
    }

    // ---- Qt's file dialog ----

    void theFileDialogSpeaksChineseUnderAnEnglishLocale() {
        // ctest runs this under C.UTF-8, where Qt's file list would write English.
        if (qEnvironmentVariable("LC_ALL") == QStringLiteral("C.UTF-8")) {
            // Under C.UTF-8 the system locale is C. The Chinese text must then come from
            // UseChineseFileList, not from the locale.
            QCOMPARE(QLocale::system().language(), QLocale::C);
        }
        QTemporaryDir folder;
        // One folder and one file give the list exactly two rows, one of each kind.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("照片")));
        QFile file(folder.filePath(QStringLiteral("名单.csv")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("name,score\n");
        file.close();

        QFileDialog dialog(m_window.get(), QStringLiteral("导出"), folder.path(), QStringLiteral("表格 (*.csv)"));
        ui::UseChineseFileList(dialog);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.show();
        // The Chinese list needs Qt's own dialog; a native one has no treeView child to inspect.
        QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
        auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        QVERIFY(view != nullptr);
        QAbstractItemModel* model = view->model();
        // The listing fills in after the dialog is shown, so the two rows are awaited.
        QTRY_COMPARE(model->rowCount(view->rootIndex()), 2);

        // No English word anywhere a user reads: headers, the rows' sizes, kinds and dates, labels and buttons (a
        // format's capitals, as in CSV, are no word).
        const QRegularExpression word(QStringLiteral("[a-z]{2,}"));
        const auto english = [&](const QString& text) {
            QString plain = text;
            // Mnemonic marks such as (&S) and bare ampersands are stripped first. For example,
            // &Open leaves Open, which still fails on its lowercase run.
            plain.remove(QRegularExpression(QStringLiteral("\\(&[A-Z]\\)|&")));
            return plain.contains(word);
        };
        // All four column headers must be non-empty and free of English.
        for (int column = 0; column < 4; ++column) {
            const QString header = model->headerData(column, Qt::Horizontal).toString();
            QVERIFY2(!header.isEmpty() && !english(header), qPrintable(header));
        }
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("大小"));
        QStringList kinds;
        // Columns 1 to 3 of each row are checked for English. The kind column is also kept for the
        // folder check below.
        for (int row = 0; row < 2; ++row) {
            for (int column = 1; column < 4; ++column) {
                const QString cell = model->index(row, column, view->rootIndex()).data().toString();
                QVERIFY2(!english(cell), qPrintable(cell));
            }
            kinds << model->index(row, 2, view->rootIndex()).data().toString();
            const QString date = model->index(row, 3, view->rootIndex()).data().toString();
            // Both entries were just created, so their dates must show the current year.
            QVERIFY2(date.contains(QString::number(QDate::currentDate().year())), qPrintable(date));
        }
        QVERIFY2(kinds.contains(QStringLiteral("文件夹")), qPrintable(kinds.join(QLatin1Char(','))));
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            QVERIFY2(!english(label->text()), qPrintable(label->text()));
        }
        for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            QVERIFY2(!english(button->text()) && !english(button->toolTip()), qPrintable(button->text()));
        }
    }

    // ---- What is shown ----

    void aPickedNameFillsTheEvaluationNameBoxes() {
        // Boxes that held another name name the evaluated one afterwards.
        setText("编辑框_性2", QStringLiteral("张"));
        // The boxes first hold another name, 张 and ab, so the check below shows they are
        // overwritten by the picked row.
        setText("编辑框_名2", QStringLiteral("ab"));
        setText("编辑框_姓", QStringLiteral("欧阳"));
        // Three characters chosen for the given name match the three-character row added next.
        control<QComboBox>("组合框_个数")->setCurrentText(QStringLiteral("3"));
        addRow("超级列表框1", "欧阳晋勇河", "晋勇河", 95);
        auto* list = control<QListView>("超级列表框1");
        emit list->doubleClicked(list->model()->index(0, 0));
        QCOMPARE(tabs()->currentIndex(), 1);
        QVERIFY2(report().contains(QStringLiteral("姓名：欧阳晋勇河\n")), qPrintable(report().left(200)));
        QCOMPARE(control<QLineEdit>("编辑框_性2")->text(), QStringLiteral("欧阳"));
        QCOMPARE(control<QLineEdit>("编辑框_名2")->text(), QStringLiteral("晋勇河"));
        // 开始分析 now evaluates what the boxes say: the same name.
        QTest::mouseClick(control<QPushButton>("按钮_分析"), Qt::LeftButton);
        // Evaluating what the boxes now say yields the same name, so they really were refilled.
        QVERIFY(report().contains(QStringLiteral("姓名：欧阳晋勇河\n")));
    }

    void aLongSourceSentenceIsCutAtItsEndAndWholeInItsTooltip() {
        static const GbkText book = test::G("诗经");
        static const GbkText title = test::G("小雅·鹿鸣");
        static const GbkText author = test::G("佚名");
        static const GbkText sentence =
            test::G("呦呦鹿鸣，食野之苹。我有嘉宾，鼓瑟吹笙。吹笙鼓簧，承筐是将。人之好我，"
                    "示我周行。呦呦鹿鸣，食野之蒿。我有嘉宾，德音孔昭。视民不恌，君子是则是效。");
        // A row whose sentence is far too long for the label, made to test cutting and the
        // tooltip.
        generation::ListedRow row{test::G("林嘉宾"), test::G("嘉宾"), 90};
        row.source = analysis::SourceMatch{1, book, title, author, sentence, {10, 11}};
        auto* list = control<QListView>("超级列表框1");
        auto* model = qobject_cast<ui::ListedRowModel*>(list->model());
        // The row goes straight into the model, without a run, and is then made current so the
        // label shows its source.
        model->append({row});
        list->setCurrentIndex(model->index(0, 0));

        auto* label = control<QLabel>("标签_出处");
        const QString whole = label->toolTip();
        // The tooltip holds the whole text, from the book mark to the sentence's last clause.
        QVERIFY2(whole.startsWith(QStringLiteral("《诗经")), qPrintable(whole));
        QVERIFY2(whole.endsWith(QStringLiteral("君子是则是效。")), qPrintable(whole));
        const QString shown = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        // The shown text ends in an ellipsis and, without it, is a prefix of the whole.
        QVERIFY2(shown.endsWith(QStringLiteral("…")), qPrintable(shown));
        QVERIFY(whole.startsWith(shown.chopped(1)));
        QFont bold = label->font();
        bold.setBold(true);
        // The cut is measured against the bold font's width, and what is shown fits the label's
        // contents width.
        QVERIFY2(QFontMetrics(bold).horizontalAdvance(shown) <= label->contentsRect().width(), qPrintable(shown));
        QVERIFY(label->text().contains(QStringLiteral("color:"))); // the name's characters still in colour

        // Wider, it shows more; wide enough, all of it.
        label->resize(label->width() + 200, label->height());
        const QString wider = QTextDocumentFragment::fromHtml(label->text()).toPlainText();
        QVERIFY2(wider.size() > shown.size(), qPrintable(wider));
        // A width of the whole text in bold plus 20 shows it all, with no ellipsis.
        label->resize(QFontMetrics(bold).horizontalAdvance(whole) + 20, label->height());
        QCOMPARE(QTextDocumentFragment::fromHtml(label->text()).toPlainText(), whole);
    }
};

QTEST_MAIN(WindowRoomTest)
#include "WindowRoomTest.moc"
