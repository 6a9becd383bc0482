/*
 * Splits a caption into alternating runs of words and spaces, widens each space run to hold the
 * control meant to sit over it, and draws only the words at the resulting offsets. The label and
 * check box replace their base drawing with this caption and size themselves from it. Their
 * place() centres a sibling control over a space run, using the font and position they have at
 * that moment.
 */
#include "ui/widgets/SlottedCaption.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <cmath>

namespace velmora::ui {

namespace {

// Room on each side of a control over a blank.
constexpr int kSlotMargin = 3;

} // namespace

SlottedCaption::SlottedCaption(QString text, std::vector<int> slotWidths)
    : m_text(std::move(text)), m_slotWidths(std::move(slotWidths)) {
    // Each run of spaces takes the next slot number, so "名：  字" gives 名：, then a blank with slot
    // 0, then 字.
    int slot = 0;
    for (qsizetype i = 0; i < m_text.size();) {
        const bool blank = m_text[i] == QLatin1Char(' ');
        qsizetype end = i;
        while (end < m_text.size() && (m_text[end] == QLatin1Char(' ')) == blank) {
            ++end;
        }
        m_pieces.push_back({m_text.mid(i, end - i), blank, blank ? slot++ : -1});
        i = end;
    }
}

std::vector<qreal> SlottedCaption::offsets(const QFont& font) const {
    const QFontMetricsF metrics(font);
    std::vector<qreal> result{0};
    for (const Piece& piece : m_pieces) {
        qreal width = metrics.horizontalAdvance(piece.text);
        // A blank with no width given keeps the width of its spaces; otherwise it takes at least
        // the control plus kSlotMargin on each side, e.g. a control of 40 needs 46.
        if (piece.blank && piece.slot < static_cast<int>(m_slotWidths.size())) {
            width = std::max(width,
                             static_cast<qreal>(m_slotWidths[static_cast<std::size_t>(piece.slot)] + 2 * kSlotMargin));
        }
        // Piece i spans x[i] to x[i+1]; the last entry is the whole width.
        result.push_back(result.back() + width);
    }
    return result;
}

int SlottedCaption::width(const QFont& font) const {
    return static_cast<int>(std::ceil(offsets(font).back()));
}

int SlottedCaption::slotCentre(const QFont& font, std::size_t slot) const {
    const std::vector<qreal> x = offsets(font);
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        if (m_pieces[i].slot == static_cast<int>(slot)) {
            // Midpoint of the blank's span; a slot number that no blank has gives 0.
            return static_cast<int>((x[i] + x[i + 1]) / 2);
        }
    }
    return 0;
}

void SlottedCaption::paint(QPainter& painter, const QRect& rect, const QFont& font) const {
    const std::vector<qreal> x = offsets(font);
    painter.setFont(font);
    for (std::size_t i = 0; i < m_pieces.size(); ++i) {
        // Blanks stay undrawn because the placed controls cover them.
        if (!m_pieces[i].blank) {
            const QRectF pieceRect(rect.left() + x[i], rect.top(), x[i + 1] - x[i] + 1, rect.height());
            painter.drawText(pieceRect, Qt::AlignLeft | Qt::AlignVCenter, m_pieces[i].text);
        }
    }
}

SlottedLabel::SlottedLabel(const QString& text, std::vector<int> slotWidths, QWidget* parent)
    : QLabel(text, parent), m_caption(text, std::move(slotWidths)) {}

QSize SlottedLabel::sizeHint() const {
    return {m_caption.width(font()) + 2, QLabel::sizeHint().height()};
}

void SlottedLabel::place(QWidget* control, std::size_t slot) const {
    // x() is relative to the parent, so control must share that parent. Only its x changes, and
    // raise() keeps it above the label.
    control->move(x() + m_caption.slotCentre(font(), slot) - control->width() / 2, control->y());
    control->raise();
}

void SlottedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    m_caption.paint(painter, contentsRect(), font());
}

SlottedCheckBox::SlottedCheckBox(const QString& text, std::vector<int> slotWidths, QWidget* parent)
    : QCheckBox(text, parent), m_caption(text, std::move(slotWidths)) {}

QRect SlottedCheckBox::captionRect() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
}

QSize SlottedCheckBox::sizeHint() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    // With no text, the contents rectangle starts just past the indicator and its spacing.
    option.text.clear();
    const int indicator = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).left();
    return {indicator + m_caption.width(font()) + 4, QCheckBox::sizeHint().height()};
}

void SlottedCheckBox::place(QWidget* control, std::size_t slot) const {
    control->move(x() + captionRect().left() + m_caption.slotCentre(font(), slot) - control->width() / 2, control->y());
    control->raise();
}

void SlottedCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect caption = captionRect();
    // The style draws only the box; the caption goes in the rectangle measured with the text.
    option.text.clear();
    painter.drawControl(QStyle::CE_CheckBox, option);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    m_caption.paint(painter, caption, font());
}

} // namespace velmora::ui
