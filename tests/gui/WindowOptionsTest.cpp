// The window's options beyond its original controls, driven through their names: where names come from, the
// sound filter, the selected row's source, and the page of the user's character lists.
#include "analysis/SoundCheck.h"
#include "generation/GenerationRun.h"
#include "knowledge/KnowledgeTables.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/models/ListedRowModel.h"
#include "ui/services/UserFiles.h"
#include "ui/shell/MainWindow.h"
#include "userdata/Preferences.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolButton>
#include <QtTest>
#include <memory>

using namespace velmora;
using test::Child;

namespace {

// The clock service of the window returns this fixed value, and the core request in
// theDefaultsListTheLibraryRunAsBefore is given the same value. Both runs must see one value for
// their rows to be compared.
constexpr std::uint64_t kClock = 20240101;

// A core run of the same request, to its end: the rows the window must list.
struct CoreRows : generation::RowSink, generation::SettingsSource {
    // current() returns these settings. The default-run test sets the birth year, month and day so
    // they match what the window's run uses.
    generation::CandidateSettings settings;
    // Rows are appended in the order the core emits them, so comparing against ListRows checks the
    // order as well as the text.
    QStringList results;
    void clearResults() override { results.clear(); }
    void appendResult(const generation::ListedRow& row) override {
        results << QString::fromStdString(test::U(generation::RowText(row)));
    }
    // Candidates are dropped on purpose: only the final result rows are compared with the window's
    // list.
    void appendCandidate(const generation::ListedRow&) override {}
    generation::CandidateSettings current() const override { return settings; }
};

} // namespace

// Each test gets a fresh temporary home, message recorder and window from init. Every test starts
// with no preferences file and no recorded messages.
class WindowOptionsTest : public QObject {
    Q_OBJECT

private:
    // preferencesFile resolves inside this folder. The window's service lambda reaches it through
    // this pointer, so it must outlive the window.
    std::unique_ptr<QTemporaryDir> m_home;
    // Passed by reference into the window's services. Tests read its texts and icons to learn what
    // the window told the user, and in what order.
    std::unique_ptr<test::RecordedMessages> m_messages;
    std::unique_ptr<ui::MainWindow> m_window;

