/*
 * Maps the report's font names to installed serif CJK faces and appends text to a rich-text box in
 * the report's family, size and a given colour.
 */
#include "ui/widgets/StyledText.h"

#include <QFont>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace velmora::ui {

void InstallProgramFonts() {
    const QStringList songFaces{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif CJK TC"),
                                QStringLiteral("Noto Serif CJK JP"), QStringLiteral("AR PL UMing CN")};
    for (const QString& name : {QString::fromUtf8(kReportFontFamily), QStringLiteral("SimSun")}) {
        // Substitutes are tried in list order.
        QFont::insertSubstitutions(name, songFaces);
    }
}

void AppendStyledText(QTextEdit* box, const QString& text, const QColor& colour) {
    QTextCharFormat format;
    format.setFontFamilies({QString::fromUtf8(kReportFontFamily)});
    format.setFontPointSize(kReportFontPoints);
    format.setForeground(colour);
    // A cursor of its own, so the box's cursor and selection stay where they were.
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text, format);
}

} // namespace velmora::ui
