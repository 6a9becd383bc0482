/*
 * Turns a source line, GBK text with marked stretches given as byte ranges inside brackets, into
 * display text. The result is either plain, or rich with the marked stretches red and bold and
 * optionally cut to a count of characters. Both forms walk the line through ForEachPiece, so the
 * plain text's characters are the ones the rich text shows. That lets SourceLabel measure one and
 * cut the other, and it refits on each new line, resize and font change.
 */
#include "ui/widgets/SourceText.h"

#include "ui/support/UiText.h"
#include "ui/widgets/StyledText.h"

#include <QColor>
#include <QEvent>
#include <QFontMetrics>
#include <functional>
#include <limits>

namespace velmora::ui {

namespace {

// The brackets the text form puts around each marked stretch, one two-byte character each.
constexpr std::size_t kBracketBytes = 2;

// Calls piece for each stretch of the line in order, marked or not, the brackets around the marked ones left out.
void ForEachPiece(const analysis::SourceLine& line, const std::function<void(const QString&, bool marked)>& piece) {
    const GbkView text = line.line.text;
    std::size_t at = 0;
    for (const analysis::MarkedSpan& mark : line.marks) {
        // Marks are taken in order. The unmarked stretch stops kBracketBytes short of each mark
        // and resumes that far past it, e.g. a mark at byte 6 of size 4 gives pieces 0–3, 6–9,
        // then from 12.
        const std::size_t before = mark.begin >= kBracketBytes ? mark.begin - kBracketBytes : 0;
        if (before > at) {
            piece(FromGbk(text.substr(at, before - at)), false);
        }
        piece(FromGbk(text.substr(mark.begin, mark.size)), true);
        // Clamped so that a mark ending the text leaves no tail.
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
    return SourceRichText(line, std::numeric_limits<qsizetype>::max());
}

QString SourceRichText(const analysis::SourceLine& line, qsizetype characters) {
    QString html;
    const QString markColour = ColourOf(analysis::kReportRed).name();
    qsizetype left = characters;
    bool cut = false;
    ForEachPiece(line, [&](const QString& whole, bool marked) {
        const QString trimmed = whole.trimmed();
        // Once the count is spent, all that matters is whether non-blank text remains, which
        // decides the closing "…".
        if (left <= 0) {
            cut = cut || !trimmed.isEmpty();
            return;
        }
        // E.g. 5 characters over 天地, marked 玄黄, and 宇宙: left runs 5, 3, 1, and the result is 天地,
        // red 玄黄, 宇….
        const QString piece = trimmed.left(left);
        cut = cut || piece.size() < trimmed.size();
        left -= piece.size();
        const QString escaped = piece.toHtmlEscaped();
        html += marked
                    ? QStringLiteral("<span style=\"color:%1; font-weight:bold;\">%2</span>").arg(markColour, escaped)
                    : escaped;
    });
    return cut ? html + QStringLiteral("…") : html;
}

QString SourcePlainText(const analysis::SourceLine& line) {
    QString text;
    ForEachPiece(line, [&](const QString& piece, bool) { text += piece.trimmed(); });
    return text;
}

SourceLabel::SourceLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(false);
    setTextFormat(Qt::RichText);
}

void SourceLabel::showLine(std::optional<analysis::SourceLine> line) {
    m_line = std::move(line);
    fit();
}

void SourceLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void SourceLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fit();
    }
}

void SourceLabel::fit() {
    if (!m_line) {
        clear();
        setToolTip(QString());
        return;
    }
    const QString whole = SourcePlainText(*m_line);
    // Measured in bold throughout, as the marked characters are shown, so that the cut text always fits.
    QFont bold = font();
    bold.setBold(true);
    const int room = contentsRect().width() - 2 * margin() - 2;
    const QString elided = QFontMetrics(bold).elidedText(whole, Qt::ElideRight, std::max(room, 0));
    // A shortened result ends in one ellipsis character, which is left out of the count because
    // SourceRichText adds its own.
    const qsizetype shown = elided == whole ? whole.size() : std::max<qsizetype>(elided.size() - 1, 0);
    setText(SourceRichText(*m_line, shown));
    setToolTip(whole);
}

} // namespace velmora::ui
