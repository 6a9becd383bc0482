#include "ui/SourceText.h"

#include "ui/StyledText.h"
#include "ui/UiText.h"

#include <QColor>
#include <functional>

namespace velmora::ui {

namespace {

// The brackets the text form puts around each marked stretch, one two-byte character each.
constexpr std::size_t kBracketBytes = 2;

// Calls piece for each stretch of the line in order, marked or not, the brackets around the marked ones left out.
void ForEachPiece(const analysis::SourceLine& line, const std::function<void(const QString&, bool marked)>& piece) {
    const GbkView text = line.line.text;
    std::size_t at = 0;
    for (const analysis::MarkedSpan& mark : line.marks) {
        const std::size_t before = mark.begin >= kBracketBytes ? mark.begin - kBracketBytes : 0;
        if (before > at) {
            piece(FromGbk(text.substr(at, before - at)), false);
        }
        piece(FromGbk(text.substr(mark.begin, mark.size)), true);
        at = std::min(text.size(), mark.begin + mark.size + kBracketBytes);
    }
    if (at < text.size()) {
        piece(FromGbk(text.substr(at)), false);
    }
}

QColor ColourOf(const analysis::Colour& colour) {
    return {colour.red, colour.green, colour.blue};
}

} // namespace

QString SourceRichText(const analysis::SourceLine& line) {
    QString html;
    const QString markColour = ColourOf(analysis::kReportRed).name();
    ForEachPiece(line, [&](const QString& piece, bool marked) {
        const QString escaped = piece.trimmed().toHtmlEscaped();
        html += marked
                    ? QStringLiteral("<span style=\"color:%1; font-weight:bold;\">%2</span>").arg(markColour, escaped)
                    : escaped;
    });
    return html;
}

} // namespace velmora::ui