    // Both the window, through its service lambda, and the test's own file reads and writes use
    // this one path, so they always agree on which file is meant.
    std::filesystem::path preferencesFile() const {
        return m_home->filePath(QStringLiteral("preferences.json")).toStdString();
    }
    // Looks a child up by object name. The name is converted from UTF-8 because the object names
    // are Chinese literals.
    template <class W> W* control(const char* name) { return Child<W>(m_window.get(), QString::fromUtf8(name)); }
    // Casts the list's model so tests can read each row's fields, such as source and givenName,
    // and not only its text. It dereferences the cast without a check, so the model must be a
    // ListedRowModel.
    const ui::ListedRowModel& results() {
        return *qobject_cast<const ui::ListedRowModel*>(control<QListView>("超级列表框1")->model());
    }
    // If the window is not running right after the click, the run either ended at once or was
    // refused; the recorded messages tell which, and it counts as done. Otherwise it waits up to
    // 30 seconds for runFinished and returns false on timeout.
    bool runToEnd() {
        QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton);
        if (!m_window->running())
            return true;
        QSignalSpy finished(m_window.get(), &ui::MainWindow::runFinished);
        return finished.wait(30000);
    }
    QTabWidget* tabs() { return control<QTabWidget>("选择夹1"); }
    // indexOf gives -1 if the named widget is not a page of the tab widget, which makes the
    // position checks fail plainly.
    int pageIndex(const char* name) { return tabs()->indexOf(control<QWidget>(name)); }
    // Index 1 picks the classics source. The defaults test shows index 0 reads 字库.
    void chooseClassics() { control<QComboBox>("组合框_取名来源")->setCurrentIndex(1); }
    QMenu* bookMenu() { return control<QToolButton>("按钮_典籍")->menu(); }
    // Checks each book whose text is listed and unchecks every other one. An empty list unchecks
    // all of them, which is the refusal case.
    void keepOnlyBooks(const QStringList& kept) {
        for (QAction* book : bookMenu()->actions())
            book->setChecked(kept.contains(book->text()));
    }
    QByteArray fileBytes() {
        QFile file(QString::fromStdString(preferencesFile().string()));
        // An unreadable or missing file yields an empty array. The bad-input test first saves once
        // so there are bytes to compare.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Truncating makes the damaged content replace the whole earlier file. A failed open fails the
    // test through QVERIFY and returns before writing.
    void writeFile(const QByteArray& bytes) {
        QFile file(QString::fromStdString(preferencesFile().string()));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    ui::UserFiles* userFiles() { return control<ui::UserFiles>("用户文件"); }
    // Lets the window's file work end and its outcome be shown.
    void settleFiles() { QTRY_VERIFY(!userFiles()->busy()); }
    // Shows the page of the user's lists and lets it read the file.
    void showPreferences() {
        tabs()->setCurrentIndex(pageIndex("用字偏好"));
        // Events from the tab change are handled twice before busy() is polled. This is so the
        // read the page starts is under way when settleFiles looks at it.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        settleFiles();
    }
    // All three edits are set before the one save click. Callers then read the messages and the
    // status label once the file work has settled.
    void saveLists(const QString& avoided, const QString& sounds, const QString& favoured) {
        control<QPlainTextEdit>("编辑框_避用字")->setPlainText(avoided);
        control<QPlainTextEdit>("编辑框_避用读音")->setPlainText(sounds);
        control<QPlainTextEdit>("编辑框_偏好字")->setPlainText(favoured);
        QTest::mouseClick(control<QPushButton>("按钮_保存偏好"), Qt::LeftButton);
        settleFiles();
    }
    // Saves a picture of the window when VELMORA_SCREENSHOT_DIR names a folder, for looking at the layout.
    void shoot(const char* name) {
        // An unset or empty variable skips the picture entirely, so ordinary runs write no files.
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            m_window->grab().save(folder + QLatin1Char('/') + QString::fromUtf8(name) + QStringLiteral(".png"));
        }
    }

private slots:
    void initTestCase() { test::SetUpProgramFonts(); }

    void init() {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        m_messages = std::make_unique<test::RecordedMessages>();
        // In order: the tables, the message recorder, the library folder, a QUrl callback that
        // always reports success, the fixed clock, a member left default, and the preferences
        // path. The path lambda captures this, which is why cleanup resets the window before the
        // home folder.
        ui::MainWindowServices services{test::Tables(),
                                        *m_messages,
                                        {VELMORA_BUILT_LIBRARY_DIR},
                                        [](const QUrl&) { return true; },
                                        [] { return kClock; },
                                        {},
                                        [this]() -> Result<std::filesystem::path> { return preferencesFile(); }};
        m_window = std::make_unique<ui::MainWindow>(std::move(services));
        m_window->show();
        // Tests click and read geometry, so the window must be exposed before any of them starts.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() {
        // The window goes first. Its preferences lambda dereferences m_home, and resetting the
        // folder first would leave that lambda pointing at nothing.
        m_window.reset();
        m_home.reset();
    }

    void theNewPageComesAfterTheFiveAndTheOptionsDefaultToThePlainRun() {
        // The help page stays at index 4 and the user-list page sits right after it at 5. By
        // default the book button is disabled, since the source is 字库, and the sound filter is
        // off.
        QCOMPARE(tabs()->tabText(4), QStringLiteral("使用帮助"));
        QCOMPARE(tabs()->tabText(5), QStringLiteral("用字偏好"));
        QCOMPARE(pageIndex("用字偏好"), 5);
        QCOMPARE(control<QComboBox>("组合框_取名来源")->currentText(), QStringLiteral("字库"));
        QVERIFY(!control<QToolButton>("按钮_典籍")->isEnabled());
        QVERIFY(!control<QCheckBox>("选择框_音韵")->isChecked());
    }

    // With every option at its default the window lists exactly the rows of the core's library run.
    void theDefaultsListTheLibraryRunAsBefore() {
        // The window's run comes first; the core run below is then built by hand with the same
        // surname, birth, library folder and clock.
        QVERIFY(runToEnd());
        generation::StartRequest request;
        request.surname = test::G("林");
        request.birth = {2019, 5, 5, 5};
        request.libraryFolders = {VELMORA_BUILT_LIBRARY_DIR};
        request.clock = kClock;
        CoreRows core;
        core.settings.birthYear = 2019;
        core.settings.birthMonth = 5;
        core.settings.birthDay = 5;
        analysis::RunTraces traces;
        // core serves as both the sink the rows go to and the source of the settings. The returned
        // Result must be ok before it is stepped.
        auto run = generation::GenerationRun::start(test::Tables(), request, traces, core, core);
        QVERIFY(run.ok());
        // Each step may append rows to core.results, and stepping stops at the first step that
        // reports end.
        while (!(*run)->step().end) {
        }
        QCOMPARE(test::ListRows(m_window.get(), QStringLiteral("超级列表框1")), core.results);
        // A library run attaches no source to any row, so the source label stays empty when the
        // first row is selected.
        for (int i = 0; i < results().rowCount(); ++i)
            QVERIFY(!results().row(i).source);
        control<QListView>("超级列表框1")->setCurrentIndex(results().index(0, 0));
        QVERIFY(control<QLabel>("标签_出处")->text().isEmpty());
        QVERIFY(m_messages->texts.isEmpty());
    }

    void aClassicsRunListsNamesFromTheChosenBooksAndShowsTheSelectedRowsSource() {
        chooseClassics();
        QVERIFY(control<QToolButton>("按钮_典籍")->isEnabled());
        QStringList books;
        for (const QAction* book : bookMenu()->actions())
            books << book->text();
        // Only the first two books are pinned, 诗经 then 楚辞. The rest of the menu is not checked.
        QCOMPARE(books.mid(0, 2), (QStringList{QStringLiteral("诗经"), QStringLiteral("楚辞")}));
        // The button text follows the selection: 全部 when all are checked, the book's name for one,
        // and 未选 for none, as the next test shows.
        QCOMPARE(control<QToolButton>("按钮_典籍")->text(), QStringLiteral("典籍：全部"));
        keepOnlyBooks({QStringLiteral("诗经")});
        QCOMPARE(control<QToolButton>("按钮_典籍")->text(), QStringLiteral("典籍：诗经"));

        QVERIFY(runToEnd());
        QVERIFY(m_messages->texts.isEmpty());
        // More than 100 rows make the check on each row's book cover a real run and not an empty
        // list.
        QVERIFY(results().rowCount() > 100);
        for (int i = 0; i < results().rowCount(); ++i) {
            const generation::ListedRow& row = results().row(i);
            QVERIFY(row.source);
            QCOMPARE(QString::fromStdString(test::U(row.source->book)), QStringLiteral("诗经"));
        }
        shoot("naming-classics");

        // Selecting a row shows its sentence, the name's characters in colour.
        const generation::ListedRow& first = results().row(0);
        control<QListView>("超级列表框1")->setCurrentIndex(results().index(0, 0));
        auto* source = control<QLabel>("标签_出处");
        // The label holds HTML. The plain text is checked for the book mark and the first two
        // characters of the row's sentence, and the raw HTML for a colour style.
        const QString plain = QTextDocumentFragment::fromHtml(source->text()).toPlainText();
        QVERIFY2(plain.startsWith(QStringLiteral("《诗经")), qPrintable(plain));
        QVERIFY(plain.contains(QString::fromStdString(test::U(first.source->text)).left(2)));
        QVERIFY(source->text().contains(QStringLiteral("color:")));
        shoot("naming-classics-selected");

        // Its report names the sentence first among the sources.
        const QModelIndex index = results().index(0, 0);
        // Emitting doubleClicked directly sends row 0 to the evaluation page, which is tab index
        // 1.
        emit control<QListView>("超级列表框1")->doubleClicked(index);
        QCOMPARE(tabs()->currentIndex(), 1);
        const QString report = control<QTextEdit>("超级编辑框1")->toPlainText();
        const QString sentence = QString::fromStdString(test::U(first.source->text));
        QCOMPARE(report.count(QStringLiteral("-出处-")), 1); // one 出处 block, the drawn sentence in it
        QVERIFY2(report.contains(sentence.left(1)), qPrintable(report.right(300)));
        // Moving to the end makes the screenshot show the report's end, where the 出处 block was
        // found.
        control<QTextEdit>("超级编辑框1")->moveCursor(QTextCursor::End);
        shoot("evaluation-classics");
    }

    void aClassicsRunRefusesNoBooksAndAGenerationCharacterNoClauseHolds() {
        chooseClassics();
        keepOnlyBooks({});
        QCOMPARE(control<QToolButton>("按钮_典籍")->text(), QStringLiteral("典籍：未选"));
        // runToEnd returns true here because the refusal leaves the window not running. The
        // message is what proves the refusal.
        QVERIFY(runToEnd());
        QCOMPARE(m_messages->texts, QStringList{QStringLiteral("请至少选择一部典籍")});
        QCOMPARE(m_messages->icons.back(), ui::MessageIcon::Information);

        // A single book, 选择框1 checked and a fixed character 龘 make a second refusal. A row added
        // beforehand lets the final zero-row check show that the list is still emptied when the
        // run is refused.
        keepOnlyBooks({QStringLiteral("中庸")});
        control<QCheckBox>("选择框1")->setChecked(true);
        control<QLineEdit>("编辑框_固定字")->setText(QStringLiteral("龘"));
        test::AddListedRow(m_window.get(), QStringLiteral("超级列表框1"), "林伟", "伟", 90);
        QVERIFY(runToEnd());
        // The earlier book message plus exactly one new message, which must name 龘.
        QCOMPARE(m_messages->texts.size(), 2);
        QVERIFY2(m_messages->texts.back().contains(QStringLiteral("龘")), qPrintable(m_messages->texts.back()));
        QVERIFY(!m_window->running());
        QCOMPARE(results().rowCount(), 0);
    }

    // The filtered run lists the unfiltered run's names less those judged 不宜, in the same order.
    void theSoundCheckBoxLeavesOutTheNamesJudgedUnsuitable() {
        control<QLineEdit>("编辑框_姓")->setText(QStringLiteral("刘"));
        QVERIFY(runToEnd());
        const QStringList all = test::ListRows(m_window.get(), QStringLiteral("超级列表框1"));
        QStringList expected;
        // Each row of the unfiltered run is judged with SoundAcceptable in list order. The
        // filtered run must therefore equal the full list less the rejected names, with the order
        // kept.
        for (int i = 0; i < results().rowCount(); ++i) {
            const generation::ListedRow& row = results().row(i);
            if (analysis::SoundAcceptable(test::Tables(), test::G("刘"), row.givenName))
                expected << all[i];
        }
        // At least one name must be rejected, or the comparison below would prove nothing about
        // the filter.
        QVERIFY(expected.size() < all.size());

        control<QCheckBox>("选择框_音韵")->setChecked(true);
        QVERIFY(runToEnd());
        QCOMPARE(test::ListRows(m_window.get(), QStringLiteral("超级列表框1")), expected);
    }

    void thePreferencesPageSavesTheListsAndRunsKeepOutTheAvoidedOnes() {
        showPreferences();
        QVERIFY(m_messages->texts.isEmpty());
        QVERIFY(control<QPlainTextEdit>("编辑框_避用字")->toPlainText().isEmpty());
        // The avoided input mixes a space, 、 and ，. After saving, the edit is rewritten to 明华军
        // with the separators gone.
        saveLists(QStringLiteral("明 华、明，军"), QStringLiteral("伟"), QStringLiteral("涵"));
        QVERIFY2(m_messages->texts.isEmpty(), qPrintable(m_messages->texts.join(QLatin1Char('\n'))));
        QCOMPARE(control<QPlainTextEdit>("编辑框_避用字")->toPlainText(), QStringLiteral("明华军"));
        QVERIFY(control<QLabel>("标签_偏好状态")->text().startsWith(QStringLiteral("已保存")));
        shoot("preferences");

        // The file is loaded directly with PreferencesStore, so what was written is checked apart
        // from the window's own display.
        const auto saved = userdata::PreferencesStore(preferencesFile()).load();
        QVERIFY(saved.ok());
        QCOMPARE(saved->avoided, (std::vector<GbkText>{test::G("明"), test::G("华"), test::G("军")}));
        QCOMPARE(saved->avoidedSounds, std::vector<GbkText>{test::G("伟")});
        QCOMPARE(saved->favoured, std::vector<GbkText>{test::G("涵")});

        tabs()->setCurrentIndex(0);
        QVERIFY(runToEnd());
        QVERIFY(results().rowCount() > 100);
        // Every reading of 伟 without its tone, because 伟 was saved as an avoided sound. A name
        // character matching any of these is excluded.
        const std::vector<GbkText> soundsLikeWei = [] {
            std::vector<GbkText> readings;
            for (const GbkText& reading : test::Tables().pinyin().readings(test::G("伟")))
                readings.push_back(generation::TonelessReading(reading));
            return readings;
        }();
        for (int i = 0; i < results().rowCount(); ++i) {
            const GbkText& given = results().row(i).givenName;
            // GbkText holds GBK bytes, where each of these characters takes two bytes, so the walk
            // steps by 2. The at + 1 < size bound keeps a stray last byte from being sliced.
            for (std::size_t at = 0; at + 1 < given.size(); at += 2) {
                const GbkText character{given.view().substr(at, 2)};
                QVERIFY(character != test::G("明") && character != test::G("华") && character != test::G("军"));
                for (const GbkText& reading : test::Tables().pinyin().readings(character))
                    QVERIFY(std::find(soundsLikeWei.begin(), soundsLikeWei.end(),
                                      generation::TonelessReading(reading)) == soundsLikeWei.end());
            }
        }
    }

    // Three bad avoided lists, each with the text its message must contain: the emoji itself, the
    // letter in quotes, and the count 5000.
    void badInputGetsItsMessageAndSavesNothing_data() {
        QTest::addColumn<QString>("avoided");
        QTest::addColumn<QString>("needle");
        QTest::newRow("an emoji") << QStringLiteral("明😀") << QStringLiteral("😀");
        QTest::newRow("a letter") << QStringLiteral("明a") << QStringLiteral("“a”");
        // 5000 consecutive code points from U+4E00 on, each one character, so only the count makes
        // the input bad.
        QString many;
        for (char16_t code = 0x4E00; code < 0x4E00 + 5000; ++code)
            many += QChar(code);
        QTest::newRow("5,000 characters") << many << QStringLiteral("5000");
    }

    void badInputGetsItsMessageAndSavesNothing() {
        QFETCH(QString, avoided);
        QFETCH(QString, needle);
        showPreferences();
        // A good save comes first, so there is a file whose bytes must survive the bad save
        // unchanged.
        saveLists(QStringLiteral("军"), QString(), QString());
        const QByteArray before = fileBytes();
        QVERIFY(!before.isEmpty());
        // Clearing the messages makes the count below cover only the bad save.
        m_messages->texts.clear();

        // The sound list 伟 is valid, so the one message must be about 避用字 alone.
        saveLists(avoided, QStringLiteral("伟"), QString());
        QCOMPARE(m_messages->texts.size(), 1);
        QVERIFY2(m_messages->texts[0].contains(QStringLiteral("避用字")), qPrintable(m_messages->texts[0]));
        QVERIFY2(m_messages->texts[0].contains(needle), qPrintable(m_messages->texts[0]));
        QVERIFY(m_messages->texts[0].contains(QStringLiteral("修改没有保存")));
        QCOMPARE(m_messages->icons[0], ui::MessageIcon::Information);
        QCOMPARE(fileBytes(), before);
        // What was typed stays, to be mended.
        QCOMPARE(control<QPlainTextEdit>("编辑框_避用字")->toPlainText(), avoided);
        // The status label turns red on a failed save, while the typed text stays in the edit.
        QCOMPARE(control<QLabel>("标签_偏好状态")->styleSheet(), QStringLiteral("color: rgb(255, 0, 0);"));
        shoot(QTest::currentDataTag());

        // 还原偏好 reloads the file, bringing back the 军 saved before the bad input.
        QTest::mouseClick(control<QPushButton>("按钮_还原偏好"), Qt::LeftButton);
        settleFiles();
        QCOMPARE(control<QPlainTextEdit>("编辑框_避用字")->toPlainText(), QStringLiteral("军"));
    }

    // Three damaged files: JSON cut off mid-array, a different format string, and avoided entries
    // that are numbers, not text.
    void aDamagedFileIsSetAsideWithAMessageAndTheNextSaveStartsAnew_data() {
        QTest::addColumn<QByteArray>("damaged");
        QTest::newRow("cut off") << QByteArray("{\"format\": \"velmora-preferences\", \"version\": 1, \"avoided\": [");
        QTest::newRow("another program's") << QByteArray("{\"format\": \"editor-settings\", \"version\": 3}");
        QTest::newRow("a list of numbers")
            << QByteArray("{\"format\": \"velmora-preferences\", \"version\": 1, \"avoided\": [1, 2]}");
    }

    void aDamagedFileIsSetAsideWithAMessageAndTheNextSaveStartsAnew() {
        QFETCH(QByteArray, damaged);
        writeFile(damaged);
        showPreferences();
        // Opening the page reports the damage once, as a warning, and leaves the file untouched.
        QCOMPARE(m_messages->texts.size(), 1);
        QVERIFY2(m_messages->texts[0].contains(QStringLiteral("无法读取")), qPrintable(m_messages->texts[0]));
        QCOMPARE(m_messages->icons[0], ui::MessageIcon::Warning);
        QCOMPARE(fileBytes(), damaged);

        // The first save keeps the damaged file aside whole and says where; the next one starts anew.
        saveLists(QStringLiteral("明"), QString(), QString());
        // The first save adds one message naming where the old file was put. The folder then holds
        // one preferences.json.damaged-* file with the damaged bytes exactly.
        QCOMPARE(m_messages->texts.size(), 2);
        QVERIFY2(m_messages->texts[1].contains(QStringLiteral("另存为")), qPrintable(m_messages->texts[1]));
        const QStringList aside = QDir(m_home->path()).entryList({QStringLiteral("preferences.json.damaged-*")});
        QCOMPARE(aside.size(), 1);
        QFile kept(m_home->filePath(aside[0]));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), damaged);
        // A second save adds no message, and the file it writes loads again.
        saveLists(QStringLiteral("明"), QString(), QString());
        QCOMPARE(m_messages->texts.size(), 2);
        QVERIFY(userdata::PreferencesStore(preferencesFile()).load().ok());

        // A run started while the file is damaged says so and goes on without the lists.
        writeFile(damaged);
        // QTRY waits until UserFiles has noticed the damaged file, so the run that follows starts
        // with the warning already known.
        QTRY_VERIFY(!userFiles()->preferencesWarning().empty());
        tabs()->setCurrentIndex(0);
        QVERIFY(runToEnd());
        QCOMPARE(m_messages->texts.size(), 3);
        QVERIFY(m_messages->texts[2].contains(QStringLiteral("这次不按用字偏好取名")));
        QVERIFY(results().rowCount() > 0);
        // The run neither repairs nor rewrites the damaged file; it only reports and goes on.
        QCOMPARE(fileBytes(), damaged);
    }

    void theHelpPageExplainsTheNewOptions() {
        const QString help = control<QPlainTextEdit>("编辑框4")->toPlainText();
        // Each heading must appear somewhere in the help text; the failure names the missing one.
        for (const char* heading : {"用字偏好", "取名来源", "排除音韵不宜的名字", "字义", "出处", "音韵", "评分构成"})
            QVERIFY2(help.contains(QString::fromUtf8(heading)), heading);
    }
};

QTEST_MAIN(WindowOptionsTest)
#include "WindowOptionsTest.moc"
