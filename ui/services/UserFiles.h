// The user's files as the window uses them: every read and change of the preferences file and the shortlist file
// runs on one worker thread, one after another, so that the window never waits for another program's lock.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/Result.h"
#include "userdata/Preferences.h"
#include "userdata/Shortlist.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmora::ui {

// Where one of the user's files is; fails when no folder can hold it.
using UserFileLocator = std::function<Result<std::filesystem::path>()>;

// The window's one door to the user's files. Calls return at once; results come back as signals on the window's
// thread. The preferences are read once at construction, on the window's thread (a read takes no lock and never
// waits: see userdata::JsonFileStore::read), so that runs and rankings always have lists to use; then again on the
// worker whenever the file changes on disk (another running copy, a save) or a page asks.
class UserFiles final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(UserFiles)

public:
    UserFiles(UserFileLocator preferencesFile, UserFileLocator shortlistFile, QObject* parent = nullptr);
    // Waits for the file work under way: a save is never cut off.
    ~UserFiles() override;

    // The lists of the last load or save; none when the file cannot be read.
    const userdata::Preferences& preferences() const noexcept { return m_preferences; }
    // Why the last load gave no lists (UTF-8, ending in that this run does without them); empty when it read the
    // file or there was none.
    const std::string& preferencesWarning() const noexcept { return m_warning; }
    // The failure of the last load itself, for the page of the lists; none when it read the file.
    const std::optional<Error>& preferencesLoadError() const noexcept { return m_loadError; }
    // The preferences file, or why there is none.
    const Result<std::filesystem::path>& preferencesFile() const noexcept { return m_preferencesFile; }
    const Result<std::filesystem::path>& shortlistFile() const noexcept { return m_shortlistFile; }

    // True while file work is queued or under way.
    bool busy() const noexcept { return m_running > 0; }
    // The kind of the failure last reported by failed().
    ErrorKind lastFailureKind() const noexcept { return m_failureKind; }

    // Reads the preferences file again; preferencesChanged follows.
    void reloadPreferences() { loadPreferences(true); }
    // Saves one list as given, leaving the file's other lists as they are on disk; preferenceListSaved and
    // preferencesChanged follow, or failed and preferencesSaveFailed.
    void savePreferenceList(userdata::CharacterList list, std::vector<GbkText> characters);
    // Adds the entries to the shortlist in order, stopping at the first failure (reported by failed); gives the
    // ticket that shortlistAdded carries.
    int addToShortlist(std::vector<userdata::ShortlistEntry> entries);
    // Change one entry of the shortlist, known by its full name; shortlistChanged follows, or failed.
    void removeFromShortlist(GbkText fullName);
    // position: 0 the first; one past the end means the last.
    void moveInShortlist(GbkText fullName, std::size_t position);
    void setShortlistNote(GbkText fullName, GbkText note);

signals:
    void preferencesChanged();
    void preferenceListSaved(velmora::userdata::CharacterList list);
    void preferencesSaveFailed(const QString& message);
    void shortlistChanged();
    // The outcome of addToShortlist(ticket): the full names added (UTF-8) and the notices of names listed already.
    void shortlistAdded(int ticket, const QStringList& added, const QStringList& notices);
    // A change could not be made or the file could not be found; message is ready to show.
    void failed(const QString& message);
    void busyChanged(bool busy);

private:
    // Runs work on the worker, then done with its result on the window's thread.
    template <class Work, class Done> void post(Work work, Done done);
    // always: preferencesChanged follows even when the lists and the warning are as they were.
    void loadPreferences(bool always);
    // Runs change on the shortlist's store on the worker; shortlistChanged follows when it succeeds, failed when not.
    template <class Change> void changeShortlist(Change change);
    void fail(const Error& error);
    void finishLoad(const Result<userdata::Preferences>& loaded, bool always);
    void watchFiles();
    void filesTouched();

    Result<std::filesystem::path> m_preferencesFile;
    Result<std::filesystem::path> m_shortlistFile;
    userdata::Preferences m_preferences;
    std::string m_warning;
    std::optional<Error> m_loadError;
    int m_running = 0;
    int m_nextTicket = 1;
    ErrorKind m_failureKind = ErrorKind::Storage;
    std::optional<std::pair<qint64, qint64>> m_shortlistStamp; // the shortlist file's time and size last seen
    QFileSystemWatcher m_watcher;
    QTimer m_touched; // gathers the watcher's bursts of signals into one look
    QThreadPool m_pool;
};

} // namespace velmora::ui
