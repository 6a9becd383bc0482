// The program's Chinese face, whatever the desktop's locale.
#pragma once

class QApplication;

namespace velmora::ui {

// Qt's own texts (OK, Cancel, the edit boxes' context menus) in Chinese from Qt's zh_CN translations, and the
// simplified-Chinese glyph forms for every text, also under a locale such as C.UTF-8 that would pick Japanese ones.
// Also maps 宋体 to an installed Song face (InstallProgramFonts). False when Qt's translations are not installed:
// the program then runs with Qt's English texts.
bool InstallChineseInterface(QApplication& application);

} // namespace velmora::ui
