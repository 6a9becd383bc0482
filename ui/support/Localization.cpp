/*
 * Sets the application font to the Noto CJK faces, makes Chinese (China) the default locale and
 * loads Qt's qtbase translation for it. On a failed load it deletes the translator and returns
 * false, leaving the fonts and locale set.
 */
#include "ui/support/Localization.h"

#include "ui/widgets/StyledText.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace velmora::ui {

bool InstallChineseInterface(QApplication& application) {
    InstallProgramFonts();
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK TC")});
    QApplication::setFont(font);

    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    auto* translator = new QTranslator(&application);
    // The file looked for is qtbase, "_", then the locale's name, e.g. qtbase_zh_CN.qm, in Qt's
    // translations folder.
    if (!translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted rather than left to the application, so a failed load installs nothing.
        delete translator;
        return false;
    }
    QApplication::installTranslator(translator);
    return true;
}

} // namespace velmora::ui
