// Whatever a user types or whatever files the program finds: no crash, no hang, a clear message or the documented
// behaviour, and nothing lost from the candidate list.
#include "facilities/LibraryCipher.h"
#include "generation/NameLibrary.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <memory>

using namespace velmora;
using test::Child;

namespace {

const QString kDateMessage = QStringLiteral("请填写正确的出生日期（1900年至2100年）");

// What a start should come to.
enum class Outcome { Message, Runs };

} // namespace

Q_DECLARE_METATYPE(Outcome)

class HostileInputTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<test::RecordedMessages> m_messages;
    std::unique_ptr<ui::MainWindow> m_window;
    std::vector<std::filesystem::path> m_folders{VELMORA_BUILT_LIBRARY_DIR};
    bool m_clipboardWorks = true;

    void makeWindow() {
        m_messages = std::make_unique<test::RecordedMessages>();
        ui::MainWindowServices services{
            test::Tables(),
            *m_messages,
            m_folders,
            [](const QUrl&) { return true; },
            [] { return std::uint64_t{7}; },
            [this](const QString& text) { return m_clipboardWorks && ui::SetSystemClipboardText(text); }};
        m_window = std::make_unique<ui::MainWindow>(std::move(services));
        m_window->show();
    }
    template <class W> W* control(const char* name) { return Child<W>(m_window.get(), QString::fromUtf8(name)); }
    bool waitForRunEnd() {
        if (!m_window->running())
            return true;
        QSignalSpy finished(m_window.get(), &ui::MainWindow::runFinished);
        return finished.wait(30000);
    }
    QAction* toolbarButton(int index) { return control<QToolBar>("工具条1")->actions().at(index); }
    QStringList rows(const char* list) { return test::ListRows(m_window.get(), QString::fromUtf8(list)); }

