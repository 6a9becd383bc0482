#include "ui/dialogs/NameCard.h"

#include "generation/ShortlistTexts.h"
#include "ui/pages/PageWidgets.h"
#include "ui/support/Messages.h"
#include "ui/support/PdfFile.h"
#include "ui/support/UiText.h"
#include "ui/widgets/ElementStrengthChart.h"
#include "userdata/Shortlist.h"
#include "userdata/Texts.h"
#include "userdata/UserPaths.h"
#include "userdata/UserdataTexts.h"

#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QSaveFile>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>

namespace velmora::ui {

namespace {

namespace st = generation::shortlist_text;

constexpr int kMargin = 48;
constexpr int kTextWidth = kNameCardSize.width() - 2 * kMargin;
const QColor kInk(40, 40, 40);
const QColor kMuted(110, 110, 110);
const QColor kRed(178, 34, 34);
const QColor kPaper(252, 249, 242);

QFont Face(bool serif, int pixels, bool bold = false) {
    QFont font;
    font.setFamilies(serif ? QStringList{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Serif CJK TC")}
                           : QStringList{QStringLiteral("Noto Sans CJK SC"), QStringLiteral("Noto Sans CJK TC")});
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QString Filled(GbkView text, const QStringList& args = {}) {
    QString filled = FromGbk(text);
    for (const QString& arg : args) {
        filled = filled.arg(arg);
    }
    return filled;
}

// Writes text wrapped within the card's text width from y; the y below it.
int Paragraph(QPainter& painter, int y, const QString& text, const QFont& font, const QColor& colour) {
    painter.setFont(font);
    painter.setPen(colour);
    const QRect area(kMargin, y, kTextWidth, 1000);
    const QRect used = painter.boundingRect(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    painter.drawText(area, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return y + used.height();
}

// A section's heading with a short rule before it; the y below it.
int Heading(QPainter& painter, int y, const QString& heading, const QString& value = {}) {
    painter.setPen(QPen(kRed, 3));
    painter.drawLine(kMargin, y + 6, kMargin, y + 24);
    painter.setFont(Face(false, 18, true));
    painter.setPen(kRed);
    painter.drawText(QRect(kMargin + 12, y, kTextWidth, 30), Qt::AlignLeft | Qt::AlignVCenter, heading);
    if (!value.isEmpty()) {
        const int headingWidth = painter.fontMetrics().horizontalAdvance(heading);
        painter.setFont(Face(false, 26, true));
        painter.drawText(QRect(kMargin + 24 + headingWidth, y - 4, kTextWidth, 36), Qt::AlignLeft | Qt::AlignVCenter,
                         value);
    }
    return y + 36;
}

// The sentence with the name's characters in red, as rich text.
QString MarkedSentence(const generation::NameCard& card) {
    const QString text = FromGbk(card.sourceText);
    QString html;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString character = QString(text[i]).toHtmlEscaped();
        const bool marked = std::find(card.sourceMarks.begin(), card.sourceMarks.end(), static_cast<std::size_t>(i)) !=
                            card.sourceMarks.end();
        html += marked ? QStringLiteral("<span style=\"color:#b22222; font-weight:bold\">%1</span>").arg(character)
                       : character;
    }
    return html;
}

QList<QFont> CardFonts() {
    return {Face(true, 12), Face(true, 12, true), Face(false, 12), Face(false, 12, true)};
}

} // namespace

void PaintNameCard(QPainter& painter, const generation::NameCard& card) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRect whole(QPoint(0, 0), kNameCardSize);
    painter.fillRect(whole, kPaper);
    painter.setPen(QPen(kRed, 2));
    painter.drawRect(whole.adjusted(14, 14, -15, -15));
    painter.setPen(QPen(kRed, 0.8));
    painter.drawRect(whole.adjusted(20, 20, -21, -21));

    // The name, each character under its reading.
    const int count = static_cast<int>(card.characters.size());
    const int cell = count > 3 ? 112 : 132;
    int x = (kNameCardSize.width() - cell * count) / 2;
    for (int i = 0; i < count; ++i) {
        const auto at = static_cast<std::size_t>(i);
        painter.setPen(kMuted);
        painter.setFont(Face(false, 24));
        painter.drawText(QRect(x, 44, cell, 36), Qt::AlignCenter,
                         at < card.readings.size() ? FromGbk(card.readings[at]) : QString());
        painter.setPen(i < count - static_cast<int>(SplitCharacters(card.given).size()) ? kInk : kRed);
        painter.setFont(Face(true, 96, true));
        painter.drawText(QRect(x, 78, cell, 128), Qt::AlignCenter, FromGbk(card.characters[at]));
        x += cell;
    }
    painter.setPen(kMuted);
    painter.setFont(Face(false, 15));
    painter.drawText(QRect(kMargin, 212, kTextWidth, 26), Qt::AlignCenter, FromGbk(card.inputs));
    painter.setPen(QPen(kRed, 1));
    painter.drawLine(kMargin, 252, kNameCardSize.width() - kMargin, 252);

    int y = 266;
    y = Heading(painter, y, QStringLiteral("字义"));
    for (const GbkText& meaning : card.meanings) {
        y = Paragraph(painter, y, FromGbk(meaning), Face(false, 16), kInk) + 4;
    }

    y = Heading(painter, y + 10, QStringLiteral("出处"));
    if (!card.sourceCitation.empty()) {
        y = Paragraph(painter, y, FromGbk(card.sourceCitation), Face(false, 15), kMuted) + 2;
        QTextDocument sentence;
        sentence.setDocumentMargin(0);
        sentence.setDefaultFont(Face(true, 19));
        sentence.setDefaultStyleSheet(QStringLiteral("body { color: #282828; }"));
        sentence.setTextWidth(kTextWidth);
        sentence.setHtml(QStringLiteral("<body>%1</body>").arg(MarkedSentence(card)));
        painter.save();
        painter.translate(kMargin, y);
        sentence.drawContents(&painter);
        painter.restore();
        y += static_cast<int>(sentence.size().height()) + 4;
    } else {
        y = Paragraph(painter, y, FromGbk(card.sourceText), Face(false, 16), kMuted) + 4;
    }

    y = Heading(painter, y + 10, QStringLiteral("五行喜用"));
    ElementStrengthChart chart;
    chart.setFont(Face(false, 15));
    chart.setElements(card.elements);
    chart.resize(kTextWidth, chart.sizeHint().height());
    painter.save();
    painter.translate(kMargin, y);
    chart.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.restore();
    y += chart.height() + 6;

    y = Heading(painter, y + 6, QStringLiteral("评分"), QString::number(card.score));
    y = Paragraph(painter, y, FromGbk(card.scoreLine), Face(false, 15), kInk) + 8;
    y = Heading(painter, y + 6, QStringLiteral("推荐度"), QString::number(card.quality));
    // The one-line summary starts with the value the heading shows already: "推荐度77：数理9，…".
    const QString quality = FromGbk(card.qualityLine);
    const qsizetype colon = quality.indexOf(QChar(0xFF1A));
    Paragraph(painter, y, colon >= 0 && colon < 8 ? quality.mid(colon + 1) : quality, Face(false, 15), kInk);

    painter.setPen(kMuted);
    painter.setFont(Face(false, 12));
    painter.drawText(QRect(kMargin, kNameCardSize.height() - 50, kTextWidth, 20), Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("Velmora"));
    painter.restore();
}

std::optional<QString> SaveNameCard(const generation::NameCard& card, const QString& file) {
    const QString ending = QFileInfo(file).suffix().toLower();
    if (ending == QStringLiteral("png")) {
        QImage image(kNameCardSize * 2, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(2);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            PaintNameCard(painter, card);
        }
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly) || !image.save(&out, "PNG") || !out.commit()) {
            return out.errorString();
        }
        return std::nullopt;
    }
    if (ending == QStringLiteral("pdf")) {
        const QPageLayout layout(QPageSize(QSizeF(kNameCardSize), QPageSize::Point), QPageLayout::Portrait,
                                 QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        const QString title = FromGbk(card.surname + card.given);
        return SavePdf(file, layout, title, CardFonts(), [&](QPdfWriter& writer) {
            writer.setResolution(72);
            QPainter painter;
            if (!painter.begin(&writer)) {
                return false;
            }
            PaintNameCard(painter, card);
            return painter.end();
        });
    }
    return Filled(st::kCardFileType, {file});
}

NameCardView::NameCardView(generation::NameCard card, QWidget* parent) : QWidget(parent), m_card(std::move(card)) {
    setObjectName(QStringLiteral("名片"));
    setFixedSize(kNameCardSize);
}

void NameCardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintNameCard(painter, m_card);
}

NameCardDialog::NameCardDialog(generation::NameCard card, Messages& messages, SaveFileChooser chooseSaveFile,
                               QWidget* parent)
    : QDialog(parent), m_messages(messages), m_chooseSaveFile(std::move(chooseSaveFile)) {
    setObjectName(QStringLiteral("名片窗口"));
    setWindowTitle(QStringLiteral("名片：%1").arg(FromGbk(card.surname + card.given)));
    m_view = new NameCardView(std::move(card), this);
    m_view->move(8, 8);
    setFixedSize(kNameCardSize.width() + 16, kNameCardSize.height() + 56);
    QPushButton* save = MakeButton(this, "按钮_保存名片", QStringLiteral("保存名片（PNG 或 PDF）"));
    save->setGeometry(width() - 8 - 316, height() - 40, 200, 30);
    QPushButton* close = MakeButton(this, "按钮_关闭名片", QStringLiteral("关闭"));
    close->setGeometry(width() - 8 - 108, height() - 40, 108, 30);
    connect(save, &QPushButton::clicked, this, &NameCardDialog::save);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void NameCardDialog::save() {
    const QString name = FromGbk(m_view->card().surname + m_view->card().given);
    const QString file = m_chooseSaveFile(this, QStringLiteral("保存名片"), QStringLiteral("名片（%1）.png").arg(name),
                                          QStringLiteral("PNG 图片 (*.png);;PDF 文件 (*.pdf)"));
    if (file.isEmpty()) {
        return;
    }
    if (const std::optional<QString> failure = SaveNameCard(m_view->card(), file)) {
        m_messages.show(this, Filled(st::kExportFailed, {file, *failure}), MessageIcon::Warning);
        return;
    }
    m_messages.show(this, Filled(st::kCardSaved, {file}), MessageIcon::Information);
}

std::optional<int> RenderCardFromArguments(const knowledge::KnowledgeTables& tables, const QStringList& arguments) {
    const qsizetype at = arguments.indexOf(QStringLiteral("--render-card"));
    if (at < 0) {
        return std::nullopt;
    }
    const auto fail = [](const QString& message) {
        std::fputs((message + QLatin1Char('\n')).toUtf8().constData(), stderr);
        return 1;
    };
    const auto valueOf = [&](const QString& option) -> std::optional<QString> {
        const qsizetype found = arguments.indexOf(option);
        return found >= 0 && found + 1 < arguments.size() ? std::optional(arguments[found + 1]) : std::nullopt;
    };
    const std::optional<QString> name = valueOf(QStringLiteral("--render-card"));
    const std::optional<QString> output = valueOf(QStringLiteral("--output"));
    if (!name || !output) {
        return fail(QStringLiteral("usage: velmora --render-card NAME --output FILE.png|FILE.pdf [--store FILE]"));
    }
    std::filesystem::path storeFile;
    if (const std::optional<QString> store = valueOf(QStringLiteral("--store"))) {
        storeFile = store->toStdString();
    } else {
        Result<std::filesystem::path> located = userdata::ShortlistFilePath();
        if (!located) {
            return fail(QString::fromStdString(located.error().message));
        }
        storeFile = *located;
    }
    const Result<userdata::ShortlistListing> listing = userdata::ShortlistStore(storeFile).list();
    if (!listing) {
        return fail(QString::fromStdString(listing.error().message));
    }
    const Result<GbkText> wanted = ToGbk(*name);
    const auto entry = std::find_if(listing->entries.begin(), listing->entries.end(), [&](const auto& listed) {
        return wanted && listed.fullName() == GbkView(*wanted);
    });
    if (entry == listing->entries.end()) {
        return fail(QString::fromStdString(
            userdata::FormatMessage(userdata::text::kShortlistNotListed, {name->toStdString()})));
    }
    const Result<generation::NameCard> card = generation::MakeNameCard(tables, *entry);
    if (!card) {
        return fail(QString::fromStdString(card.error().message));
    }
    if (const std::optional<QString> failure = SaveNameCard(*card, *output)) {
        return fail(Filled(st::kExportFailed, {*output, *failure}));
    }
    return 0;
}

} // namespace velmora::ui
