#include "ui/support/PdfFile.h"

#include <QBuffer>
#include <QFont>
#include <QHash>
#include <QPdfWriter>
#include <QRawFont>
#include <QSaveFile>
#include <QVector>

namespace velmora::ui {

namespace {

// Code points no text of ours holds, which fonts draw with the glyph of one that it does.
bool IsStandIn(char32_t code) {
    return (code > 0 && code < 0x20) || (code >= 0x2E80 && code <= 0x2FDF);
}

bool IsText(char32_t code) {
    return code == 0x20 || (code >= 0x3400 && code <= 0x4DBF) || (code >= 0x4E00 && code <= 0x9FFF);
}

// For each stand-in code point a font draws with the glyph of a text code point, that code point (the lowest).
QHash<char32_t, char32_t> SharedGlyphs(const QList<QFont>& fonts) {
    QString standIns;
    QString texts;
    for (char32_t code = 1; code <= 0x9FFF; ++code) {
        if (IsStandIn(code)) {
            standIns += QChar(static_cast<char16_t>(code));
        } else if (IsText(code)) {
            texts += QChar(static_cast<char16_t>(code));
        }
    }
    QHash<char32_t, char32_t> shared;
    for (const QFont& font : fonts) {
        const QRawFont raw = QRawFont::fromFont(font);
        if (!raw.isValid()) {
            continue;
        }
        QHash<quint32, char32_t> byGlyph;
        const QVector<quint32> textGlyphs = raw.glyphIndexesForString(texts);
        for (qsizetype i = 0; i < textGlyphs.size() && i < texts.size(); ++i) {
            if (textGlyphs[i] != 0 && !byGlyph.contains(textGlyphs[i])) {
                byGlyph.insert(textGlyphs[i], texts[i].unicode());
            }
        }
        const QVector<quint32> standInGlyphs = raw.glyphIndexesForString(standIns);
        for (qsizetype i = 0; i < standInGlyphs.size() && i < standIns.size(); ++i) {
            const auto found = byGlyph.constFind(standInGlyphs[i]);
            if (found != byGlyph.constEnd() && !shared.contains(standIns[i].unicode())) {
                shared.insert(standIns[i].unicode(), *found);
            }
        }
    }
    return shared;
}

int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    return -1;
}

// The code point of the four hex digits at position (as "<2F50>" holds them); -1 when there are none.
int FourDigits(const QByteArray& bytes, qsizetype position) {
    if (position < 1 || position + 5 > bytes.size() || bytes[position - 1] != '<' || bytes[position + 4] != '>') {
        return -1;
    }
    int value = 0;
    for (qsizetype i = position; i < position + 4; ++i) {
        const int digit = HexValue(bytes[i]);
        if (digit < 0) {
            return -1;
        }
        value = value * 16 + digit;
    }
    return value;
}

void PutFourDigits(QByteArray& bytes, qsizetype position, char32_t code) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (int i = 3; i >= 0; --i) {
        bytes[position + i] = kDigits[code & 0xF];
        code >>= 4;
    }
}

// Rewrites the code points of one line of a bfrange list: "<g> <g> <u>" (one glyph) and "<g1> <g2> [<u1> <u2> …]".
// A run "<g1> <g2> <u>" of consecutive code points stays as it is: no text of ours is a run of radicals.
void RewriteLine(QByteArray& pdf, qsizetype begin, qsizetype end, const QHash<char32_t, char32_t>& shared) {
    std::vector<qsizetype> values; // where each "<xxxx>" of the line starts its digits
    for (qsizetype i = begin; i < end; ++i) {
        if (pdf[i] == '<' && FourDigits(pdf, i + 1) >= 0) {
            values.push_back(i + 1);
        }
    }
    if (values.size() < 3) {
        return;
    }
    const bool list = pdf.indexOf('[', values[1]) >= 0 && pdf.indexOf('[', values[1]) < end;
    if (!list && FourDigits(pdf, values[0]) != FourDigits(pdf, values[1])) {
        return;
    }
    for (std::size_t v = 2; v < values.size(); ++v) {
        const auto found = shared.constFind(static_cast<char32_t>(FourDigits(pdf, values[v])));
        if (found != shared.constEnd()) {
            PutFourDigits(pdf, values[v], *found);
        }
    }
}

} // namespace

QByteArray WithIdeographsAsText(QByteArray pdf, const QList<QFont>& fonts) {
    static constexpr QByteArrayView kBegin = "beginbfrange\n";
    static constexpr QByteArrayView kEnd = "endbfrange";
    static constexpr QByteArrayView kTextMap = "/CMapName /Adobe-Identity-UCS def";
    if (!pdf.contains(kTextMap)) {
        return pdf;
    }
    const QHash<char32_t, char32_t> shared = SharedGlyphs(fonts);
    qsizetype at = 0;
    while ((at = pdf.indexOf(kTextMap, at)) >= 0) {
        const qsizetype mapEnd = pdf.indexOf("endcmap", at);
        if (mapEnd < 0) {
            break;
        }
        qsizetype list = at;
        while ((list = pdf.indexOf(kBegin, list)) >= 0 && list < mapEnd) {
            const qsizetype listEnd = pdf.indexOf(kEnd, list + kBegin.size());
            qsizetype line = list + kBegin.size();
            while (line < listEnd) {
                qsizetype lineEnd = pdf.indexOf('\n', line);
                if (lineEnd < 0 || lineEnd > listEnd) {
                    lineEnd = listEnd;
                }
                RewriteLine(pdf, line, lineEnd, shared);
                line = lineEnd + 1;
            }
            list = listEnd;
        }
        at = mapEnd;
    }
    return pdf;
}

std::optional<QString> SavePdf(const QString& file, const QPageLayout& layout, const QString& title,
                               const QList<QFont>& fonts, const std::function<bool(QPdfWriter&)>& paint) {
    QByteArray drawn;
    {
        QBuffer buffer(&drawn);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        if (!writer.setPageLayout(layout)) {
            return QStringLiteral("page layout");
        }
        writer.setTitle(title);
        writer.setCreator(QStringLiteral("Velmora"));
        if (!paint(writer)) {
            return QStringLiteral("drawing");
        }
    }
    // QPdfWriter reports no failure of its own: the PDF must have come out whole.
    if (!drawn.startsWith("%PDF-") || !drawn.trimmed().endsWith("%%EOF")) {
        return QStringLiteral("PDF");
    }
    const QByteArray pdf = WithIdeographsAsText(std::move(drawn), fonts);
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(pdf) != pdf.size() || !out.commit()) {
        return out.errorString();
    }
    return std::nullopt;
}

} // namespace velmora::ui
