#include "ui/UiText.h"

#include "facilities/TextCodec.h"

namespace velmora::ui {

Result<GbkText> ToGbk(const QString& text) {
    return Utf8ToGbk(text.toStdString());
}

QString FromGbk(GbkView text) {
    QString shown = QString::fromStdString(GbkToUtf8(text));
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

} // namespace velmora::ui
