/*
 * Edits the user's three character lists and keeps them in step with the preferences file held by
 * UserFiles. The file is loaded when the page is first shown. On save, only the lists whose text
 * changed are sent, each as a separate request. UserFiles signals then drive showLoaded, listSaved
 * and saveFailed. m_shown holds what each box last showed from the file and m_sent holds the text
 * of each save in flight; together they decide whether a box keeps what the user typed or takes
 * the file's text. m_saving counts unanswered saves, and the Save button stays disabled until that
 * count is back to zero.
 */
#include "ui/pages/PreferencesPage.h"

#include "facilities/MessageFormat.h"
#include "ui/pages/PageWidgets.h"
#include "ui/services/UserFiles.h"
#include "ui/support/Messages.h"
#include "ui/support/UiText.h"
#include "userdata/UserPaths.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <limits>

namespace velmora::ui {

namespace {

// The three lists in the order the page shows them, with their controls' names and captions.
struct ListPlace {
    userdata::CharacterList list;
    // The object names of the edit box, the title label, the hint label and the count label, in
    // that order.
    const char* edit;
    const char* title;
    const char* hint;
    const char* count;
    const char* caption;
    const char* explanation;
};
// A list's position in this array is its index into m_edits, m_counts, m_shown and m_sent. It also
// fixes the order in which the lists appear on the page.
constexpr std::array<ListPlace, 3> kLists = {{
    {userdata::CharacterList::Avoided, "编辑框_避用字", "标签_避用字", "标签_避用字说明", "标签_避用字字数", "避用字",
     "取名时一定不用的字，例如家中长辈名字里的字、不喜欢的字。"},
    {userdata::CharacterList::AvoidedSounds, "编辑框_避用读音", "标签_避用读音", "标签_避用读音说明",
     "标签_避用读音字数", "避用读音", "填写要避讳的字，例如长辈的名字。凡与其中任何一个字同音的字都不用，不论声调。"},
    {userdata::CharacterList::Favoured, "编辑框_偏好字", "标签_偏好字", "标签_偏好字说明", "标签_偏好字字数", "偏好字",
     "喜欢的字，供“精选名字”优先选用；“开  始”随机取名时不受影响。"},
}};

// The left and right page margin, in pixels.
constexpr int kMargin = 8;

std::string CountText(std::size_t count) {
    return std::to_string(count);
}

// Fills the pattern with three counts, in this order: avoided characters, avoided sounds, favoured
// characters. The pattern must take its arguments in that order.
QString ListsSummary(std::string_view pattern, const userdata::Preferences& preferences) {
    return QString::fromStdString(
        FillMessage(pattern, {CountText(preferences.avoided.size()), CountText(preferences.avoidedSounds.size()),
                              CountText(preferences.favoured.size())}));
}

} // namespace

// Only the avoided characters and the avoided sounds go into the Avoidance; the favoured list does
// not.
generation::Avoidance AvoidanceOf(const userdata::Preferences& preferences) {
    generation::Avoidance avoidance;
    avoidance.characters = preferences.avoided;
    avoidance.soundsOf = preferences.avoidedSounds;
    return avoidance;
}

PreferencesPage::PreferencesPage(Messages& messages, UserFiles& files, QWidget* parent)
    : QWidget(parent), m_messages(messages), m_files(files) {
    setObjectName(QStringLiteral("用字偏好"));

    // In layouts, so that the page grows with the window: the three edit boxes share the height.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(kMargin, 6, kMargin, 8);
    page->setSpacing(4);

    auto* intro = new QLabel(QStringLiteral("字表保存在本机，保存后每次取名都会避开避用字和避用读音。"
                                            "字与字可以直接相连，也可以用空格、逗号或顿号隔开。"),
                             this);
    intro->setObjectName(QStringLiteral("标签_偏好简介"));
    intro->setWordWrap(true);
    intro->setMinimumHeight(40);
    page->addWidget(intro);

    QFont bold = font();
    bold.setBold(true);
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        const ListPlace& place = kLists[i];
        auto* heading = new QHBoxLayout;
        heading->setSpacing(8);
        QLabel* title = MakeLabel(this, place.title, QString::fromUtf8(place.caption), 0, 0);
        title->setFont(bold);
        title->setMinimumWidth(64);
        heading->addWidget(title);
        auto* hint = new QLabel(QString::fromUtf8(place.explanation), this);
        hint->setObjectName(QString::fromUtf8(place.hint));
        hint->setStyleSheet(QStringLiteral("color: rgb(90, 90, 90);"));
        heading->addWidget(hint, 1);
        m_counts[i] = new QLabel(this);
        m_counts[i]->setObjectName(QString::fromUtf8(place.count));
        m_counts[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_counts[i]->setMinimumWidth(104);
        heading->addWidget(m_counts[i]);
        // 2 pixels above the first heading and 12 pixels between list blocks.
        page->addSpacing(i == 0 ? 2 : 12);
        page->addLayout(heading);
        m_edits[i] = new QPlainTextEdit(this);
        m_edits[i]->setObjectName(QString::fromUtf8(place.edit));
        m_edits[i]->setMinimumHeight(76);
        QFont large = m_edits[i]->font();
        large.setPixelSize(18);
        m_edits[i]->setFont(large);
        // Every edit box gets a stretch factor of 1, so the three boxes split the height the
        // window leaves equally.
        page->addWidget(m_edits[i], 1);
        // textChanged also fires when showList fills a box from the file. m_showing tells that
        // case apart, so only real typing puts up the "edited" status.
        connect(m_edits[i], &QPlainTextEdit::textChanged, this, [this] {
            countCharacters();
            if (!m_showing) {
                showStatus(QString::fromUtf8(message::kPreferencesEdited), false);
            }
        });
    }

    auto* actions = new QHBoxLayout;
    actions->setSpacing(12);
    QPushButton* saveButton = MakeButton(this, "按钮_保存偏好", QStringLiteral("保  存"));
    saveButton->setFont(bold);
    saveButton->setFixedSize(96, 28);
    m_saveButton = saveButton;
    QPushButton* reloadButton = MakeButton(this, "按钮_还原偏好", QStringLiteral("放弃修改"));
    reloadButton->setFixedSize(96, 28);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("标签_偏好状态"));
    m_status->setWordWrap(true);
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_status->setMinimumHeight(64);
    actions->addWidget(saveButton, 0, Qt::AlignTop);
    actions->addWidget(reloadButton, 0, Qt::AlignTop);
    actions->addWidget(m_status, 1);
    page->addSpacing(8);
    page->addLayout(actions);
    m_location = new QLabel(this);
    m_location->setObjectName(QStringLiteral("标签_偏好文件"));
    m_location->setStyleSheet(QStringLiteral("color: rgb(90, 90, 90);"));
    m_location->setTextInteractionFlags(Qt::TextSelectableByMouse);
    page->addWidget(m_location);

