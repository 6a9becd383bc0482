/*
 * Paints the five elements' strengths from an optional FavourableElements: a title row, one bar
 * row per element in display order, and a footer with the favourable and unfavourable lists.
 * setElements and clear change that one member, refresh the accessible description and tool tip,
 * and schedule a repaint. layout derives every rectangle from the font and the current width each
 * time it is called, and sizeHint repeats the same sums with a fixed bar column.
 */
#include "ui/widgets/ElementStrengthChart.h"

#include "analysis/FavourableTexts.h"
#include "ui/support/UiText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace velmora::ui {

namespace {

namespace ft = analysis::favourable_text;
using analysis::Element;

constexpr int kPadding = 8;
constexpr int kGap = 6;
constexpr int kBarColumn = 180; // the bars' width at full scale, at the size hint
constexpr int kRowSpacing = 8;
// The full scale is the larger of 50 and the largest percentage: with a largest of 40, a 30% bar
// fills 30/50 of the column.
constexpr int kFullScaleAtLeast = 50; // percent: a bar of 50% fills the column unless one is longer

QString Text(GbkView gbk) {
    return FromGbk(gbk);
}

// An empty list shows the kNone text, never an empty string.
QString ElementNames(const analysis::ElementList& list) {
    if (list.empty()) {
        return Text(ft::kNone);
    }
    QStringList names;
    for (const Element element : list) {
        names << Text(analysis::ElementName(element));
    }
    return names.join(Text(ft::kListSeparator));
}

bool Contains(const analysis::ElementList& list, Element element) {
    return std::find(list.begin(), list.end(), element) != list.end();
}

int TagWidth(const QFontMetrics& metrics, const QString& text) {
    // Eight pixels wider than the text, which centring splits into four on each side.
    return metrics.horizontalAdvance(text) + 8;
}

void DrawTag(QPainter& painter, const QRect& rect, const QString& text, const QColor& fill, const QColor& border,
             const QColor& ink) {
    QPainterPath path;
    // The half-pixel inset keeps the outline inside rect.
    path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    painter.fillPath(path, fill);
    painter.setPen(border);
    painter.drawPath(path);
    painter.setPen(ink);
    painter.drawText(rect, Qt::AlignCenter, text);
}

} // namespace

QColor ElementQColor(Element element) {
    const analysis::Colour colour = analysis::ElementColour(element);
    return {colour.red, colour.green, colour.blue};
}

// Recomputed by layout for each paint, so it always matches the current font and width.
struct ElementStrengthChart::Layout {
    int lineHeight = 0;
    int rowHeight = 0;
    int labelWidth = 0;
    int percentWidth = 0;
    int dayMasterTagWidth = 0;
    int listTagWidth = 0;
    QRect title;
    QRect bars; // the bar column at full scale, all five rows
    int firstRowTop = 0;
    QRect footer;
};

ElementStrengthChart::ElementStrengthChart(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rectangle first, so Qt need not clear the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The height is fixed at the size hint; only the width follows the layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(Text(ft::kChartTitle));
    // Called here so the description reads kNoChart before any elements are set.
    refreshDescription();
}

void ElementStrengthChart::setElements(const analysis::FavourableElements& elements) {
    m_elements = elements;
    refreshDescription();
    update();
}

void ElementStrengthChart::clear() {
    m_elements.reset();
    refreshDescription();
    update();
}

// Each element reads as its name, its percentage and "%", in display order, with the day master
// marked; then the day master line, then either the user's list or the method's two lists, joined
// by the summary separator. Empty when there are no elements.
QString ElementStrengthChart::summary() const {
    if (!m_elements) {
        return {};
    }
    const analysis::FavourableElements& e = *m_elements;
    QStringList parts;
    for (const Element element : analysis::kDisplayElementOrder) {
        QString part = Text(analysis::ElementName(element)) + QLatin1Char(' ') +
                       QString::number(e.percentages[analysis::ElementIndex(element)]) + QLatin1Char('%');
        if (element == e.dayMasterElement) {
            part += Text(ft::kDayMasterMark);
        }
        parts << part;
    }
    QString text = parts.join(Text(ft::kListSeparator)) + Text(ft::kSummarySeparator);
    text += Text(ft::kDayMasterLabel) + Text(e.dayMaster) + Text(analysis::ElementName(e.dayMasterElement)) +
            Text(ft::kComma) + Text(analysis::DayMasterStrengthName(e.dayMasterStrength)) + Text(ft::kSummarySeparator);
    // A user-specified choice shows only the favourable list; the unfavourable list appears only
    // for the method's own result.
    if (e.userSpecified) {
        text += Text(ft::kFavourableUserLabel) + ElementNames(e.favourable);
    } else {
        text += Text(ft::kFavourableMethodLabel) + ElementNames(e.favourable) + Text(ft::kSummarySeparator) +
                Text(ft::kUnfavourableMethodLabel) + ElementNames(e.unfavourable);
    }
    return text;
}

