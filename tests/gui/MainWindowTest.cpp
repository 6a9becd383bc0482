// The main window driven through its named controls, as a user would.
#include "ui/shell/MainWindow.h"

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>
#include <memory>

using namespace velmora;
using test::Child;

class MainWindowTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::RecordedMessages> m_messages;
    std::vector<QUrl> m_opened;
    bool m_browserAvailable = true;
    std::unique_ptr<ui::MainWindow> m_window;

    ui::MainWindow* window() { return m_window.get(); }
    template <class W> W* control(const char* name) { return Child<W>(m_window.get(), QString::fromUtf8(name)); }
    void setText(const char* name, const QString& text) { control<QLineEdit>(name)->setText(text); }
    QStringList rows(const char* list) { return test::ListRows(m_window.get(), QString::fromUtf8(list)); }
    void addRow(const char* list, const char* fullName, const char* givenName, int score) {
        test::AddListedRow(m_window.get(), QString::fromUtf8(list), fullName, givenName, score);
    }
    QAction* toolbarButton(int index) { return control<QToolBar>("工具条1")->actions().at(index); }
    bool waitForRunEnd(int milliseconds = 20000) {
        if (!window()->running())
            return true;
        QSignalSpy finished(window(), &ui::MainWindow::runFinished);
        return finished.wait(milliseconds);
    }
    void answerNextModal(std::function<void(QWidget*)> inspect) { test::AnswerNextModal(this, std::move(inspect)); }
    // Starts a run and lets one slice of it go by: the run has listed names and is still going.
    void startAndLetItRunABit() {
        QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton);
        QVERIFY(window()->running());
        QCoreApplication::processEvents();
        QVERIFY(!rows("超级列表框1").isEmpty());
        QVERIFY(window()->running());
    }
    void doubleClick(QListView* list, int row) {
        const QModelIndex index = list->model()->index(row, 0);
        list->scrollTo(index);
        const QRect rect = list->visualRect(index);
        // An item view takes a double-click as such only after the press that starts it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }

private slots:
    void initTestCase() { test::SetUpProgramFonts(); }

    void init() {
        m_messages = std::make_unique<test::RecordedMessages>();
        m_opened.clear();
        ui::MainWindowServices services{
            test::Tables(),
            *m_messages,
            {VELMORA_BUILT_LIBRARY_DIR},
            [this](const QUrl& url) {
                m_opened.push_back(url);
                return m_browserAvailable;
            },
            [] { return std::uint64_t{20240101}; },
        };
        m_window = std::make_unique<ui::MainWindow>(std::move(services));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    void startsWithTheDefaultsAndTheTablesFilled() {
        QCOMPARE(window()->windowTitle(), QStringLiteral("Velmora 2022版"));
        QCOMPARE(control<QTabWidget>("选择夹1")->currentIndex(), 0);
        QCOMPARE(control<QLineEdit>("编辑框_姓")->text(), QStringLiteral("林"));
        QCOMPARE(control<QComboBox>("组合框_个数")->currentText(), QStringLiteral("2"));
        QVERIFY(control<QPushButton>("按钮1")->isEnabled());
        QVERIFY(!control<QPushButton>("按钮2")->isEnabled());
        QVERIFY(control<QCheckBox>("选择框_候选")->isChecked());
        QCOMPARE(control<QLineEdit>("编辑框1")->text(), QStringLiteral("75"));
        auto* numbers = control<QTreeWidget>("超级列表框81");
        QCOMPARE(numbers->topLevelItemCount(), 81);
        QCOMPARE(numbers->topLevelItem(0)->text(0), QStringLiteral("第1数理"));
        QCOMPARE(numbers->topLevelItem(0)->text(1), QStringLiteral("吉"));
        QCOMPARE(numbers->topLevelItem(80)->text(0), QStringLiteral("第81数理"));
        QVERIFY(
            control<QPlainTextEdit>("编辑框6")->toPlainText().startsWith(QStringLiteral("　　一 一 一\n　　木 木 木")));
        QVERIFY(control<QPlainTextEdit>("编辑框4")->toPlainText().startsWith(
            QStringLiteral("问：我都生成名字好久了，怎么还不停止呢？什么时候能停止呢？\n答：每点一次“开  始”")));
        const QStringList tabs{QStringLiteral("宝宝取名"), QStringLiteral("姓名评测"), QStringLiteral("81数理"),
                               QStringLiteral("三才表"), QStringLiteral("使用帮助")};
        for (int i = 0; i < tabs.size(); ++i)
            QCOMPARE(control<QTabWidget>("选择夹1")->tabText(i), tabs[i]);
    }

    void startRefusesWhatARunCannotUse_data() {
        QTest::addColumn<QString>("surname");
        QTest::addColumn<bool>("fixedOption");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("message");
        QTest::newRow("generation character missing, surname too") << QString() << true << "2019"
                                                                   << "5" << QStringLiteral("请填写固定字");
        QTest::newRow("surname missing") << QString() << false << "2019"
                                         << "5" << QStringLiteral("请填写姓氏");
        QTest::newRow("year before 1900") << QStringLiteral("林") << false << "1899"
                                          << "5" << QStringLiteral("请填写正确的出生日期（1900年至2100年）");
        QTest::newRow("day the month lacks") << QStringLiteral("林") << false << "2019"
                                             << "32" << QStringLiteral("请填写正确的出生日期（1900年至2100年）");
    }
    void startRefusesWhatARunCannotUse() {
        QFETCH(QString, surname);
        QFETCH(bool, fixedOption);
        QFETCH(QString, year);
        QFETCH(QString, day);
        QFETCH(QString, message);
        addRow("超级列表框1", "林伟", "伟", 90);
        setText("编辑框_姓", surname);
        control<QCheckBox>("选择框1")->setChecked(fixedOption);
        setText("编辑框7", year);
        setText("编辑框9", day);
        QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton);
        QCOMPARE(m_messages->texts, QStringList{message});
        QCOMPARE(m_messages->icons.front(), ui::MessageIcon::Information);
        QVERIFY(!window()->running());
        QVERIFY(control<QPushButton>("按钮1")->isEnabled());
        QCOMPARE(rows("超级列表框1"), QStringList{QStringLiteral("林伟[90分]")});
        QCOMPARE(window()->runTraces().fixedCharUsed, fixedOption);
    }

    void aCharacterGbkCannotHoldIsNamedAndNothingChanges() {
        setText("编辑框_姓", QStringLiteral("林😀"));
        QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton);
        QCOMPARE(m_messages->texts.size(), 1);
        QVERIFY(m_messages->texts.front().contains(QStringLiteral("😀")));
        QVERIFY(!window()->running());
    }

    void aMissingLibraryIsReportedWithoutAnIcon() {
        m_window.reset();
        ui::MainWindowServices services{test::Tables(),
                                        *m_messages,
                                        {"/nonexistent-velmora-folder"},
                                        [](const QUrl&) { return true; },
                                        [] { return std::uint64_t{1}; }};
        m_window = std::make_unique<ui::MainWindow>(std::move(services));
        control<QComboBox>("组合框_性别")->setCurrentText(QStringLiteral("女"));
        QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton);
        QCOMPARE(m_messages->texts, QStringList{QStringLiteral("字库女不存在 无法生成")});
        QCOMPARE(m_messages->icons.front(), ui::MessageIcon::None);
        QVERIFY(!window()->running());
    }

    void aRunFillsBothListsAndEndsIdle() {
        QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton);
        QVERIFY(window()->running());
        QVERIFY(!control<QPushButton>("按钮1")->isEnabled());
        QVERIFY(control<QPushButton>("按钮2")->isEnabled());
        QVERIFY(waitForRunEnd());
        QVERIFY(control<QPushButton>("按钮1")->isEnabled());
        QVERIFY(!control<QPushButton>("按钮2")->isEnabled());
        const QStringList results = rows("超级列表框1");
        QVERIFY(results.size() > 1000);
        QCOMPARE(QSet<QString>(results.begin(), results.end()).size(), results.size());
        const QRegularExpression row(QStringLiteral("^林..\\[-?\\d+分\\]$"));
        for (const QString& text : results)
            QVERIFY2(row.match(text).hasMatch(), qPrintable(text));
        const QStringList candidates = rows("列表框1");
        QVERIFY(!candidates.isEmpty());
        for (const QString& text : candidates) {
            QVERIFY(results.contains(text));
            const int score = text.section(QLatin1Char('['), 1).chopped(2).toInt();
            QVERIFY2(score >= 75, qPrintable(text));
        }
        QCOMPARE(window()->runTraces().lastRunLength, 2);

        // A second run empties the results but adds to the candidates.
        QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton);
        QVERIFY(waitForRunEnd());
        QVERIFY(rows("列表框1").size() > candidates.size());
    }

    void stopEndsTheRunAfterAtMostOneMoreName() {
        startAndLetItRunABit();
        QTest::mouseClick(control<QPushButton>("按钮2"), Qt::LeftButton);
        QVERIFY(control<QPushButton>("按钮1")->isEnabled());
        QVERIFY(!control<QPushButton>("按钮2")->isEnabled());
        const qsizetype listed = rows("超级列表框1").size();
        QVERIFY(waitForRunEnd());
        QVERIFY(rows("超级列表框1").size() <= listed + 1);
        QVERIFY(rows("超级列表框1").size() < 5000);
    }

    void lengthChangedDuringARunCountsFromTheNextName() {
        startAndLetItRunABit();
        control<QComboBox>("组合框_个数")->setCurrentText(QStringLiteral("1"));
        QVERIFY(waitForRunEnd());
        QSet<int> lengths;
        for (const QString& text : rows("超级列表框1"))
            lengths << static_cast<int>(text.indexOf(QLatin1Char('[')));
        QCOMPARE(lengths, (QSet<int>{2, 3}));
    }

    void clearAndCopyTheCandidates() {
        QApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::mouseClick(control<QPushButton>("按钮5"), Qt::LeftButton);
        QVERIFY(m_messages->texts.isEmpty());
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));

        addRow("列表框1", "张小明", "小明", 92);
        addRow("列表框1", "张小华", "小华", 88);
        QTest::mouseClick(control<QPushButton>("按钮5"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("\r\n张小明[92分]\r\n张小华[88分]"));
        QCOMPARE(m_messages->texts, QStringList{QStringLiteral("候选名字已经复制到剪辑板")});
        QCOMPARE(m_messages->icons.front(), ui::MessageIcon::Information);

        QTest::mouseClick(control<QPushButton>("按钮4"), Qt::LeftButton);
        QVERIFY(rows("列表框1").isEmpty());
        QCOMPARE(m_messages->texts.size(), 1);
    }

    void doubleClickOnEitherListEvaluatesTheName_data() {
        QTest::addColumn<QString>("list");
        QTest::newRow("results") << QStringLiteral("超级列表框1");
        QTest::newRow("candidates") << QStringLiteral("列表框1");
    }
    void doubleClickOnEitherListEvaluatesTheName() {
        QFETCH(QString, list);
        auto* widget = Child<QListView>(window(), list);
        addRow(list.toUtf8().constData(), "林小明", "小明", 92);
        setText("编辑框7", QStringLiteral("2019"));
        setText("编辑框8", QStringLiteral("3"));
        setText("编辑框9", QStringLiteral("10"));
        setText("编辑框11", QStringLiteral("5"));
        setText("编辑框10", QStringLiteral("30"));
        doubleClick(widget, 0);
        QCOMPARE(control<QTabWidget>("选择夹1")->currentIndex(), 1);
        QVERIFY(toolbarButton(1)->isChecked());
        QCOMPARE(control<QLineEdit>("编辑框2")->text(), QStringLiteral("2019"));
        QCOMPARE(control<QLineEdit>("编辑框3")->text(), QStringLiteral("3"));
        QCOMPARE(control<QLineEdit>("编辑框5")->text(), QStringLiteral("10"));
        QCOMPARE(control<QLineEdit>("编辑框12")->text(), QStringLiteral("5"));
        QCOMPARE(control<QLineEdit>("编辑框13")->text(), QStringLiteral("30"));
        const QString report = control<QTextEdit>("超级编辑框1")->toPlainText();
        QVERIFY2(report.startsWith(QStringLiteral("名字总分（仅供参考）：")), qPrintable(report.left(40)));
        QVERIFY(report.contains(QStringLiteral("姓名：林小明\n")));
        QVERIFY(report.contains(QStringLiteral("农历日期：2019年2月4日\n")));
        QVERIFY(report.contains(QStringLiteral("3月10日\n双鱼座\n")));
    }

    void doubleClickWithAnImpossibleDateCopiesTheDateAndSaysSo() {
        addRow("超级列表框1", "林小明", "小明", 92);
        setText("编辑框7", QStringLiteral("2020"));
        setText("编辑框9", QStringLiteral("31"));
        setText("编辑框8", QStringLiteral("2"));
        doubleClick(control<QListView>("超级列表框1"), 0);
        QCOMPARE(control<QLineEdit>("编辑框2")->text(), QStringLiteral("2020"));
        QCOMPARE(m_messages->texts, QStringList{QStringLiteral("请填写正确的出生日期（1900年至2100年）")});
        QCOMPARE(control<QTabWidget>("选择夹1")->currentIndex(), 0);
        QVERIFY(control<QTextEdit>("超级编辑框1")->toPlainText().isEmpty());
    }

    void doubleClickEvaluatesTheRowsNameByTheLengthSetting() {
        // The row's own data decides, not its text: a three-character name read with length 1 gives its last one.
        addRow("超级列表框1", "欧阳明华德", "明华德", 100);
        control<QComboBox>("组合框_个数")->setCurrentText(QStringLiteral("1"));
        doubleClick(control<QListView>("超级列表框1"), 0);
        const QString report = control<QTextEdit>("超级编辑框1")->toPlainText();
        QVERIFY2(report.contains(QStringLiteral("姓名：林德\n")), qPrintable(report.left(200)));
    }

    void analyseNeedsBothNamesAndAValidDate() {
        auto* analyse = control<QPushButton>("按钮_分析");
        auto* report = control<QTextEdit>("超级编辑框1");
        QTest::mouseClick(analyse, Qt::LeftButton);
        QVERIFY(report->toPlainText().isEmpty());
        QVERIFY(m_messages->texts.isEmpty());

        setText("编辑框_性2", QStringLiteral("王"));
        setText("编辑框_名2", QStringLiteral("小明"));
        QTest::mouseClick(analyse, Qt::LeftButton);
        QCOMPARE(m_messages->texts, QStringList{QStringLiteral("请填写正确的出生日期（1900年至2100年）")});
        QVERIFY(report->toPlainText().isEmpty());

        setText("编辑框2", QStringLiteral("2019"));
        setText("编辑框3", QStringLiteral("3"));
        setText("编辑框5", QStringLiteral("10"));
        setText("编辑框12", QStringLiteral("5"));
        QTest::mouseClick(analyse, Qt::LeftButton);
        QVERIFY(report->toPlainText().startsWith(QStringLiteral("名字总分（仅供参考）：100\n")));
        QTextCursor cursor(report->document());
        cursor.setPosition(1);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
    }

    void theReportMarksTheNameInItsSourceInRed() {
        setText("编辑框_性2", QStringLiteral("王"));
        setText("编辑框_名2", QStringLiteral("子衿"));
        setText("编辑框2", QStringLiteral("2019"));
        setText("编辑框3", QStringLiteral("3"));
        setText("编辑框5", QStringLiteral("10"));
        setText("编辑框12", QStringLiteral("5"));
        QTest::mouseClick(control<QPushButton>("按钮_分析"), Qt::LeftButton);
        auto* report = control<QTextEdit>("超级编辑框1");
        const QString text = report->toPlainText();
        // the window marks the name by colour alone, without the brackets the text report has
        const auto line = static_cast<int>(text.indexOf(QStringLiteral("青青子衿")));
        QVERIFY2(line > 0, qPrintable(text.right(600)));
        const auto colourAt = [report](int position) {
            QTextCursor cursor(report->document());
            cursor.setPosition(position + 1); // the format of the character before the cursor
            return cursor.charFormat().foreground().color();
        };
        QCOMPARE(colourAt(line), QColor(0, 0, 255));     // 青, the sentence
        QCOMPARE(colourAt(line + 2), QColor(255, 0, 0)); // 子
        QCOMPARE(colourAt(line + 3), QColor(255, 0, 0)); // 衿
        QCOMPARE(colourAt(line + 4), QColor(0, 0, 255)); // the sentence goes on
    }

    void toolbarButtonsShowTheirPages() {
        const int pages[] = {0, 1, 2, 3, -1, -1, -1, 4};
        for (int button : {1, 2, 3, 7, 0}) {
            toolbarButton(button)->trigger();
            QCOMPARE(control<QTabWidget>("选择夹1")->currentIndex(), pages[button]);
            QVERIFY(toolbarButton(button)->isChecked());
        }
        toolbarButton(1)->trigger();
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>("编辑框_性2"));
    }

    void theCheckedToolbarButtonAlwaysMatchesThePageShown() {
        const auto checked = [this] {
            QList<int> buttons;
            for (int i = 0; i < 8; ++i)
                if (toolbarButton(i)->isChecked())
                    buttons << i;
            return buttons;
        };
        // A tab clicked directly.
        control<QTabWidget>("选择夹1")->setCurrentIndex(4);
        QCOMPARE(checked(), QList<int>{7});
        control<QTabWidget>("选择夹1")->setCurrentIndex(2);
        QCOMPARE(checked(), QList<int>{2});
        // A tool window opened and closed.
        answerNextModal([](QWidget*) {});
        toolbarButton(5)->trigger();
        QCOMPARE(checked(), QList<int>{2});
        // A page that no button shows leaves them all released.
        auto* extra = new QWidget;
        control<QTabWidget>("选择夹1")->addTab(extra, QStringLiteral("备选"));
        control<QTabWidget>("选择夹1")->setCurrentWidget(extra);
        QCOMPARE(checked(), QList<int>{});
    }

    void toolbarButtonsOpenTheToolWindows_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("汉字五行") << 4 << QStringLiteral("汉字五行查询");
        QTest::newRow("星座查询") << 5 << QStringLiteral("星座查询");
        QTest::newRow("生辰八字") << 6 << QStringLiteral("生辰八字");
    }
    void toolbarButtonsOpenTheToolWindows() {
        QFETCH(int, button);
        QFETCH(QString, title);
        QString seen;
        answerNextModal([&seen](QWidget* modal) { seen = modal->windowTitle(); });
        toolbarButton(button)->trigger();
        QCOMPARE(seen, title);
    }

    void theChartWindowShowsTheNamingPagesMoment() {
        setText("编辑框7", QStringLiteral("2019"));
        setText("编辑框8", QStringLiteral("2"));
        setText("编辑框9", QStringLiteral("4"));
        setText("编辑框11", QStringLiteral("12"));
        QString chart;
        answerNextModal([&chart](QWidget* modal) {
            chart = Child<QTextEdit>(modal, QStringLiteral("生辰八字超级编辑框"))->toPlainText();
        });
        toolbarButton(6)->trigger();
        QVERIFY2(chart.startsWith(QStringLiteral("属相：猪\n四柱：己亥年 丙寅月")), qPrintable(chart));

        setText("编辑框9", QStringLiteral("30"));
        setText("编辑框8", QStringLiteral("2"));
        toolbarButton(6)->trigger(); // refused: no window opens
        QCOMPARE(m_messages->texts, QStringList{QStringLiteral("请填写正确的出生日期（1900年至2100年）")});
    }

    void aToolWindowOpenedDuringARunHoldsTheRunUntilItCloses() {
        startAndLetItRunABit();
        QString sign;
        qsizetype listedWhenOpened = -1;
        qsizetype listedWhenClosing = -1;
        answerNextModal([&](QWidget* modal) {
            listedWhenOpened = rows("超级列表框1").size();
            QTest::qWait(100); // the modal window's event loop runs; the run must not
            QTest::mouseClick(Child<QPushButton>(modal, QStringLiteral("按钮1")), Qt::LeftButton);
            sign = Child<QLabel>(modal, QStringLiteral("标签1"))->text();
            listedWhenClosing = rows("超级列表框1").size();
        });
        toolbarButton(5)->trigger();
        QVERIFY2(sign.contains(QStringLiteral("魔蝎座")), qPrintable(sign));
        QCOMPARE(listedWhenClosing, listedWhenOpened);
        QVERIFY2(window()->running(), "the run goes on once the window has closed");
        QVERIFY(waitForRunEnd());
        QVERIFY(rows("超级列表框1").size() > listedWhenClosing);
    }

    void aLinkNoBrowserCanOpenIsReported() {
        m_browserAvailable = false;
        QTest::mouseClick(Child<QToolButton>(window(), QStringLiteral("超级按钮1")), Qt::LeftButton);
        QCOMPARE(m_messages->texts.size(), 1);
        QVERIFY(m_messages->texts.front().contains(ui::ReferenceLinks().front().toString()));
        QCOMPARE(m_messages->icons.front(), ui::MessageIcon::Warning);
    }

    void closingTheWindowDuringARunEndsIt() {
        startAndLetItRunABit();
        QVERIFY(window()->close());
        QVERIFY(!window()->running());
        QTest::qWait(20);
        m_window.reset();
    }

    // With VELMORA_SCREENSHOT_DIR set, saves a picture of each page after a run and a report, to look at.
    void screenshotsOfEachPage() {
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (folder.isEmpty()) {
            QSKIP("VELMORA_SCREENSHOT_DIR is not set");
        }
        QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton);
        QVERIFY(waitForRunEnd());
        window()->grab().save(folder + QStringLiteral("/main-naming.png"));
        doubleClick(control<QListView>("列表框1"), 0);
        window()->grab().save(folder + QStringLiteral("/main-evaluation.png"));
        const std::pair<int, const char*> pages[] = {
            {2, "main-numbers.png"}, {3, "main-three-talents.png"}, {7, "main-help.png"}};
        for (const auto& [button, file] : pages) {
            toolbarButton(button)->trigger();
            window()->grab().save(folder + QLatin1Char('/') + QLatin1String(file));
        }
        // The longest rows: a two-character surname and three-character names.
        toolbarButton(0)->trigger();
        setText("编辑框_姓", QStringLiteral("欧阳"));
        control<QComboBox>("组合框_个数")->setCurrentText(QStringLiteral("3"));
        QTest::mouseClick(control<QPushButton>("按钮4"), Qt::LeftButton);
        addRow("列表框1", "欧阳明华德", "明华德", 100);
        QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton);
        QVERIFY(waitForRunEnd());
        window()->grab().save(folder + QStringLiteral("/main-naming-ouyang.png"));
    }

    void linkButtonsOpenTheirReferences() {
        for (int i = 1; i <= 5; ++i) {
            auto* link = Child<QToolButton>(window(), QStringLiteral("超级按钮%1").arg(i));
            QTest::mouseClick(link, Qt::LeftButton);
        }
        QCOMPARE(m_opened.size(), std::size_t{5});
        for (const QUrl& url : m_opened)
            QCOMPARE(url.scheme(), QStringLiteral("https"));
        QCOMPARE(m_opened, ui::ReferenceLinks());
    }
};

QTEST_MAIN(MainWindowTest)
#include "MainWindowTest.moc"
