// The 精选名字 page driven through its named controls: ranking, filters, evaluation and the shortlist.
#include "ui/pages/RankedNamesPage.h"

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/models/RankedNamesModel.h"
#include "ui/services/UserFiles.h"
#include "ui/shell/MainWindow.h"
#include "ui/widgets/ElementStrengthChart.h"
#include "userdata/Preferences.h"
#include "userdata/Shortlist.h"
#include "userdata/UserPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextEdit>
#include <QtTest>
#include <fstream>
#include <memory>

using namespace velmora;
using test::Child;
using Column = ui::RankedNamesModel::Column;

class RankedNamesPageTest : public QObject {
    Q_OBJECT

private:
    // Temporary directory that holds the config and data locations for the whole run; Qt removes
    // it when the test object is destroyed.
    QTemporaryDir m_home;
    // Collects the messages the window would show the user; init replaces it before each test, so
    // counts of texts and icons start at zero every time.
    std::unique_ptr<test::RecordedMessages> m_messages;
    // A new window is built in init and destroyed in cleanup, so no ranking, selection or table
    // state carries from one test to the next.
    std::unique_ptr<ui::MainWindow> m_window;

    // Finds a widget of type W inside the window by its object name, which is given as UTF-8 so
    // the Chinese names can be written as plain literals.
    template <class W> W* control(const char* name) { return Child<W>(m_window.get(), QString::fromUtf8(name)); }
    ui::RankedNamesPage* page() { return control<ui::RankedNamesPage>("精选名字"); }
    QTableView* table() { return control<QTableView>("表格_精选名字"); }
    void setText(const char* name, const QString& text) { control<QLineEdit>(name)->setText(text); }

