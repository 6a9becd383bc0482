/*
 * Converts between QString and the core's GBK texts. TypedBirthFields converts the four boxes in
 * the order year, month, day, hour and hands them to BirthFieldsFromBoxes.
 */
#include "ui/support/UiText.h"

#include "facilities/TextCodec.h"

namespace velmora::ui {

Result<GbkText> ToGbk(const QString& text) {
    // toStdString gives UTF-8, the form Utf8ToGbk takes.
    return Utf8ToGbk(text.toStdString());
}

QString FromGbk(GbkView text) {
    QString shown = QString::fromStdString(GbkToUtf8(text));
    // CR LF must be replaced first: "a\r\nb" becomes "a\nb", where replacing lone CRs first would
    // give "a\n\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

Result<BirthFields> TypedBirthFields(const QString& year, const QString& month, const QString& day,
                                     const QString& hour) {
    GbkText texts[4];
    const QString* typed[4] = {&year, &month, &day, &hour};
    for (std::size_t i = 0; i < 4; ++i) {
        auto gbk = ToGbk(*typed[i]);
        // The first box that fails stops the loop; its error is returned and the later boxes are
        // not converted.
        if (!gbk) {
            return gbk.error();
        }
        texts[i] = std::move(gbk).value();
    }
    return BirthFieldsFromBoxes(texts[0], texts[1], texts[2], texts[3]);
}

} // namespace velmora::ui
