#include "ui/Messages.h"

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
    box.exec();
}

} // namespace velmora::ui
