// The window's service for the user's files: changes of two windows to different lists both stay, a lock held by
// another program never holds up the window, and a change another running copy writes is seen.
#include "ui/services/UserFiles.h"

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/pages/PreferencesPage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

using namespace velmora;
using test::Child;
using test::HeldLock;

class UserFilesTest : public QObject {
    Q_OBJECT

private:
    // A fresh temporary folder is made in init and removed in cleanup, so no test sees another
    // test's files.
    std::unique_ptr<QTemporaryDir> m_folder;

    std::filesystem::path preferencesFile() const {
        return m_folder->filePath(QStringLiteral("preferences.json")).toStdString();
    }
    std::filesystem::path shortlistFile() const {
        return m_folder->filePath(QStringLiteral("shortlist.json")).toStdString();
    }
    // Every service from makeFiles reads and writes the same two files in m_folder, which lets two
    // services share one file.
    std::unique_ptr<ui::UserFiles> makeFiles() {
        return std::make_unique<ui::UserFiles>([this]() -> Result<std::filesystem::path> { return preferencesFile(); },
                                               [this]() -> Result<std::filesystem::path> { return shortlistFile(); });
    }
    // Reads the file through a new store, not through the service. A load failure fails the test
    // and returns default preferences.
    userdata::Preferences onDisk() {
        const Result<userdata::Preferences> saved = userdata::PreferencesStore(preferencesFile()).load();
        if (!saved) {
            QTest::qFail(saved.error().message.c_str(), __FILE__, __LINE__);
            return {};
        }
        return *saved;
    }

private slots:
    void initTestCase() { test::SetUpProgramFonts(); }

    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void cleanup() { m_folder.reset(); }

    // ---- Two windows, one file ----

    void twoServicesSavingDifferentListsKeepBoth() {
        // The three lists are avoided, avoidedSounds and favoured, in that order, as the
        // comparisons below show: 军 avoided, 涵 favoured.
        QVERIFY(userdata::PreferencesStore(preferencesFile()).save({{test::G("军")}, {}, {test::G("涵")}}).ok());
        auto first = makeFiles();
        auto second = makeFiles();
        first->savePreferenceList(userdata::CharacterList::Avoided, {test::G("明"), test::G("华")});
        second->savePreferenceList(userdata::CharacterList::AvoidedSounds, {test::G("伟")});
        // Saves run on a worker, so both services are polled until neither is busy, which means
        // both writes are done.
        QTRY_VERIFY(!first->busy() && !second->busy());
        const userdata::Preferences saved = onDisk();
        // The first service's list replaced 军. The second service, saving a different list, did
        // not write the old avoided list back.
        QCOMPARE(saved.avoided, (std::vector<GbkText>{test::G("明"), test::G("华")}));
        QCOMPARE(saved.avoidedSounds, std::vector<GbkText>{test::G("伟")});
        QCOMPARE(saved.favoured, std::vector<GbkText>{test::G("涵")}); // untouched by either
    }

