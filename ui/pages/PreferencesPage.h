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
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace velmora::ui {

class Messages;
class UserFiles;

// Where the preferences file is; fails when no folder can hold it (userdata::PreferencesFilePath).
using PreferencesFileSource = std::function<Result<std::filesystem::path>()>;

// What a run leaves out of the library: the lists' avoided characters and sounds.
generation::Avoidance AvoidanceOf(const userdata::Preferences& preferences);

class PreferencesPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PreferencesPage)

public:
    PreferencesPage(Messages& messages, UserFiles& files, QWidget* parent = nullptr);

    // Reads the file again and shows its lists, dropping what was typed and not saved; a file that cannot be read
    // gets its message.
    void reload();
    // Saves the lists whose text was changed since they were shown, each alone, so that a list changed meanwhile by
    // another running copy is kept. Bad input gets its message and nothing is saved; a file that cannot be written
    // gets its message from the window.
    void save();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shows the file's lists in the boxes not typed in since (all of them after reload), or its failure.
    void showLoaded();
    void showList(std::size_t index, const std::vector<GbkText>& characters);
    void listSaved(userdata::CharacterList list);
    void saveFailed(const QString& message);
    void showStatus(const QString& text, bool failure);
    // Shows a failure on the page and in a message box; saving: say that nothing was saved.
    void fail(const Error& error, bool saving);
    void countCharacters();

    Messages& m_messages;
    UserFiles& m_files;
    std::array<QPlainTextEdit*, 3> m_edits{};
    std::array<QString, 3> m_shown{};               // each box's text as last shown from the file
    std::array<std::optional<QString>, 3> m_sent{}; // the text of each list being saved
    int m_saving = 0;                               // saves asked for and not yet ended
    bool m_saveFailed = false;                      // one of them has failed
    bool m_reloading = false;                       // reload asked: every box shows the file, a failure gets its box
    QPushButton* m_saveButton = nullptr;
    std::array<QLabel*, 3> m_counts{};
    QLabel* m_status = nullptr;
    QLabel* m_location = nullptr;
    bool m_loaded = false;
    bool m_showing = false; // the edits are being filled from the file, not typed
};

} // namespace velmora::ui
