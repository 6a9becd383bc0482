// Message boxes, behind one wrapper that tests can answer in advance.
#pragma once

#include "facilities/Result.h"

#include <QString>
#include <functional>

class QWidget;

namespace velmora::ui {

enum class MessageIcon { None, Information, Warning };

// Shows the program's fixed messages. Every message box of the program goes through here.
class Messages {
public:
    virtual ~Messages() = default;
    // Shows text with an OK button and returns when the user has read it.
    virtual void show(QWidget* parent, const QString& text, MessageIcon icon) = 0;
};

// The real message boxes (QMessageBox), titled with the program's name.
class MessageBoxes final : public Messages {
public:
    void show(QWidget* parent, const QString& text, MessageIcon icon) override;
};

// The icon a failure of this kind is shown with: none for the name libraries, information for inputs to fill in
// again, a warning for text that cannot be used and for user files.
MessageIcon IconFor(ErrorKind kind) noexcept;

// Shows an error's message with the icon of its kind.
void ShowError(Messages& messages, QWidget* parent, const Error& error);

} // namespace velmora::ui