    connect(saveButton, &QPushButton::clicked, this, &PreferencesPage::save);
    connect(reloadButton, &QPushButton::clicked, this, &PreferencesPage::reload);
    connect(&m_files, &UserFiles::preferencesChanged, this, &PreferencesPage::showLoaded);
    connect(&m_files, &UserFiles::preferenceListSaved, this, &PreferencesPage::listSaved);
    connect(&m_files, &UserFiles::preferencesSaveFailed, this, &PreferencesPage::saveFailed);
    // If no preferences file location exists, the location label stays empty and save() later
    // reports the failure.
    if (const Result<std::filesystem::path>& path = m_files.preferencesFile()) {
        m_location->setText(QString::fromStdString(FillMessage(message::kPreferencesFileAt, {path->string()})));
    }
    // Gives the boxes their counts at once, which for the empty boxes are zero.
    countCharacters();
}

void PreferencesPage::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // m_loaded limits this to the first showing. reload() also sets the flag, so an explicit
    // reload before the page is shown takes the place of this one.
    if (!m_loaded) {
        m_loaded = true;
        // After the page is on screen, so that a message about the file stands over it.
        QTimer::singleShot(0, this, &PreferencesPage::reload);
    }
}

void PreferencesPage::reload() {
    m_loaded = true;
    // The flag is picked up by the next showLoaded, which then overwrites every box and reports a
    // failure in a message box.
    m_reloading = true;
    m_files.reloadPreferences();
}

void PreferencesPage::showLoaded() {
    // std::exchange reads the flag and clears it in one step, so only the first showLoaded after
    // reload() is treated as the reload's answer.
    const bool reloading = std::exchange(m_reloading, false);
    if (const std::optional<Error>& error = m_files.preferencesLoadError()) {
        // The boxes keep what they show: nothing of the file can be shown.
        if (reloading) {
            // A failure answering reload() gets a message box as well. A change that reaches the
            // page any other way only shows the error in the status line.
            fail(*error, false);
        } else {
            showStatus(QString::fromStdString(error->message), true);
        }
        return;
    }
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        // A box typed in and not saved, or being saved, keeps its text.
        if (reloading || (!m_sent[i] && m_edits[i]->toPlainText() == m_shown[i])) {
            m_sent[i].reset();
            showList(i, userdata::ListOf(m_files.preferences(), kLists[i].list));
        }
    }
    if (reloading) {
        showStatus(ListsSummary(message::kPreferencesShown, m_files.preferences()), false);
    }
}

