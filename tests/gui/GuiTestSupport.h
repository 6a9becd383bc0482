// Helpers of the window tests: a message wrapper that records instead of showing, and widget lookup by name.
#pragma once

#include "ui/Messages.h"

#include <QStringList>
#include <QTest>
#include <QWidget>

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

// Installs the report font substitution the program sets up at start.
void SetUpProgramFonts();

} // namespace velmora::test
