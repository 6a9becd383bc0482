// The page of the user's own character lists (用字偏好): characters never to use, sounds never to use and favoured
// characters, edited here and saved in the preferences file.
#pragma once

#include "facilities/Result.h"
#include "generation/Avoidance.h"
#include "userdata/Preferences.h"

#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>

class QLabel;
class QPlainTextEdit;

namespace velmora::ui {

class Messages;

// Where the preferences file is; fails when no folder can hold it (userdata::PreferencesFilePath).
using PreferencesFileSource = std::function<Result<std::filesystem::path>()>;

// The user's saved lists, or none with a warning when the file cannot be read (userdata::LoadPreferencesOrNone).
userdata::PreferencesInUse SavedPreferences(const PreferencesFileSource& file);

// What a run leaves out of the library: the lists' avoided characters and sounds.
generation::Avoidance AvoidanceOf(const userdata::Preferences& preferences);

class PreferencesPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreferencesPage)

public:
    PreferencesPage(Messages& messages, PreferencesFileSource file, QWidget* parent = nullptr);

    // Shows the saved lists, dropping what was typed and not saved; a file that cannot be read gets its message.
    void reload();
    // Saves the three lists as typed. Bad input or a file that cannot be read or written gets its message, and
    // nothing is saved.
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showLists(const userdata::Preferences& preferences);
    void showStatus(const QString& text, bool failure);
    // Shows a failure on the page and in a message box; saving: say that nothing was saved.
    void fail(const Error& error, bool saving);
    void countCharacters();

    Messages& m_messages;
    PreferencesFileSource m_file;
    std::array<QPlainTextEdit*, 3> m_edits{};
    std::array<QLabel*, 3> m_counts{};
    QLabel* m_status = nullptr;
    QLabel* m_location = nullptr;
    bool m_loaded = false;
    bool m_showing = false; // the edits are being filled from the file, not typed
};

} // namespace velmora::ui