    // Clicks a button of the page and waits for the ranking it starts to be shown.
    bool rankWith(const char* button = "按钮_开始排名") {
        // The spy is created before the click so that a ranking finishing during the click is
        // still recorded.
        QSignalSpy finished(page(), &ui::RankedNamesPage::rankingFinished);
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
        // Returns false if rankingFinished does not arrive within 60 seconds, which the callers
        // turn into a failed QVERIFY.
        return finished.wait(60000);
    }
    int rowCount() { return table()->model()->rowCount(); }
    // Reads the display text of one cell through the view's model, so it sees the order the view
    // currently shows, including after a header sort.
    QVariant cell(int row, Column column) { return table()->model()->index(row, column).data(); }
    QStringList column(Column column) {
        QStringList texts;
        for (int row = 0; row < rowCount(); ++row) {
            texts << cell(row, column).toString();
        }
        return texts;
    }
    // Simulates a user's double click on column 0 of a row, with a single click first as a real
    // press sequence would give.
    void doubleClick(int row) {
        const QModelIndex index = table()->model()->index(row, 0);
        // Scrolls first because visualRect of a row outside the visible area lies outside the
        // viewport, and the clicks would then miss it.
        table()->scrollTo(index);
        const QRect rect = table()->visualRect(index);
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    // Dereferences the result directly; the tests expect the shortlist path to be available in the
    // temporary home.
    std::filesystem::path shortlistFile() { return *userdata::ShortlistFilePath(); }
    // Lets the window's file work end and its outcome be shown.
    void settleFiles() {
        auto* files = control<ui::UserFiles>("用户文件");
        // QTRY_VERIFY keeps processing events until the file service is no longer busy, so its
        // outcome and any message are shown before the test checks them.
        QTRY_VERIFY(!files->busy());
    }

private slots:
    void initTestCase() {
        QVERIFY(m_home.isValid());
        // Set once before any window exists, so every test's preferences and shortlist files
        // resolve inside the temporary directory instead of the real user folders.
        qputenv("XDG_CONFIG_HOME", m_home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", m_home.filePath(QStringLiteral("data")).toUtf8());
        test::SetUpProgramFonts();
    }

    void init() {
        // Deletes the previous test's files so each test starts with default preferences and an
        // empty shortlist; remove on a missing file just returns false.
        std::filesystem::remove(*userdata::PreferencesFilePath());
        std::filesystem::remove(shortlistFile());
        m_messages = std::make_unique<test::RecordedMessages>();
        // The services are the test tables, the recording message sink, the built library folder,
        // a URL opener that always reports success, and a callback that returns the same fixed
        // number on every run.
        ui::MainWindowServices services{
            test::Tables(),
            *m_messages,
            {VELMORA_BUILT_LIBRARY_DIR},
            [](const QUrl&) { return true; },
            [] { return std::uint64_t{20240101}; },
        };
        m_window = std::make_unique<ui::MainWindow>(std::move(services));
        m_window->show();
        // Waiting for exposure makes widget geometry valid, which the click helpers need for
        // visualRect.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Every test works on the ranked-names page, so its tab is made current before the test
        // body runs.
        control<QTabWidget>("选择夹1")->setCurrentWidget(page());
    }

    void cleanup() { m_window.reset(); }

    void theTabFollowsTheSpecifiedPagesWithItsFiltersOff() {
        auto* tabs = control<QTabWidget>("选择夹1");
        // The page is the seventh tab, placed right after 用字偏好 at index 5.
        QCOMPARE(tabs->indexOf(page()), 6);
        QCOMPARE(tabs->tabText(6), QStringLiteral("精选名字"));
        QCOMPARE(tabs->tabText(5), QStringLiteral("用字偏好"));
        // A spin box at its minimum shows its special value text, so 不限 means the filter is at its
        // lowest, unset value.
        QCOMPARE(control<QSpinBox>("数值框_最低分")->text(), QStringLiteral("不限"));
        QCOMPARE(control<QSpinBox>("数值框_笔画")->text(), QStringLiteral("不限"));
        QCOMPARE(control<QComboBox>("组合框_音韵")->currentText(), QStringLiteral("不限"));
        QCOMPARE(control<QComboBox>("组合框_排名来源")->currentText(), QStringLiteral("字库"));
        QCOMPARE(control<QComboBox>("组合框_排序")->currentText(), QStringLiteral("推荐"));
        QVERIFY(control<QLineEdit>("编辑框_喜用五行")->text().isEmpty());
        QVERIFY(!control<ui::ElementStrengthChart>("图表_五行强弱")->hasElements());
        for (const char* box : {"选择框_含偏好字", "选择框_有出处", "选择框_一二级字", "选择框_补缺", "选择框_喜用五行",
                                "选择框_允许叠字"}) {
            QVERIFY2(!control<QCheckBox>(box)->isChecked(), box);
        }
        QVERIFY(control<QLineEdit>("编辑框_寓意")->text().isEmpty());
        QCOMPARE(rowCount(), 0);
        QVERIFY(!control<QPushButton>("按钮_加入备选")->isEnabled());
    }

    void rankingFillsTheTableBestFirstAndMoreDoublesIt() {
        // The default ranking must finish without a single message to the user.
        QVERIFY(rankWith());
        QVERIFY(m_messages->texts.isEmpty());
        // The first ranking shows exactly kFirstTop rows.
        QCOMPARE(rowCount(), ui::RankedNamesPage::kFirstTop);
        // 推荐 order: every name says its 推荐度, what speaks for it and against it; the chart is drawn.
        for (int row = 0; row < rowCount(); ++row) {
            QVERIFY(cell(row, Column::QualityColumn).toInt() > 0);
            const QString reasons =
                table()->model()->index(row, Column::ProsConsColumn).data(Qt::ToolTipRole).toString();
            QVERIFY2(reasons.startsWith(QStringLiteral("优点")) || reasons.startsWith(QStringLiteral("可商榷点")),
                     qPrintable(reasons));
        }
        // Only the first and last rows are compared, so this checks the overall direction of the
        // 推荐 order, not every adjacent pair.
        QVERIFY(cell(0, Column::QualityColumn).toInt() >= cell(rowCount() - 1, Column::QualityColumn).toInt());
        QVERIFY(control<ui::ElementStrengthChart>("图表_五行强弱")->hasElements());
        // 评分 order: the specified score, highest first.
        control<QComboBox>("组合框_排序")->setCurrentText(QStringLiteral("评分"));
        QVERIFY(rankWith());
        // Each row's score must be no higher than the row above it; a failure reports the
        // offending name.
        for (int row = 1; row < rowCount(); ++row) {
            QVERIFY2(cell(row, Column::ScoreColumn).toInt() <= cell(row - 1, Column::ScoreColumn).toInt(),
                     qPrintable(cell(row, Column::NameColumn).toString()));
        }
        for (const QString& name : column(Column::NameColumn)) {
            // Every name is the default surname 林 plus two characters, three UTF-16 units because
            // these characters lie in the basic plane.
            QVERIFY(name.startsWith(QStringLiteral("林")) && name.size() == 3);
        }
        const QStringList first = column(Column::NameColumn);
        QVERIFY(rankWith("按钮_更多"));
        // 按钮_更多 adds another kFirstTop rows and keeps the first block unchanged and in the same
        // order.
        QCOMPARE(rowCount(), 2 * ui::RankedNamesPage::kFirstTop);
        QCOMPARE(column(Column::NameColumn).mid(0, first.size()), first);
        // Every row explains itself: its parts, its sound and its strokes.
        for (int row = 0; row < rowCount(); row += 37) {
            QVERIFY(cell(row, Column::PartsColumn).toString().startsWith(QStringLiteral("人")));
            QVERIFY(!cell(row, Column::SoundColumn).toString().isEmpty());
            QVERIFY(cell(row, Column::StrokesColumn).toInt() > 1);
        }
    }

    void clickingAHeaderSortsAndTheNameColumnRestoresTheRanking() {
        QVERIFY(rankWith());
        const QStringList ranked = column(Column::NameColumn);
        // Sorting through the view reorders by strokes, ascending; equal stroke counts may appear
        // in any order.
        table()->sortByColumn(Column::StrokesColumn, Qt::AscendingOrder);
        for (int row = 1; row < rowCount(); ++row) {
            QVERIFY(cell(row, Column::StrokesColumn).toInt() >= cell(row - 1, Column::StrokesColumn).toInt());
        }
        // A sort on the name column returns to the ranking order captured before, not to an
        // alphabetical order.
        table()->sortByColumn(Column::NameColumn, Qt::AscendingOrder);
        QCOMPARE(column(Column::NameColumn), ranked);
    }

    // Each row runs aFilterChangesTheResult once, with one filter switched on.
    void aFilterChangesTheResult_data() {
        QTest::addColumn<QString>("filter");
        QTest::newRow("at most 6 strokes") << QStringLiteral("strokes");
        QTest::newRow("sound good only") << QStringLiteral("sound");
        QTest::newRow("minimum score above the hundredth") << QStringLiteral("score");
    }
    void aFilterChangesTheResult() {
        QFETCH(QString, filter);
        // Single-character names for a birth moment whose best hundred do not all score the same.
        control<QComboBox>("组合框_个数")->setCurrentText(QStringLiteral("1"));
        setText("编辑框8", QStringLiteral("12"));
        setText("编辑框9", QStringLiteral("1"));
        setText("编辑框11", QStringLiteral("12"));
        control<QComboBox>("组合框_排序")->setCurrentText(QStringLiteral("评分"));
        QVERIFY(rankWith());
        const QStringList unfiltered = column(Column::NameColumn);
        // The last shown row holds the lowest score; if it were 85, the minimum would be set to 86
        // and every row kept must score above 85.
        const int lowest = cell(rowCount() - 1, Column::ScoreColumn).toInt();
        std::function<bool(int)> kept;
        if (filter == QStringLiteral("strokes")) {
            control<QSpinBox>("数值框_笔画")->setValue(6);
            kept = [this](int row) { return cell(row, Column::StrokesColumn).toInt() <= 6; };
        } else if (filter == QStringLiteral("sound")) {
            // Index 2 of the 音韵 box is the setting the predicate below checks, with every kept row
            // showing 好.
            control<QComboBox>("组合框_音韵")->setCurrentIndex(2);
            kept = [this](int row) { return cell(row, Column::SoundColumn).toString() == QStringLiteral("好"); };
        } else {
            control<QSpinBox>("数值框_最低分")->setValue(lowest + 1);
            kept = [this, lowest](int row) { return cell(row, Column::ScoreColumn).toInt() > lowest; };
        }
        QVERIFY(rankWith());
        QVERIFY(rowCount() > 0);
        // The filtered list must differ from the unfiltered one, so a filter that is ignored fails
        // here even if all rows happen to pass the predicate.
        QVERIFY(column(Column::NameColumn) != unfiltered);
        for (int row = 0; row < rowCount(); ++row) {
            QVERIFY2(kept(row), qPrintable(cell(row, Column::NameColumn).toString()));
        }
    }

    void favourableElementsNamedByTheUserAreUsedAndMarked() {
        setText("编辑框_喜用五行", QStringLiteral("水"));
        control<QCheckBox>("选择框_喜用五行")->setChecked(true);
        QVERIFY(rankWith());
        QVERIFY(rowCount() > 0);
        const auto* chart = control<ui::ElementStrengthChart>("图表_五行强弱");
        // The chart's summary must say the elements came from the user rather than being derived.
        QVERIFY2(chart->summary().contains(QStringLiteral("用户指定")), qPrintable(chart->summary()));
        for (int row = 0; row < rowCount(); ++row) {
            // The tooltip of each row's 推荐度 cell must mention that the name belongs to 水.
            const QString reason = table()->model()->index(row, Column::QualityColumn).data(Qt::ToolTipRole).toString();
            QVERIFY2(reason.contains(QStringLiteral("属水")), qPrintable(reason));
        }
        // Elements that are none of the five are refused with a message, and nothing is ranked.
        setText("编辑框_喜用五行", QStringLiteral("水风"));
        // No wait here, because a refused request starts no ranking and rankingFinished would
        // never come.
        QTest::mouseClick(control<QPushButton>("按钮_开始排名"), Qt::LeftButton);
        QVERIFY(!page()->ranking());
        QCOMPARE(m_messages->texts.size(), 1);
        // The single message must name the rejected character 风.
        QVERIFY2(m_messages->texts.front().contains(QStringLiteral("风")), qPrintable(m_messages->texts.front()));
    }

    void aNewRequestSupersedesTheOneStillWorking() {
        QSignalSpy finished(page(), &ui::RankedNamesPage::rankingFinished);
        QTest::mouseClick(control<QPushButton>("按钮_开始排名"), Qt::LeftButton);
        // Right after the first click the ranking is still running, which lets the second request
        // arrive while it works.
        QVERIFY(page()->ranking());
        QVERIFY(control<QLabel>("标签_排名状态")->text().contains(QStringLiteral("正在排名")));
        control<QSpinBox>("数值框_笔画")->setValue(14);
        QTest::mouseClick(control<QPushButton>("按钮_开始排名"), Qt::LeftButton);
        // The spy counts every emission since the first click, so exactly one emission proves only
        // one ranking reported.
        QVERIFY(finished.wait(60000));
        QVERIFY(!page()->ranking());
        // Gives the superseded ranking time to report if it were going to; a second emission would
        // make the count below 2.
        QTest::qWait(200); // the superseded ranking, done or not, shows nothing
        QCOMPARE(finished.size(), 1);
        QVERIFY(rowCount() > 0);
        for (int row = 0; row < rowCount(); ++row) {
            // Every row respects the 14-stroke limit, showing the rows come from the second
            // request and not the first.
            QVERIFY(cell(row, Column::StrokesColumn).toInt() <= 14);
        }
    }

    void doubleClickOpensTheEvaluationOfThatName() {
        setText("编辑框7", QStringLiteral("2020"));
        setText("编辑框8", QStringLiteral("8"));
        setText("编辑框9", QStringLiteral("20"));
        QVERIFY(rankWith());
        // Row 3 is taken as the name to evaluate; the same row is double-clicked below.
        const QString name = cell(3, Column::NameColumn).toString();
        // Inputs changed after the ranking do not change what its names are evaluated with.
        setText("编辑框7", QStringLiteral("2001"));
        doubleClick(3);
        // A double click switches the window to the evaluation tab.
        QCOMPARE(control<QTabWidget>("选择夹1")->currentIndex(), static_cast<int>(ui::Page::Evaluation));
        QCOMPARE(control<QLineEdit>("编辑框2")->text(), QStringLiteral("2020"));
        const QString report = control<QTextEdit>("超级编辑框1")->toPlainText();
        // The report must carry the clicked name on its 姓名 line; only its first 200 characters are
        // printed on failure.
        QVERIFY2(report.contains(QStringLiteral("姓名：%1\n").arg(name)), qPrintable(report.left(200)));
        QVERIFY(m_messages->texts.isEmpty());
    }

    void addToShortlistWritesTheNameWithItsInputs() {
        // Index 1 of 组合框_性别 is the setting stored as Sex::Female in the entry checked below.
        control<QComboBox>("组合框_性别")->setCurrentIndex(1);
        QVERIFY(rankWith());
        table()->selectRow(2);
        auto* add = control<QPushButton>("按钮_加入备选");
        QVERIFY(add->isEnabled());
        const QString name = cell(2, Column::NameColumn).toString();
        const int score = cell(2, Column::ScoreColumn).toInt();
        QTest::mouseClick(add, Qt::LeftButton);
        // The button waits while the file is being changed.
        QVERIFY(!add->isEnabled());
        settleFiles();
        QVERIFY(add->isEnabled());
        QVERIFY(m_messages->texts.isEmpty());
        const auto entries = test::ListedEntries(userdata::ShortlistStore(shortlistFile()));
        QVERIFY(entries.ok());
        QCOMPARE(entries->size(), std::size_t{1});
        const userdata::ShortlistEntry& entry = entries->front();
        QCOMPARE(QString::fromStdString(test::U(entry.fullName())), name);
        QCOMPARE(entry.score, score);
        QVERIFY(entry.inputs.sex == Sex::Female);
        // Year 2019, length 2 and the library source come from the page's defaults, since this
        // test changes only the sex.
        QCOMPARE(entry.inputs.year, 2019);
        QCOMPARE(entry.inputs.length, 2);
        QVERIFY(entry.inputs.source == NameSource::Library);
        // The same name again is not listed twice, and the user is told.
        QTest::mouseClick(add, Qt::LeftButton);
        settleFiles();
        QCOMPARE(m_messages->texts.size(), 1);
        QCOMPARE(test::ListedEntries(userdata::ShortlistStore(shortlistFile()))->size(), std::size_t{1});
    }

    void severalSelectedNamesGoToTheShortlistAtOnce() {
        QVERIFY(rankWith());
        QStringList names;
        for (const int row : {1, 4, 7}) {
            // Select combined with Rows adds each row to the selection without clearing earlier
            // ones, unlike selectRow, so three rows end up selected.
            table()->selectionModel()->select(table()->model()->index(row, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
            names << cell(row, Column::NameColumn).toString();
        }
        QTest::mouseClick(control<QPushButton>("按钮_加入备选"), Qt::LeftButton);
        settleFiles();
        QVERIFY(m_messages->texts.isEmpty());
        const auto entries = test::ListedEntries(userdata::ShortlistStore(shortlistFile()));
        QVERIFY(entries.ok());
        QStringList listed;
        for (const userdata::ShortlistEntry& entry : *entries) {
            listed << QString::fromStdString(test::U(entry.fullName()));
        }
        // Both lists are sorted because the order entries are stored in is not part of what is
        // checked.
        listed.sort();
        names.sort();
        QCOMPARE(listed, names);
        QVERIFY(control<QLabel>("标签_排名状态")->text().contains(QStringLiteral("3 个名字已加入备选名单")));
    }

    void theStatusSaysHowManyNamesPassTheFilters() {
        // Single-character names: every name is counted, so a filter's count is exact and smaller.
        control<QComboBox>("组合框_个数")->setCurrentText(QStringLiteral("1"));
        QVERIFY(rankWith());
        // Captures the formable count and the passing count; digits may carry thousands commas.
        const QRegularExpression counts(QStringLiteral("可组成 ([\\d,]+) 个名字，符合所选条件的 ([\\d,]+) 个"));
        const auto read = [&](int group) {
            const QRegularExpressionMatch match = counts.match(control<QLabel>("标签_排名状态")->text());
            // Strips commas before converting, so "1,234" reads as 1234; a status line that does
            // not match gives -1, which fails the checks below.
            return match.hasMatch() ? match.captured(group).remove(QLatin1Char(',')).toLongLong() : -1;
        };
        const qlonglong formable = read(1);
        QVERIFY2(formable > 100, qPrintable(control<QLabel>("标签_排名状态")->text()));
        // With no filter set, every formable name passes, so the two counts are equal.
        QCOMPARE(read(2), formable);
        control<QSpinBox>("数值框_笔画")->setValue(8);
        QVERIFY(rankWith());
        const qlonglong passing = read(2);
        QVERIFY(passing > 0);
        // The 8-stroke limit must remove names without changing the formable count.
        QVERIFY(passing < formable);
        QCOMPARE(read(1), formable);
        // The count covers every passing name while the table shows only the top part, so it is
        // never smaller than the row count.
        QVERIFY(passing >= rowCount());
    }

    void theDetailPaneShowsTheSelectedNameWhole() {
        auto* detail = control<QTextBrowser>("文本_名字详情");
        // Before any ranking or selection the detail pane is empty.
        QVERIFY(detail->toPlainText().isEmpty());
        QVERIFY(rankWith());
        table()->selectRow(3);
        const QString text = detail->toPlainText();
        QVERIFY2(text.contains(cell(3, Column::NameColumn).toString()), qPrintable(text));
        for (const char* heading : {"推荐度", "评分", "字义", "出处", "音韵"}) {
            QVERIFY2(text.contains(QString::fromUtf8(heading)), heading);
        }
        // The pane shows the same 推荐度 number as the table's cell for that row.
        QVERIFY(text.contains(QString::number(cell(3, Column::QualityColumn).toInt())));
        table()->clearSelection();
        // Clearing the selection empties the pane again.
        QVERIFY(detail->toPlainText().isEmpty());
    }

    void aShortlistThatCannotBeWrittenShowsTheStoresMessage() {
        QVERIFY(rankWith());
        // init removed only the file, so its folder may not exist yet and is created first.
        std::filesystem::create_directories(shortlistFile().parent_path());
        {
            std::ofstream damaged(shortlistFile());
            // Content that is not valid JSON makes the shortlist store fail, and its failure must
            // reach the user as one warning.
            damaged << "{ not json";
        }
        table()->selectRow(0);
        QTest::mouseClick(control<QPushButton>("按钮_加入备选"), Qt::LeftButton);
        settleFiles();
        QCOMPARE(m_messages->texts.size(), 1);
        QCOMPARE(m_messages->icons.front(), ui::MessageIcon::Warning);
    }

    void aBadInputShowsItsMessageAndChangesNothing_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        // The icon is stored as an int so the data table can hold it without registering the enum
        // type.
        QTest::addColumn<int>("icon");
        const int information = static_cast<int>(ui::MessageIcon::Information);
        // The rows for check boxes leave value empty because a check box is ticked rather than
        // filled.
        QTest::newRow("no surname") << "编辑框_姓" << QString() << QStringLiteral("请填写姓氏") << information;
        // 编辑框8 is set to 4 in the test body, and the message expects 31 in 编辑框9 to be refused as a
        // date.
        QTest::newRow("impossible date") << "编辑框9" << QStringLiteral("31") // of a month of 30 days, below
                                         << QStringLiteral("请填写正确的出生日期（1900年至2100年）") << information;
        QTest::newRow("favoured only with none saved")
            << "选择框_含偏好字" << QString() << QStringLiteral("偏好字名单是空的，请先添加偏好字") << information;
        // An empty message means only the warning icon is compared, not the text.
        QTest::newRow("meaning GBK cannot hold")
            << "编辑框_寓意" << QStringLiteral("光 😀") << QString() << static_cast<int>(ui::MessageIcon::Warning);
    }
    void aBadInputShowsItsMessageAndChangesNothing() {
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(int, icon);
        setText("编辑框8", QStringLiteral("4"));
        QVERIFY(rankWith());
        const QStringList before = column(Column::NameColumn);
        // this-> is needed because the fetched QString named control hides the member template
        // control.
        const QString status = this->control<QLabel>("标签_排名状态")->text();
        // A name that matches a check box is ticked; any other name is treated as a line edit and
        // given the row's value.
        if (auto* box = m_window->findChild<QCheckBox*>(control)) {
            box->setChecked(true);
        } else {
            setText(control.toUtf8().constData(), value);
        }
        QSignalSpy finished(page(), &ui::RankedNamesPage::rankingFinished);
        QTest::mouseClick(this->control<QPushButton>("按钮_开始排名"), Qt::LeftButton);
        // A bad input may still start a ranking; if it does, the test waits for it so the table
        // and status are compared after it ends.
        if (page()->ranking()) {
            QVERIFY(finished.wait(60000));
        }
        QCOMPARE(m_messages->texts.size(), 1);
        if (!message.isEmpty()) {
            QCOMPARE(m_messages->texts.front(), message);
        }
        QCOMPARE(static_cast<int>(m_messages->icons.front()), icon);
        // The rows and status from the good ranking must be left exactly as they were.
        QCOMPARE(column(Column::NameColumn), before);
        QCOMPARE(this->control<QLabel>("标签_排名状态")->text(), status);
    }

    void avoidedCharactersAreLeftOut() {
        QVERIFY(rankWith());
        const QString best = cell(0, Column::NameColumn).toString();
        // Avoids the first given character of the best name; mid(1, 1) works because the surname 林
        // is one character.
        const std::vector<GbkText> avoided{test::G(best.mid(1, 1).toStdString())};
        // The list is saved through the store directly, not through the page, as another running
        // copy would.
        QVERIFY(userdata::PreferencesStore(*userdata::PreferencesFilePath())
                    .saveList(userdata::CharacterList::Avoided, avoided)
                    .ok());
        // Saved as by another running copy: the window sees the file change.
        QTRY_VERIFY(control<ui::UserFiles>("用户文件")->preferences().avoided == avoided);
        QVERIFY(rankWith());
        for (const QString& name : column(Column::NameColumn)) {
            // The surname is skipped, since only the given part must lack the avoided character.
            QVERIFY2(!name.mid(1).contains(best.mid(1, 1)), qPrintable(name));
        }
    }

    void screenshotOfARankingAtTheSmallestAndALargeSize() {
        const QByteArray folder = qgetenv("VELMORA_SHOTS");
        // Screenshots are optional and skipped unless VELMORA_SHOTS names a folder.
        if (folder.isEmpty()) {
            QSKIP("set VELMORA_SHOTS to a folder to save the screenshot");
        }
        // A two-character surname exercises the widest name column in the picture.
        setText("编辑框_姓", QStringLiteral("欧阳"));
        QVERIFY(rankWith());
        table()->selectRow(1);
        // Keeps the part of LANG before the first dot, so zh_CN.UTF-8 gives zh_CN and a file such
        // as ranked-names-zh_CN-1600x1000.png.
        const QString locale = QString::fromUtf8(qgetenv("LANG")).section(QLatin1Char('.'), 0, 0);
        for (const QSize size : {m_window->minimumSize(), QSize(1600, 1000)}) {
            m_window->resize(size);
            // The short wait lets the layout settle at the new size before the window is grabbed.
            QTest::qWait(50);
            QVERIFY(m_window->grab().save(QStringLiteral("%1/ranked-names-%2-%3x%4.png")
                                              .arg(QString::fromUtf8(folder), locale)
                                              .arg(size.width())
                                              .arg(size.height())));
        }
    }
};

// QTEST_MAIN creates the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(RankedNamesPageTest)
#include "RankedNamesPageTest.moc"
