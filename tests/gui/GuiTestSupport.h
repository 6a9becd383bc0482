// Helpers of the window tests: a message wrapper that records instead of showing, and widget lookup by name.
#pragma once

#include "ui/support/Messages.h"
#include "userdata/Shortlist.h"

#include <QStringList>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <functional>

namespace velmora::test {

// Records each message instead of showing a box.
class RecordedMessages final : public ui::Messages {
public:
    void show(QWidget* parent, const QString& text, ui::MessageIcon icon) override;
    QStringList texts;
    QList<ui::MessageIcon> icons;
};

// The child of root named name, failing the test when there is none.
template <class Widget> Widget* Child(QObject* root, const QString& name) {
    auto* widget = root->findChild<Widget*>(name);
    if (widget == nullptr) {
        QTest::qFail(qPrintable(QStringLiteral("no control named %1").arg(name)), __FILE__, __LINE__);
    }
    return widget;
}

// Sets up the fonts and Qt's Chinese texts as the program does at start.
void SetUpProgramFonts();

// The texts of the rows of the name list named name under root, in order.
QStringList ListRows(QObject* root, const QString& name);

// Lists a name in the name list named name under root, as a run would: full name, given name (UTF-8) and score.
void AddListedRow(QObject* root, const QString& name, const char* fullName, const char* givenName, int score);

// The text of the PDF file as pdftotext (poppler-utils) extracts it, in UTF-8 and page layout; fails the test when
// pdftotext is missing or cannot read the file.
QString PdfText(const QString& file);

// Runs inspect on the modal window that the next action opens, then closes it (context: the test object).
void AnswerNextModal(QObject* context, std::function<void(QWidget*)> inspect);

// Holds the lock of a user file as another running copy does while it changes the file.
class HeldLock {
public:
    explicit HeldLock(const std::filesystem::path& file);
    ~HeldLock() { release(); }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    // Takes the lock; false when it cannot.
    bool held() const;
    void release();

private:
    int m_fd;
};

// The entries the store lists, or why it cannot list them.
inline Result<std::vector<userdata::ShortlistEntry>> ListedEntries(const userdata::ShortlistStore& store) {
    Result<userdata::ShortlistListing> listed = store.list();
    if (!listed) {
        return listed.error();
    }
    return std::move(listed).value().entries;
}

} // namespace velmora::test
