// Writing a PDF whose text can be copied and searched as written.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <optional>

class QFont;
class QPdfWriter;

namespace velmora::ui {

// Qt's PDF writer names each glyph by the lowest code point the font maps to it. The CJK fonts draw a Kangxi or
// supplementary radical and its ideograph (⽐ U+2F50, 比 U+6BD4) with one glyph, and a tab and a space likewise,
// so the text copied from such a PDF came out as radicals. Rewrites the text maps (ToUnicode) of pdf so that a glyph
// one of fonts shares between a radical or control character and an ideograph or a space names the latter; the
// PDF's length and layout stay as they were. A PDF without text maps comes back unchanged.
QByteArray WithIdeographsAsText(QByteArray pdf, const QList<QFont>& fonts);

// Draws a PDF of one or more pages with paint (false when drawing failed) and saves it to file with its text maps
// rewritten (see WithIdeographsAsText for fonts); the reason when it cannot be drawn or saved.
std::optional<QString> SavePdf(const QString& file, const QPageLayout& layout, const QString& title,
                               const QList<QFont>& fonts, const std::function<bool(QPdfWriter&)>& paint);

} // namespace velmora::ui
