/*
 * Keeps the preferences and shortlist files in step with the window: each read or change runs on a
 * one-thread pool, and its answer returns to the window's thread, where the cached preferences,
 * the shortlist's stamp and the file watch are updated and signals go out. post counts jobs in
 * flight to drive busyChanged. Watcher events, debounced by a 50 ms timer, reload the preferences
 * and compare the shortlist's stamp to notice changes made from outside.
 */
#include "ui/services/UserFiles.h"

#include "facilities/MessageFormat.h"
#include "ui/support/UiText.h"
#include "userdata/UserPaths.h"

#include <QFileInfo>
#include <QPointer>
#include <memory>

namespace velmora::ui {

namespace {

QString PathText(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The stamp is the modification time in milliseconds and the size; an unresolved path or a missing
// file gives nullopt, so a file appearing or vanishing also counts as a change.
std::optional<std::pair<qint64, qint64>> StampOf(const Result<std::filesystem::path>& file) {
    if (!file) {
        return std::nullopt;
    }
    const QFileInfo info(PathText(*file));
    if (!info.exists()) {
        return std::nullopt;
    }
    return std::pair{info.lastModified().toMSecsSinceEpoch(), info.size()};
}

// Only these three lists are compared, so finishLoad reports a change only when one of them
// differs.
bool SameLists(const userdata::Preferences& a, const userdata::Preferences& b) {
    return a.avoided == b.avoided && a.avoidedSounds == b.avoidedSounds && a.favoured == b.favoured;
}

} // namespace

UserFiles::UserFiles(UserFileLocator preferencesFile, UserFileLocator shortlistFile, QObject* parent)
    : QObject(parent), m_preferencesFile(preferencesFile ? preferencesFile() : userdata::PreferencesFilePath()),
      m_shortlistFile(shortlistFile ? shortlistFile() : userdata::ShortlistFilePath()) {
    // One thread: the changes reach the files in the order asked.
    m_pool.setMaxThreadCount(1);
    m_pool.setExpiryTimeout(-1);
    m_touched.setSingleShot(true);
    m_touched.setInterval(50);
    connect(&m_touched, &QTimer::timeout, this, &UserFiles::filesTouched);
    // Each event restarts the 50 ms timer, so a burst, such as a save's write and rename, ends in
    // one filesTouched call.
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { m_touched.start(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { m_touched.start(); });
    m_shortlistStamp = StampOf(m_shortlistFile);
    watchFiles();
    // The first load runs on the calling thread, so preferences are ready when the constructor
    // returns; since always is false, preferencesChanged goes out only if the result differs from
    // the default lists with no error.
    finishLoad(m_preferencesFile ? userdata::PreferencesStore(*m_preferencesFile).load()
                                 : Result<userdata::Preferences>(m_preferencesFile.error()),
               false);
}

UserFiles::~UserFiles() {
    m_pool.waitForDone();
}

template <class Work, class Done> void UserFiles::post(Work work, Done done) {
    // m_running counts jobs posted but not yet answered; busyChanged(true) goes out on the first
    // and busyChanged(false) when the last answer lands, so overlapping jobs make one busy period.
    if (m_running++ == 0) {
        emit busyChanged(true);
    }
    using Outcome = decltype(work());
    auto shared = std::make_shared<std::pair<Work, Done>>(std::move(work), std::move(done));
    QPointer<UserFiles> self(this);
    m_pool.start([self, shared] {
        auto outcome = std::make_shared<Outcome>(shared->first());
        // Queued to the window's thread; dropped with the service (its destructor waits for this job first).
        QMetaObject::invokeMethod(
            self.data(),
            [self, shared, outcome] {
                shared->second(std::move(*outcome));
                if (--self->m_running == 0) {
                    emit self->busyChanged(false);
                }
            },
            Qt::QueuedConnection);
    });
}

void UserFiles::fail(const Error& error) {
    m_failureKind = error.kind;
    emit failed(QString::fromStdString(error.message));
}

void UserFiles::loadPreferences(bool always) {
    post(
        [file = m_preferencesFile]() -> Result<userdata::Preferences> {
            if (!file) {
                return file.error();
            }
            return userdata::PreferencesStore(*file).load();
        },
        [this, always](Result<userdata::Preferences> loaded) { finishLoad(loaded, always); });
}

void UserFiles::finishLoad(const Result<userdata::Preferences>& loaded, bool always) {
    std::optional<Error> error;
    userdata::Preferences lists;
    if (loaded) {
        lists = *loaded;
    } else {
        error = loaded.error();
    }
    // A change is reported when asked, when the lists differ, when an error appears or clears, or
    // when its message changes; two failed loads with the same message emit nothing.
    const bool changed = always || !SameLists(lists, m_preferences) || error.has_value() != m_loadError.has_value() ||
                         (error && m_loadError && error->message != m_loadError->message);
    m_preferences = std::move(lists);
    m_loadError = error;
    // The warning a run gives, as userdata::LoadPreferencesOrNone words it for a file that cannot be read.
    m_warning = error ? userdata::LoadPreferencesOrNone(Result<std::filesystem::path>(*error)).warning : std::string();
    if (changed) {
        emit preferencesChanged();
    }
}

void UserFiles::savePreferenceList(userdata::CharacterList list, std::vector<GbkText> characters) {
    post(
        [file = m_preferencesFile, list, characters = std::move(characters)]() -> Result<userdata::Preferences> {
            if (!file) {
                return file.error();
            }
            return userdata::PreferencesStore(*file).saveList(list, characters);
        },
        [this, list](Result<userdata::Preferences> saved) {
            // A failed save leaves the cached lists and load error as they were; the wrapped
            // message goes out as both failed and preferencesSaveFailed.
            if (!saved) {
                const Error error{FillMessage(message::kPreferencesNotSaved, {saved.error().message}),
                                  saved.error().kind};
                fail(error);
                emit preferencesSaveFailed(QString::fromStdString(error.message));
                return;
            }
            // The saved lists become the cache directly, without a reload, and any earlier read
            // error is cleared.
            m_preferences = std::move(saved).value();
            m_loadError.reset();
            m_warning.clear();
            watchFiles();
            emit preferenceListSaved(list);
            emit preferencesChanged();
        });
}

int UserFiles::addToShortlist(std::vector<userdata::ShortlistEntry> entries) {
    struct Added {
        QStringList added;
        QStringList notices;
        std::optional<Error> error;
    };
    // The ticket is returned at once and repeated in shortlistAdded, so the caller can match the
    // answer to its request.
    const int ticket = m_nextTicket++;
    post(
        [file = m_shortlistFile, entries = std::move(entries)]() -> Added {
            Added outcome;
            if (!file) {
                outcome.error = file.error();
                return outcome;
            }
            const userdata::ShortlistStore store(*file);
            // The first failure stops the loop: entries before it stay added and later ones are
            // not tried.
            for (const userdata::ShortlistEntry& entry : entries) {
                const Result<userdata::AddOutcome> one = store.add(entry);
                if (!one) {
                    outcome.error = one.error();
                    break;
                }
                if (one->added) {
                    outcome.added << FromGbk(entry.fullName());
                } else {
                    outcome.notices << QString::fromStdString(one->notice);
                }
            }
            return outcome;
        },
        [this, ticket](Added outcome) {
            if (outcome.error) {
                fail(*outcome.error);
            }
            watchFiles();
            // The stamp is taken before shortlistChanged, so the watcher's later event for this
            // same write finds it equal and signals nothing more; nothing is emitted when no entry
            // was added.
            if (!outcome.added.isEmpty()) {
                m_shortlistStamp = StampOf(m_shortlistFile);
                emit shortlistChanged();
            }
            emit shortlistAdded(ticket, outcome.added, outcome.notices);
        });
    return ticket;
}

// Change gets a store on the file and returns the list after its change; on failure the stamp is
// left as it was.
template <class Change> void UserFiles::changeShortlist(Change change) {
    post(
        [file = m_shortlistFile, change = std::move(change)]() -> Result<std::vector<userdata::ShortlistEntry>> {
            if (!file) {
                return file.error();
            }
            return change(userdata::ShortlistStore(*file));
        },
        [this](const Result<std::vector<userdata::ShortlistEntry>>& changed) {
            watchFiles();
            if (!changed) {
                fail(changed.error());
                return;
            }
            m_shortlistStamp = StampOf(m_shortlistFile);
            emit shortlistChanged();
        });
}

void UserFiles::removeFromShortlist(GbkText fullName) {
    changeShortlist(
        [fullName = std::move(fullName)](const userdata::ShortlistStore& store) { return store.remove(fullName); });
}

void UserFiles::moveInShortlist(GbkText fullName, std::size_t position) {
    changeShortlist([fullName = std::move(fullName), position](const userdata::ShortlistStore& store) {
        return store.move(fullName, position);
    });
}

void UserFiles::setShortlistNote(GbkText fullName, GbkText note) {
    changeShortlist([fullName = std::move(fullName), note = std::move(note)](const userdata::ShortlistStore& store) {
        return store.setNote(fullName, note);
    });
}

void UserFiles::watchFiles() {
    // A save replaces a file by renaming a new one over it, which ends the watch of the old file: the folders are
    // watched too, and the files again after each change. A folder not made yet is waited for in the nearest one
    // that exists, watched only until then.
    QStringList wanted;
    for (const Result<std::filesystem::path>* file : {&m_preferencesFile, &m_shortlistFile}) {
        if (!*file) {
            continue;
        }
        wanted << PathText(**file);
        // Walks up from the file's folder, adding each folder until one exists or the root is
        // reached: for a/b/c/file with only a existing, it adds c, b and a, and the removeIf below
        // keeps only a.
        for (std::filesystem::path folder = (*file)->parent_path(); !folder.empty(); folder = folder.parent_path()) {
            wanted << PathText(folder);
            if (QFileInfo::exists(wanted.back()) || folder == folder.parent_path()) {
                break;
            }
        }
    }
    wanted.removeIf([](const QString& path) { return !QFileInfo::exists(path); });
    const QStringList watched = m_watcher.files() + m_watcher.directories();
    // Watches no longer wanted are removed and only new paths added, so existing watches are not
    // reset.
    for (const QString& path : watched) {
        if (!wanted.contains(path)) {
            m_watcher.removePath(path);
        }
    }
    for (const QString& path : wanted) {
        if (!watched.contains(path)) {
            m_watcher.addPath(path);
        }
    }
}

void UserFiles::filesTouched() {
    watchFiles();
    // The preferences reload on the pool with always false, while the shortlist gets only a stamp
    // comparison here.
    loadPreferences(false);
    const auto stamp = StampOf(m_shortlistFile);
    if (stamp != m_shortlistStamp) {
        m_shortlistStamp = stamp;
        emit shortlistChanged();
    }
}

} // namespace velmora::ui
