// The main window as a room to decide in: its size, its keys, and what its pages say about the name shown.
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/MainWindow.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QtTest>
#include <memory>

using namespace velmora;
using test::Child;

class WindowRoomTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::RecordedMessages> m_messages;
    std::unique_ptr<ui::MainWindow> m_window;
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
        ui::MainWindowServices services{
            test::Tables(),
            *m_messages,
            {VELMORA_BUILT_LIBRARY_DIR},
            [](const QUrl&) { return true; },
            [] { return std::uint64_t{20240101}; },
        };
        const std::filesystem::path folder = m_files.path().toStdString();
        services.preferencesFile = [folder]() -> Result<std::filesystem::path> { return folder / "preferences.json"; };
        services.shortlistFile = folder / "shortlist.json";
        m_window = std::make_unique<ui::MainWindow>(std::move(services));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    // ---- Room ----

    void opensAtItsSmallestSize() {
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
        QHash<QString, QRect> before;
        for (const char* name : specified) {
            before.insert(QString::fromUtf8(name), control<QWidget>(name)->geometry());
        }
        const QRect toolbar = control<QToolBar>("工具条1")->geometry();
        const QSize preferencesEdit = control<QPlainTextEdit>("编辑框_避用字")->size();
        const QSize rankedTable = control<QTableView>("表格_精选名字")->size();

        window()->resize(1600, 1000);
        QTRY_COMPARE(window()->size(), QSize(1600, 1000));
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
        QCOMPARE(window()->size(), QSize(769, 648));
        QCOMPARE(tabs()->geometry(), QRect(72, 32, 696, 592));
    }
};

QTEST_MAIN(WindowRoomTest)
#include "WindowRoomTest.moc"