private slots:
    void initTestCase() { test::SetUpProgramFonts(); }
    void init() {
        m_folders = {VELMORA_BUILT_LIBRARY_DIR};
        m_clipboardWorks = true;
        makeWindow();
    }
    void cleanup() { m_window.reset(); }

    void startWithHostileBoxes_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("message");
        const QString thousand(1000, QChar(0x6797)); // 林 a thousand times
        QTest::newRow("empty surname") << "编辑框_姓"
                                       << "" << Outcome::Message << "请填写姓氏";
        QTest::newRow("blank surname") << "编辑框_姓"
                                       << "   " << Outcome::Runs << "";
        QTest::newRow("surname of 1,000 characters") << "编辑框_姓" << thousand << Outcome::Runs << "";
        QTest::newRow("emoji in the surname") << "编辑框_姓"
                                              << "林😀" << Outcome::Message << "😀";
        QTest::newRow("extension character") << "编辑框_姓"
                                             << "𠀀" << Outcome::Message << "𠀀";
        QTest::newRow("year with a plus sign") << "编辑框7"
                                               << "+2019" << Outcome::Runs << "";
        QTest::newRow("year with a leading zero") << "编辑框7"
                                                  << "02019" << Outcome::Runs << "";
        QTest::newRow("negative month") << "编辑框8"
                                        << "-5" << Outcome::Message << kDateMessage;
        QTest::newRow("year 0") << "编辑框7"
                                << "0" << Outcome::Message << kDateMessage;
        QTest::newRow("year 1899") << "编辑框7"
                                   << "1899" << Outcome::Message << kDateMessage;
        QTest::newRow("year 2101") << "编辑框7"
                                   << "2101" << Outcome::Message << kDateMessage;
        QTest::newRow("hour 24") << "编辑框11"
                                 << "24" << Outcome::Message << kDateMessage;
        QTest::newRow("empty day") << "编辑框9"
                                   << "" << Outcome::Message << kDateMessage;
        QTest::newRow("threshold abc") << "编辑框1"
                                       << "abc" << Outcome::Runs << "";
        QTest::newRow("threshold -5") << "编辑框1"
                                      << "-5" << Outcome::Runs << "";
        QTest::newRow("emoji in the threshold") << "编辑框1"
                                                << "😀" << Outcome::Runs << "";
    }
    void startWithHostileBoxes() {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(Outcome, outcome);
        QFETCH(QString, message);
        test::AddListedRow(m_window.get(), QStringLiteral("列表框1"), "林小明", "小明", 92);
        Child<QLineEdit>(m_window.get(), box)->setText(text);
        QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton);
        if (outcome == Outcome::Message) {
            QCOMPARE(m_messages->texts.size(), 1);
            QVERIFY2(m_messages->texts.front().contains(message), qPrintable(m_messages->texts.front()));
            QVERIFY(!m_window->running());
        } else {
            QVERIFY(m_messages->texts.isEmpty());
            QVERIFY(m_window->running());
            QCoreApplication::processEvents(); // one slice of the run
            QVERIFY(rows("超级列表框1").size() > 0);
            QTest::mouseClick(control<QPushButton>("按钮2"), Qt::LeftButton);
            QVERIFY(waitForRunEnd());
        }
        QCOMPARE(rows("列表框1").front(), QStringLiteral("林小明[92分]"));
    }

    void aThresholdThatIsNoNumberKeepsEveryName() {
        control<QLineEdit>("编辑框1")->setText(QStringLiteral("abc"));
        QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton);
        QVERIFY(waitForRunEnd());
        QCOMPARE(rows("列表框1").size(), rows("超级列表框1").size());
    }

    void aGenerationCharacterOfSeveralCharactersIsRefused_data() {
        QTest::addColumn<QString>("fixed");
        QTest::newRow("two characters") << QStringLiteral("德明");
        QTest::newRow("a letter") << QStringLiteral("a");
        QTest::newRow("a blank") << QStringLiteral(" ");
        QTest::newRow("a character and a blank") << QStringLiteral("德 ");
    }
    void aGenerationCharacterOfSeveralCharactersIsRefused() {
        QFETCH(QString, fixed);
        control<QCheckBox>("选择框1")->setChecked(true);
        control<QLineEdit>("编辑框_固定字")->setText(fixed);
        QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton);
        QCOMPARE(m_messages->texts, QStringList{QStringLiteral("辈分字请只填写一个汉字")});
        QVERIFY(!m_window->running());
    }

    void damagedLibraryFiles_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("directory");
        QTest::addColumn<QString>("message");
        const std::string good =
            EncryptData("\xC3\xF7\r\n", generation::LibraryPassphrase(generation::Sex::Male).bytes());
        const std::string otherKey = EncryptData("\xC3\xF7\r\n", "another pass phrase");
        QTest::newRow("truncated") << QByteArray::fromStdString(good.substr(0, good.size() / 2)) << false
                                   << "字库男已损坏 无法生成";
        QTest::newRow("zero bytes") << QByteArray() << false << "字库男已损坏 无法生成";
        QTest::newRow("a directory") << QByteArray() << true << "字库男已损坏 无法生成";
        QTest::newRow("another pass phrase") << QByteArray::fromStdString(otherKey) << false << "字库男已损坏 无法生成";
        QTest::newRow("no entries") << QByteArray::fromStdString(EncryptData(
                                           "  \r\n\r\n", generation::LibraryPassphrase(generation::Sex::Male).bytes()))
                                    << false << "字库男为空 无法生成";
    }
    void damagedLibraryFiles() {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, directory);
        QFETCH(QString, message);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("zm.fne"));
        if (directory) {
            QVERIFY(QDir().mkdir(path));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        m_folders = {folder.path().toStdString()};
        makeWindow();
        QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton);
        QCOMPARE(m_messages->texts, QStringList{message});
        QVERIFY(!m_window->running());
    }

    void analyseAndLookUpHostileText() {
        const QString thousand(1000, QChar(0x6797));
        control<QLineEdit>("编辑框_性2")->setText(thousand);
        control<QLineEdit>("编辑框_名2")->setText(QStringLiteral("小明"));
        control<QLineEdit>("编辑框2")->setText(QStringLiteral("2019"));
        control<QLineEdit>("编辑框3")->setText(QStringLiteral("3"));
        control<QLineEdit>("编辑框5")->setText(QStringLiteral("10"));
        control<QLineEdit>("编辑框12")->setText(QStringLiteral("5"));
        QTest::mouseClick(control<QPushButton>("按钮_分析"), Qt::LeftButton);
        QVERIFY(control<QTextEdit>("超级编辑框1")->toPlainText().contains(QStringLiteral("姓名：") + thousand));

        control<QLineEdit>("编辑框_名2")->setText(QStringLiteral("小😀"));
        QTest::mouseClick(control<QPushButton>("按钮_分析"), Qt::LeftButton);
        QCOMPARE(m_messages->texts.size(), 1);
        QVERIFY(m_messages->texts.front().contains(QStringLiteral("😀")));

        control<QLineEdit>("编辑框_名2")->setText(QStringLiteral("小明"));
        control<QLineEdit>("编辑框2")->setText(QStringLiteral("0"));
        QTest::mouseClick(control<QPushButton>("按钮_分析"), Qt::LeftButton);
        QCOMPARE(m_messages->texts.last(), kDateMessage);
    }

    void startAndStopAThousandTimesLosesNothing() {
        test::AddListedRow(m_window.get(), QStringLiteral("列表框1"), "林小明", "小明", 92);
        auto* start = control<QPushButton>("按钮1");
        auto* stop = control<QPushButton>("按钮2");
        for (int i = 0; i < 1000; ++i) {
            start->click();
            stop->click();
            if (i % 100 == 0)
                QCoreApplication::processEvents();
        }
        QVERIFY(waitForRunEnd());
        QVERIFY(start->isEnabled());
        QVERIFY(!stop->isEnabled());
        QVERIFY(m_messages->texts.isEmpty());
        QVERIFY(rows("列表框1").size() >= 1);
        QCOMPARE(rows("列表框1").front(), QStringLiteral("林小明[92分]"));
    }

    void toolWindowsOpenedAndClosedDuringARun() {
        QTest::mouseClick(control<QPushButton>("按钮1"), Qt::LeftButton);
        for (int round = 0; round < 5; ++round) {
            for (int button : {4, 5, 6}) {
                QTimer::singleShot(5, this, [] {
                    if (QWidget* modal = QApplication::activeModalWidget())
                        modal->close();
                });
                toolbarButton(button)->trigger();
            }
        }
        QVERIFY(waitForRunEnd());
        QVERIFY(rows("超级列表框1").size() > 0);
    }

    void anUnavailableClipboardIsReportedAndTheCandidatesStay() {
        test::AddListedRow(m_window.get(), QStringLiteral("列表框1"), "张小明", "小明", 92);
        test::AddListedRow(m_window.get(), QStringLiteral("列表框1"), "张小华", "小华", 88);
        m_clipboardWorks = false;
        QTest::mouseClick(control<QPushButton>("按钮5"), Qt::LeftButton);
        QCOMPARE(m_messages->texts.size(), 1);
        QVERIFY(m_messages->texts.front().contains(QStringLiteral("剪贴板")));
        QCOMPARE(m_messages->icons.front(), ui::MessageIcon::Warning);
        QCOMPARE(rows("列表框1").size(), 2);
    }

    void aCharacterQueryOfHostileText() {
        QString label;
        QTimer::singleShot(0, this, [&label] {
            QWidget* modal = QApplication::activeModalWidget();
            QVERIFY(modal != nullptr);
            Child<QLineEdit>(modal, QStringLiteral("编辑框1"))->setText(QString(1000, QChar(0x6797)));
            QTest::mouseClick(Child<QPushButton>(modal, QStringLiteral("按钮1")), Qt::LeftButton);
            label = Child<QLabel>(modal, QStringLiteral("标签4"))->text();
            modal->close();
        });
        toolbarButton(4)->trigger();
        QCOMPARE(label, QString());
    }
};

QTEST_MAIN(HostileInputTest)
#include "HostileInputTest.moc"
