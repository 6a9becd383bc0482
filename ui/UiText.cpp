#include "ui/UiText.h"

#include "facilities/TextCodec.h"

namespace velmora::ui {

Result<GbkText> ToGbk(const QString& text) {
    return Utf8ToGbk(text.toStdString());
}

QString FromGbk(GbkView text) {
    return QString::fromStdString(GbkToUtf8(text));
}

} // namespace velmora::ui
