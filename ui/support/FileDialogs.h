// Qt's own file dialog with every text in Chinese, whatever the desktop's locale.
#pragma once

#include <QString>
#include <functional>

class QFileDialog;
class QWidget;

namespace velmora::ui {

// Makes dialog Qt's own (never the desktop's) and shows its sizes, kinds and dates in the program's locale: Qt's file
// list formats them in the desktop's locale, English under C.UTF-8, and calls a folder "Folder" in any.
void UseChineseFileList(QFileDialog& dialog);

// Asks where to save a file: parent, caption, suggested file name, filter (as QFileDialog takes them); an empty text
// when the user cancels. The window asks with ChooseSaveFileInChinese; tests answer without a dialog.
using SaveFileChooser =
    std::function<QString(QWidget* parent, const QString& caption, const QString& suggested, const QString& filter)>;

// Asks where to save a file in such a dialog: parent, caption, suggested file name, filter (as QFileDialog takes
// them); an empty text when the user cancels.
QString ChooseSaveFileInChinese(QWidget* parent, const QString& caption, const QString& suggested,
                                const QString& filter);

} // namespace velmora::ui