    // Two 用字偏好 pages, as two running copies show them: each saves only the list typed in on it.
    void twoPagesEditingDifferentListsKeepBoth() {
        // The file starts with 军 avoided and 伟 among avoided sounds.
        QVERIFY(userdata::PreferencesStore(preferencesFile()).save({{test::G("军")}, {test::G("伟")}, {}}).ok());
        test::RecordedMessages messages;
        auto firstFiles = makeFiles();
        auto secondFiles = makeFiles();
        ui::PreferencesPage first(messages, *firstFiles);
        ui::PreferencesPage second(messages, *secondFiles);
        first.show();
        second.show();
        // The pages fill their boxes only after their services have read the file, so the test
        // waits for it.
        QTRY_COMPARE(Child<QPlainTextEdit>(&first, QStringLiteral("编辑框_避用字"))->toPlainText(),
                     QStringLiteral("军"));
        QTRY_COMPARE(Child<QPlainTextEdit>(&second, QStringLiteral("编辑框_避用字"))->toPlainText(),
                     QStringLiteral("军"));

        Child<QPlainTextEdit>(&first, QStringLiteral("编辑框_避用字"))->setPlainText(QStringLiteral("军明"));
        Child<QPlainTextEdit>(&second, QStringLiteral("编辑框_偏好字"))->setPlainText(QStringLiteral("涵"));
        // The first page saves before the second. The second page's save must not overwrite the
        // avoided list with the 军 it first showed.
        QTest::mouseClick(Child<QPushButton>(&first, QStringLiteral("按钮_保存偏好")), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(&second, QStringLiteral("按钮_保存偏好")), Qt::LeftButton);
        QTRY_VERIFY(!firstFiles->busy() && !secondFiles->busy());
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join(QLatin1Char('\n'))));

        const userdata::Preferences saved = onDisk();
        QCOMPARE(saved.avoided, (std::vector<GbkText>{test::G("军"), test::G("明")}));
        QCOMPARE(saved.avoidedSounds, std::vector<GbkText>{test::G("伟")});
        QCOMPARE(saved.favoured, std::vector<GbkText>{test::G("涵")});
        // Each page comes to show the other's change, which its own boxes had not been typed in.
        QTRY_COMPARE(Child<QPlainTextEdit>(&first, QStringLiteral("编辑框_偏好字"))->toPlainText(),
                     QStringLiteral("涵"));
        QTRY_COMPARE(Child<QPlainTextEdit>(&second, QStringLiteral("编辑框_避用字"))->toPlainText(),
                     QStringLiteral("军明"));
    }

    // ---- Another program's lock ----

    void aHeldLockNeverHoldsUpTheWindow_data() {
        QTest::addColumn<bool>("released");
        QTest::newRow("released while waited for") << true;
        QTest::newRow("held past the wait") << false;
    }

    void aHeldLockNeverHoldsUpTheWindow() {
        QFETCH(bool, released);
        auto files = makeFiles();
        QSignalSpy busy(files.get(), &ui::UserFiles::busyChanged);
        QSignalSpy changed(files.get(), &ui::UserFiles::preferencesChanged);
        QSignalSpy failed(files.get(), &ui::UserFiles::failed);
        // HeldLock takes the preferences file's lock the way another program would, before any
        // save starts.
        HeldLock lock(preferencesFile());
        QVERIFY(lock.held());
        int ticks = 0;
        QTimer timer;
        // The timer only ticks while the event loop runs, so counting ticks shows whether the
        // window kept handling its events.
        connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
        timer.start(10);

        files->savePreferenceList(userdata::CharacterList::Avoided, {test::G("明")});
        // The call returns at once and says the service is busy; the window goes on handling its events.
        QVERIFY(files->busy());
        QCOMPARE(busy.count(), 1);
        QCOMPARE(busy.at(0).at(0).toBool(), true);
        // Five ticks of 10 ms prove the loop ran while the save was still waiting for the lock.
        QTRY_VERIFY(ticks >= 5);
        QVERIFY(files->busy());
        if (released) {
            lock.release();
        }
        // Twenty seconds bounds the wait for the service to give up when the lock is never
        // released.
        QTRY_VERIFY_WITH_TIMEOUT(!files->busy(), 20000);
        QCOMPARE(busy.last().at(0).toBool(), false);
        if (released) {
            QCOMPARE(failed.count(), 0);
            QCOMPARE(changed.count(), 1);
            QCOMPARE(files->preferences().avoided, std::vector<GbkText>{test::G("明")});
            QCOMPARE(onDisk().avoided, std::vector<GbkText>{test::G("明")});
        } else {
            QCOMPARE(failed.count(), 1);
            QVERIFY2(failed.at(0).at(0).toString().contains(QStringLiteral("修改没有保存")),
                     qPrintable(failed.at(0).at(0).toString()));
            // When the service gives up, neither its memory nor the file holds the change.
            QVERIFY(files->preferences().avoided.empty());
            QVERIFY(onDisk().avoided.empty());
        }
    }

    // The page shows a save waiting for the lock, and takes no second one meanwhile.
    void thePageShowsASaveWaitingForTheLock() {
        test::RecordedMessages messages;
        auto files = makeFiles();
        ui::PreferencesPage page(messages, *files);
        auto* save = Child<QPushButton>(&page, QStringLiteral("按钮_保存偏好"));
        auto* status = Child<QLabel>(&page, QStringLiteral("标签_偏好状态"));
        page.show();
        // Waiting for the status text lets the first load finish before the lock is taken.
        QTRY_VERIFY(!status->text().isEmpty()); // the page has shown the file
        HeldLock lock(preferencesFile());
        QVERIFY(lock.held());
        Child<QPlainTextEdit>(&page, QStringLiteral("编辑框_避用字"))->setPlainText(QStringLiteral("明"));
        QTest::mouseClick(save, Qt::LeftButton);
        // The button is disabled while the save waits, so a second click cannot start another
        // save.
        QVERIFY(!save->isEnabled());
        QVERIFY(status->text().startsWith(QStringLiteral("正在保存")));
        lock.release();
        // Releasing the lock lets the save finish, and the button comes back.
        QTRY_VERIFY(save->isEnabled());
        QVERIFY2(status->text().startsWith(QStringLiteral("已保存")), qPrintable(status->text()));
        QCOMPARE(onDisk().avoided, std::vector<GbkText>{test::G("明")});
        QVERIFY(messages.texts.isEmpty());
    }

    // ---- Another running copy's changes ----

    void aChangeWrittenByAnotherCopyIsSeen_data() {
        QTest::addColumn<bool>("fileAtStart");
        QTest::newRow("a file there at start") << true;
        QTest::newRow("no file yet") << false;
    }

    void aChangeWrittenByAnotherCopyIsSeen() {
        QFETCH(bool, fileAtStart);
        if (fileAtStart) {
            // In the second row no file exists when the service starts, so it begins with empty
            // lists.
            QVERIFY(userdata::PreferencesStore(preferencesFile()).save({{test::G("军")}, {}, {}}).ok());
        }
        auto files = makeFiles();
        QCOMPARE(files->preferences().avoided.size(), fileAtStart ? std::size_t{1} : std::size_t{0});
        QSignalSpy changed(files.get(), &ui::UserFiles::preferencesChanged);
        QSignalSpy shortlist(files.get(), &ui::UserFiles::shortlistChanged);

        // A separate store writes the file directly, as another running copy would; the service
        // must notice without being told.
        QVERIFY(userdata::PreferencesStore(preferencesFile())
                    .saveList(userdata::CharacterList::Favoured, {test::G("涵")})
                    .ok());
        QTRY_VERIFY(changed.count() > 0);
        QCOMPARE(files->preferences().favoured, std::vector<GbkText>{test::G("涵")});

        userdata::ShortlistEntry entry;
        entry.surname = test::G("王");
        entry.given = test::G("涵");
        // Shortlist changes are noticed the same way, through their own signal.
        QVERIFY(userdata::ShortlistStore(shortlistFile()).add(entry).ok());
        QTRY_VERIFY(shortlist.count() > 0);
    }

    void addingToTheShortlistReportsTheAddedNamesAndNotices() {
        auto files = makeFiles();
        QSignalSpy added(files.get(), &ui::UserFiles::shortlistAdded);
        userdata::ShortlistEntry first;
        first.surname = test::G("王");
        first.given = test::G("涵");
        userdata::ShortlistEntry second = first;
        second.given = test::G("明华");
        // The same name is passed twice in one call; it is stored once and counted among the names
        // already listed.
        const int ticket = files->addToShortlist({first, second, first});
        QTRY_COMPARE(added.count(), 1);
        // The signal's first argument is the ticket addToShortlist returned, so a caller can match
        // the answer to its request.
        QCOMPARE(added.at(0).at(0).toInt(), ticket);
        QCOMPARE(added.at(0).at(1).toStringList(), (QStringList{QStringLiteral("王涵"), QStringLiteral("王明华")}));
        // The third argument lists one name, the repeated 王涵.
        QCOMPARE(added.at(0).at(2).toStringList().size(), 1); // the repeated name is listed already
        QCOMPARE(test::ListedEntries(userdata::ShortlistStore(shortlistFile()))->size(), std::size_t{2});
    }

    // Each change of one entry: made on the worker, then shortlistChanged; a name not listed gives failed alone.
    void eachShortlistChangeIsMadeOrReported_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("namesAfter");
        QTest::addColumn<QString>("noteOfFirst");
        QTest::addColumn<bool>("fails");
        // all is the order in which the three entries are added below.
        const QStringList all{QStringLiteral("王涵"), QStringLiteral("王明华"), QStringLiteral("王一诺")};
        QTest::newRow("remove") << "remove"
                                << "王明华" << QStringList{QStringLiteral("王涵"), QStringLiteral("王一诺")} << ""
                                << false;
        QTest::newRow("move to the top") << "move"
                                         << "王一诺"
                                         << QStringList{QStringLiteral("王一诺"), QStringLiteral("王涵"),
                                                        QStringLiteral("王明华")}
                                         << "" << false;
        QTest::newRow("note") << "note"
                              << "王涵" << all << "小名涵涵" << false;
        QTest::newRow("remove a name not listed") << "remove"
                                                  << "王不在" << all << "" << true;
        QTest::newRow("move a name not listed") << "move"
                                                << "王不在" << all << "" << true;
        QTest::newRow("note of a name not listed") << "note"
                                                   << "王不在" << all << "" << true;
    }

    void eachShortlistChangeIsMadeOrReported() {
        QFETCH(QString, change);
        QFETCH(QString, name);
        QFETCH(QStringList, namesAfter);
        QFETCH(QString, noteOfFirst);
        QFETCH(bool, fails);
        const userdata::ShortlistStore store(shortlistFile());
        for (const char* given : {"涵", "明华", "一诺"}) {
            userdata::ShortlistEntry entry;
            entry.surname = test::G("王");
            entry.given = test::G(given);
            QVERIFY(store.add(entry).ok());
        }
        auto files = makeFiles();
        QSignalSpy changed(files.get(), &ui::UserFiles::shortlistChanged);
        QSignalSpy failed(files.get(), &ui::UserFiles::failed);
        // The full name typed as Unicode is converted to GBK for the service.
        const GbkText fullName = test::G(name.toStdString());
        if (change == QStringLiteral("remove")) {
            files->removeFromShortlist(fullName);
        } else if (change == QStringLiteral("move")) {
            // Index 0 moves the entry to the top of the list.
            files->moveInShortlist(fullName, 0);
        } else {
            files->setShortlistNote(fullName, test::G("小名涵涵"));
        }
        // Each change is handed to the worker, so the service is busy as soon as the call returns.
        QVERIFY(files->busy());
        QTRY_VERIFY(!files->busy());
        QCOMPARE(failed.count(), fails ? 1 : 0);
        if (fails) {
            QVERIFY2(failed.at(0).at(0).toString().contains(name), qPrintable(failed.at(0).at(0).toString()));
            // A name not listed counts as an input failure.
            QCOMPARE(files->lastFailureKind(), ErrorKind::Input);
        }
        QCOMPARE(changed.count(), fails ? 0 : 1);
        const auto entries = test::ListedEntries(store);
        QVERIFY(entries.ok());
        QStringList names;
        for (const userdata::ShortlistEntry& entry : *entries) {
            names << QString::fromStdString(test::U(entry.fullName()));
        }
        QCOMPARE(names, namesAfter);
        // Only the front entry's note is checked. After a removal or a failed change the front is
        // still 王涵, with an empty note.
        QCOMPARE(QString::fromStdString(test::U(entries->front().note)), noteOfFirst);
    }
};

QTEST_MAIN(UserFilesTest)
#include "UserFilesTest.moc"