// The tool tip holds the non-empty reasons, one per line, and is cleared when there are no
// elements.
void ElementStrengthChart::refreshDescription() {
    setAccessibleDescription(m_elements ? summary() : Text(ft::kNoChart));
    if (!m_elements) {
        setToolTip(QString());
        return;
    }
    // Every step of the method, for a reader who wants to check it.
    QStringList steps;
    for (const GbkText& reason : m_elements->reasons) {
        if (!reason.empty()) {
            steps << Text(reason);
        }
    }
    setToolTip(steps.join(QLatin1Char('\n')));
}

ElementStrengthChart::Layout ElementStrengthChart::layout() const {
    const QFontMetrics metrics(font());
    Layout l;
    l.lineHeight = metrics.height();
    l.rowHeight = l.lineHeight + kRowSpacing;
    // The label column is as wide as Wood's name; every element name is drawn centred in it.
    l.labelWidth = metrics.horizontalAdvance(Text(analysis::ElementName(Element::Wood)));
    l.percentWidth = metrics.horizontalAdvance(QStringLiteral("100%"));
    l.dayMasterTagWidth = TagWidth(metrics, Text(ft::kDayMasterTag));
    l.listTagWidth =
        std::max(TagWidth(metrics, Text(ft::kFavourableTag)), TagWidth(metrics, Text(ft::kUnfavourableTag)));
    // Every column but the bars: label, percentage, tag columns with their gaps, a 4-pixel gap
    // between the two tags, and padding on both sides.
    const int fixedColumns = kPadding + l.labelWidth + kGap + kGap + l.percentWidth + kGap + l.listTagWidth + 4 +
                             l.dayMasterTagWidth + kPadding;
    // The bars take what the width leaves, but never less than 40 pixels: at a width of 400 with
    // 220 fixed, they are 180 wide.
    const int barWidth = std::max(width() - fixedColumns, 40);
    l.title = QRect(kPadding, kPadding, width() - 2 * kPadding, l.lineHeight);
    // bottom() is the rectangle's last pixel row, so the +1 starts on the row below it.
    l.firstRowTop = l.title.bottom() + 1 + kGap;
    l.bars = QRect(kPadding + l.labelWidth + kGap, l.firstRowTop, barWidth, 5 * l.rowHeight);
    // The footer starts 2 pixels under the last bar row and holds two lines with 2 pixels between
    // them.
    l.footer = QRect(kPadding, l.bars.bottom() + 1 + 2, width() - 2 * kPadding, 2 * l.lineHeight + 2);
    return l;
}

// The same columns as layout, with kBarColumn in place of the stretching bar width; the height
// repeats layout's padding, title, gap, five rows, the footer's lines and padding.
QSize ElementStrengthChart::sizeHint() const {
    const QFontMetrics metrics(font());
    const int lineHeight = metrics.height();
    const int widthHint =
        kPadding + metrics.horizontalAdvance(Text(analysis::ElementName(Element::Wood))) + kGap + kBarColumn + kGap +
        metrics.horizontalAdvance(QStringLiteral("100%")) + kGap +
        std::max(TagWidth(metrics, Text(ft::kFavourableTag)), TagWidth(metrics, Text(ft::kUnfavourableTag))) + 4 +
        TagWidth(metrics, Text(ft::kDayMasterTag)) + kPadding;
    const int heightHint =
        kPadding + lineHeight + kGap + 5 * (lineHeight + kRowSpacing) + 2 + 2 * lineHeight + 2 + kPadding;
    return {widthHint, heightHint};
}