void PreferencesPage::save() {
    // All three boxes are parsed before anything is sent, so one bad box stops the whole save and
    // no list is written.
    std::array<std::optional<std::vector<GbkText>>, 3> changed;
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        Result<std::vector<GbkText>> characters =
            userdata::ParseCharacterList(kLists[i].list, m_edits[i]->toPlainText().toStdString());
        if (!characters) {
            m_edits[i]->setFocus();
            fail(characters.error(), true);
            return;
        }
        // The raw text is compared with what was last shown, so a change to spacing alone still
        // counts as a change and is sent.
        if (m_edits[i]->toPlainText() != m_shown[i]) {
            changed[i] = std::move(characters).value();
        }
    }
    // The file location is checked once, before any request is sent, so a missing folder fails the
    // whole save.
    if (const Result<std::filesystem::path>& path = m_files.preferencesFile(); !path) {
        fail(path.error(), true);
        return;
    }
    // Each batch of saves starts with no failure recorded.
    m_saveFailed = false;
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        if (changed[i]) {
            // Records the text exactly as sent, so that listSaved can tell whether the box was
            // typed in again while the save was running.
            m_sent[i] = m_edits[i]->toPlainText();
            ++m_saving;
            m_files.savePreferenceList(kLists[i].list, std::move(*changed[i]));
        }
    }
    // When nothing changed, nothing is written and the status just gives the current counts.
    if (m_saving == 0) {
        showStatus(ListsSummary(message::kPreferencesSaved, m_files.preferences()), false);
        return;
    }
    // The button stays disabled until listSaved or saveFailed has answered every request in the
    // batch.
    m_saveButton->setEnabled(false);
    showStatus(QStringLiteral("正在保存……"), false);
}

void PreferencesPage::listSaved(userdata::CharacterList list) {
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        // The answer names a list, and it is matched to its box by kLists order.
        if (kLists[i].list != list) {
            continue;
        }
        const QString typed = m_edits[i]->toPlainText();
        // Typed in again while it was being saved: the new text stays, to be saved next.
        const bool retyped = m_sent[i] && typed != *m_sent[i];
        m_sent[i].reset();
        // The box shows the file's own form of the saved list, and m_shown is updated to match. A
        // retyped box then differs from m_shown, so its new text counts as changed at the next
        // save.
        showList(i, userdata::ListOf(m_files.preferences(), list));
        if (retyped) {
            // Restoring the typed text with m_showing false fires textChanged, which puts the
            // "edited" status back up.
            m_edits[i]->setPlainText(typed);
        }
    }
    // The m_saving > 0 guard lets an answer the page did not ask for refresh the box without
    // lowering the count.
    if (m_saving > 0 && --m_saving == 0) {
        m_saveButton->setEnabled(true);
        if (!m_saveFailed) {
            showStatus(ListsSummary(message::kPreferencesSaved, m_files.preferences()), false);
        }
    }
}

void PreferencesPage::saveFailed(const QString& message) {
    // A failure is ignored unless one of this page's saves is still outstanding.
    if (m_saving == 0) {
        return;
    }
    m_saveFailed = true;
    // The window shows the message; the page says it too, until the next change.
    showStatus(message, true);
    // The failure message names no list, so the first list still marked as being saved is
    // unmarked. That box can then take the file's text on a later showLoaded.
    for (std::optional<QString>& sent : m_sent) {
        if (sent) {
            sent.reset();
            break;
        }
    }
    if (--m_saving == 0) {
        m_saveButton->setEnabled(true);
    }
}

void PreferencesPage::showList(std::size_t index, const std::vector<GbkText>& characters) {
    // The m_showing flag brackets setPlainText, so the textChanged handler knows the change came
    // from the file and not from typing.
    m_showing = true;
    // m_shown is set before the box is filled, so showLoaded and save compare against the file's
    // form of the list.
    m_shown[index] = QString::fromStdString(userdata::CharacterListText(characters));
    m_edits[index]->setPlainText(m_shown[index]);
    m_showing = false;
}

void PreferencesPage::showStatus(const QString& text, bool failure) {
    m_status->setText(text);
    m_status->setStyleSheet(failure ? QStringLiteral("color: rgb(255, 0, 0);")
                                    : QStringLiteral("color: rgb(0, 0, 255);"));
}

void PreferencesPage::fail(const Error& error, bool saving) {
    showStatus(QString::fromStdString(error.message), true);
    // When saving, the message is wrapped in the "not saved" text and keeps the error's kind.
    // Otherwise the error is shown as it came.
    ShowError(m_messages, this,
              saving ? Error{FillMessage(message::kPreferencesNotSaved, {error.message}), error.kind} : error);
}

void PreferencesPage::countCharacters() {
    for (std::size_t i = 0; i < kLists.size(); ++i) {
        // Parsing is done with no upper limit, so an over-long list is counted rather than
        // rejected. A box over kMaxListCharacters, or one holding text that does not parse, is
        // shown in red.
        const auto characters = userdata::ParseCharacterList(kLists[i].list, m_edits[i]->toPlainText().toStdString(),
                                                             std::numeric_limits<std::size_t>::max());
        m_counts[i]->setText(
            characters ? QStringLiteral("%1 / %2 字").arg(characters->size()).arg(userdata::kMaxListCharacters)
                       : QStringLiteral("有非汉字"));
        m_counts[i]->setStyleSheet(characters && characters->size() <= userdata::kMaxListCharacters
                                       ? QString()
                                       : QStringLiteral("color: rgb(255, 0, 0);"));
    }
}

} // namespace velmora::ui
