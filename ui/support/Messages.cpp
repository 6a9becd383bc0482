/*
 * MessageBoxes shows a modal QMessageBox with a single OK button. IconFor maps each error kind to
 * one of the three icons, and ShowError shows an Error's message with that icon.
 */
#include "ui/support/Messages.h"

#include <QMessageBox>

namespace velmora::ui {

void MessageBoxes::show(QWidget* parent, const QString& text, MessageIcon icon) {
    QMessageBox box(parent);
    box.setWindowTitle(QStringLiteral("Velmora"));
    box.setText(text);
    box.setIcon(icon == MessageIcon::Information ? QMessageBox::Information
                : icon == MessageIcon::Warning   ? QMessageBox::Warning
                                                 : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    // exec blocks until the user dismisses the box, which is what show promises.
    box.exec();
}

MessageIcon IconFor(ErrorKind kind) noexcept {
    switch (kind) {
    case ErrorKind::Library:
        return MessageIcon::None;
    case ErrorKind::Input:
    case ErrorKind::BirthDate:
        return MessageIcon::Information;
    case ErrorKind::Text:
    case ErrorKind::Storage:
        return MessageIcon::Warning;
    }
    // Reached only for a value outside the listed kinds; such a value is shown with a warning.
    return MessageIcon::Warning;
}

void ShowError(Messages& messages, QWidget* parent, const Error& error) {
    messages.show(parent, QString::fromStdString(error.message), IconFor(error.kind));
}

} // namespace velmora::ui