void ElementStrengthChart::changeEvent(QEvent* event) {
    // A new font changes every measured width and height, so the layout is told the size hint has
    // changed.
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void ElementStrengthChart::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Fills the whole widget, as WA_OpaquePaintEvent requires.
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    const QColor ink = palette().text().color();
    const QColor faint = palette().placeholderText().color();

    // Without elements only a faint, centred, word-wrapped placeholder is drawn.
    if (!m_elements) {
        painter.setPen(faint);
        painter.drawText(rect().adjusted(kPadding, kPadding, -kPadding, -kPadding), Qt::AlignCenter | Qt::TextWordWrap,
                         Text(ft::kNoChart));
        return;
    }
    const analysis::FavourableElements& e = *m_elements;
    const Layout l = layout();
    const QFontMetrics metrics(font());

    // Title: 五行力量 on the left, the day master and its strength on the right.
    QFont bold = font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(ink);
    painter.drawText(l.title, Qt::AlignLeft | Qt::AlignVCenter, Text(ft::kChartTitle));
    painter.setFont(font());
    painter.drawText(l.title, Qt::AlignRight | Qt::AlignVCenter,
                     Text(ft::kDayMasterLabel) + Text(e.dayMaster) + Text(analysis::ElementName(e.dayMasterElement)) +
                         Text(ft::kComma) + Text(analysis::DayMasterStrengthName(e.dayMasterStrength)));

    const int largest = *std::max_element(e.percentages.begin(), e.percentages.end());
    const int fullScale = std::max(kFullScaleAtLeast, largest);
    const QColor track = palette().alternateBase().color();
    for (std::size_t row = 0; row < analysis::kDisplayElementOrder.size(); ++row) {
        const Element element = analysis::kDisplayElementOrder[row];
        const int percentage = e.percentages[analysis::ElementIndex(element)];
        const int top = l.firstRowTop + static_cast<int>(row) * l.rowHeight;
        const QRect line(0, top, width(), l.rowHeight);
        const QColor colour = ElementQColor(element);

        painter.setFont(bold);
        painter.setPen(colour);
        painter.drawText(QRect(kPadding, top, l.labelWidth, l.rowHeight), Qt::AlignCenter,
                         Text(analysis::ElementName(element)));
        painter.setFont(font());

        const int barHeight = l.lineHeight - 4;
        const int barTop = line.center().y() - barHeight / 2;
        painter.fillRect(QRect(l.bars.left(), barTop, l.bars.width(), barHeight), track);
        // Rounded to the nearest pixel: a 180-pixel column, 33% and full scale 50 give (5940 + 25)
        // / 50 = 119.
        const int barLength = (l.bars.width() * percentage + fullScale / 2) / fullScale;
        // A zero-length bar leaves only the track.
        if (barLength > 0) {
            painter.fillRect(QRect(l.bars.left(), barTop, barLength, barHeight), colour);
        }

        // The percentage column starts one gap after the bars' last pixel.
        int x = l.bars.right() + 1 + kGap;
        painter.setPen(ink);
        painter.drawText(QRect(x, top, l.percentWidth, l.rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(percentage) + QLatin1Char('%'));
        x += l.percentWidth + kGap;

        // The tag is 1 pixel taller than the bar above and below.
        const QRect tagRow(x, barTop - 1, l.listTagWidth, barHeight + 2);
        // An element in both lists gets only the favourable tag; an unfavourable tag is drawn in
        // the faint colour.
        if (Contains(e.favourable, element)) {
            DrawTag(painter, tagRow, Text(ft::kFavourableTag), palette().base().color(), ink, ink);
        } else if (Contains(e.unfavourable, element)) {
            DrawTag(painter, tagRow, Text(ft::kUnfavourableTag), palette().base().color(), faint, faint);
        }
        // x moves past the list tag column even when no tag is drawn, so the day master tag stays
        // in its own column.
        x += l.listTagWidth + 4;
        // The day master tag is filled with the element's colour and written in white.
        if (element == e.dayMasterElement) {
            DrawTag(painter, QRect(x, barTop - 1, l.dayMasterTagWidth, barHeight + 2), Text(ft::kDayMasterTag), colour,
                    colour, Qt::white);
        }
    }

    // The lists in order of preference, with where they come from.
    painter.setPen(ink);
    const QRect first(l.footer.left(), l.footer.top(), l.footer.width(), l.lineHeight);
    // Each footer line is elided at the right to the footer's width; a user-specified choice uses
    // only the first line.
    if (e.userSpecified) {
        painter.drawText(first, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(Text(ft::kFavourableUserLabel) + ElementNames(e.favourable), Qt::ElideRight,
                                            first.width()));
    } else {
        const QRect second = first.translated(0, l.lineHeight + 2);
        painter.drawText(first, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(Text(ft::kFavourableMethodLabel) + ElementNames(e.favourable),
                                            Qt::ElideRight, first.width()));
        painter.drawText(second, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(Text(ft::kUnfavourableMethodLabel) + ElementNames(e.unfavourable),
                                            Qt::ElideRight, second.width()));
    }
}

} // namespace velmora::ui
