#include "ui/shell/Icons.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QtMath>
#include <array>
#include <span>

namespace velmora::ui {
namespace {

// Every icon is drawn on a 32 × 32 design grid and scaled to the size asked for.
constexpr qreal kDesignUnits = 32;
constexpr std::array kToolbarPixels{16, 24, 32, 48, 64};
constexpr std::array kApplicationPixels{16, 24, 32, 48, 64, 128, 256};

constexpr QRgb kWhite = qRgb(0xFF, 0xFF, 0xFF);
constexpr QRgb kGold = qRgb(0xF4, 0xC9, 0x5D);
constexpr QRgb kInk = qRgb(0x4A, 0x33, 0x2C);
constexpr QRgb kBlush = qRgb(0xF6, 0xB1, 0xA4);
constexpr QRgb kPaleCell = qRgb(0xF7, 0xD9, 0xC4);
constexpr QRgb kApplicationTile = qRgb(0xC8, 0x3C, 0x2D);

QPen RoundPen(QRgb colour, qreal width) {
    return QPen(QColor(colour), width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void Fill(QPainter& painter, QRgb colour) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(colour));
}

void Stroke(QPainter& painter, const QPen& pen) {
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
}

// A star of points tips around centre, the tips at outer and the notches at inner, one tip straight up.
QPolygonF Star(QPointF centre, int points, qreal outer, qreal inner) {
    QPolygonF star;
    for (int corner = 0; corner < 2 * points; ++corner) {
        const qreal angle = qDegreesToRadians(-90.0 + 180.0 * corner / points);
        const qreal radius = corner % 2 == 0 ? outer : inner;
        star << centre + QPointF(radius * qCos(angle), radius * qSin(angle));
    }
    return star;
}

// The rounded square every icon stands on, a little lighter at the top.
void DrawTile(QPainter& painter, QRgb colour) {
    QLinearGradient shade(0, 1, 0, 31);
    shade.setColorAt(0, QColor(colour).lighter(118));
    shade.setColorAt(1, QColor(colour));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 7, 7);
}

// 宝宝取名: a baby's face with a curl of hair.
void DrawBaby(QPainter& painter, QRgb) {
    Fill(painter, kWhite);
    painter.drawEllipse(QPointF(16, 17.5), 9.5, 9.5);
    QPainterPath curl;
    curl.moveTo(15.2, 8.4);
    curl.cubicTo(13.2, 5.2, 17.6, 3.4, 18.6, 6.2);
    Stroke(painter, RoundPen(kWhite, 1.6));
    painter.drawPath(curl);
    Fill(painter, kBlush);
    painter.drawEllipse(QPointF(11, 20.4), 1.6, 1.6);
    painter.drawEllipse(QPointF(21, 20.4), 1.6, 1.6);
    Fill(painter, kInk);
    painter.drawEllipse(QPointF(12.6, 16.6), 1.3, 1.3);
    painter.drawEllipse(QPointF(19.4, 16.6), 1.3, 1.3);
    QPainterPath smile;
    smile.moveTo(13.4, 20.6);
    smile.quadTo(16, 23.4, 18.6, 20.6);
    Stroke(painter, RoundPen(kInk, 1.3));
    painter.drawPath(smile);
}

// 姓名评测: a written sheet with a seal of approval.
void DrawSheet(QPainter& painter, QRgb tile) {
    Fill(painter, kWhite);
    painter.drawRoundedRect(QRectF(7.5, 5.5, 15, 20), 2, 2);
    Stroke(painter, RoundPen(tile, 1.6));
    painter.drawLine(QPointF(10.5, 10.5), QPointF(19.5, 10.5));
    painter.drawLine(QPointF(10.5, 14.5), QPointF(19.5, 14.5));
    painter.drawLine(QPointF(10.5, 18.5), QPointF(15, 18.5));
    painter.setPen(QPen(QColor(tile), 1.5));
    painter.setBrush(QColor(kGold));
    painter.drawEllipse(QPointF(22.5, 22.5), 6, 6);
    Stroke(painter, RoundPen(kWhite, 1.8));
    painter.drawPolyline(QPolygonF({QPointF(19.6, 22.6), QPointF(21.7, 24.7), QPointF(25.4, 20.6)}));
}

// 81数理表: a square of nine number cells.
void DrawNumberGrid(QPainter& painter, QRgb) {
    constexpr qreal kCell = 5.5;
    constexpr qreal kStep = kCell + 1.5;
    constexpr qreal kFirst = 6.25;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            Fill(painter, row == 1 && column == 1 ? kGold : kWhite);
            painter.drawRoundedRect(QRectF(kFirst + column * kStep, kFirst + row * kStep, kCell, kCell), 1.2, 1.2);
        }
    }
}

// 三才表: heaven, man and earth as the three lines of a trigram, man's line broken.
void DrawThreeBars(QPainter& painter, QRgb) {
    Fill(painter, kWhite);
    painter.drawRoundedRect(QRectF(7.5, 8.8, 17, 3.4), 1.2, 1.2);
    painter.drawRoundedRect(QRectF(7.5, 14.3, 7.3, 3.4), 1.2, 1.2);
    painter.drawRoundedRect(QRectF(17.2, 14.3, 7.3, 3.4), 1.2, 1.2);
    painter.drawRoundedRect(QRectF(7.5, 19.8, 17, 3.4), 1.2, 1.2);
}

// 汉字五行: the five elements on a circle, joined by the cycles that link them.
void DrawFiveElements(QPainter& painter, QRgb) {
    // Clockwise from the top: 火, 土, 金, 水, 木.
    constexpr std::array kElementColours{qRgb(0xD8, 0x4B, 0x3A), qRgb(0xB0, 0x7A, 0x3A), qRgb(0xF0, 0xC0, 0x40),
                                         qRgb(0x2F, 0x6F, 0xC0), qRgb(0x2E, 0x7D, 0x32)};
    QPolygonF corners;
    for (std::size_t corner = 0; corner < kElementColours.size(); ++corner) {
        const qreal angle = qDegreesToRadians(-90.0 + 72.0 * static_cast<qreal>(corner));
        corners << QPointF(16 + 8.6 * qCos(angle), 16.6 + 8.6 * qSin(angle));
    }
    QColor line(kWhite);
    line.setAlpha(170);
    Stroke(painter, QPen(line, 1.1));
    painter.drawPolygon(corners);
    painter.drawPolygon(QPolygonF({corners[0], corners[2], corners[4], corners[1], corners[3]}));
    for (std::size_t corner = 0; corner < kElementColours.size(); ++corner) {
        const QPointF centre = corners[static_cast<qsizetype>(corner)];
        Fill(painter, kWhite);
        painter.drawEllipse(centre, 3.1, 3.1);
        Fill(painter, kElementColours[corner]);
        painter.drawEllipse(centre, 1.9, 1.9);
    }
}

// 星座查询: a star with two sparkles.
void DrawStar(QPainter& painter, QRgb) {
    Fill(painter, kWhite);
    painter.drawPolygon(Star(QPointF(16, 17), 5, 10, 4.2));
    Fill(painter, kGold);
    painter.drawPolygon(Star(QPointF(25, 7.5), 4, 3, 0.9));
    painter.drawPolygon(Star(QPointF(7, 8.5), 4, 2.2, 0.7));
}

// 生辰八字: four pillars of two characters each, the eight characters of a birth chart.
void DrawFourPillars(QPainter& painter, QRgb) {
    constexpr qreal kWidth = 4.2;
    constexpr qreal kStep = kWidth + 1.6;
    constexpr qreal kLeft = 5.2;
    for (int pillar = 0; pillar < 4; ++pillar) {
        const qreal left = kLeft + pillar * kStep;
        Fill(painter, kWhite);
        painter.drawRoundedRect(QRectF(left, 7, kWidth, 7.6), 1, 1);
        Fill(painter, kPaleCell);
        painter.drawRoundedRect(QRectF(left, 16.2, kWidth, 7.6), 1, 1);
    }
    Fill(painter, kGold);
    painter.drawRoundedRect(QRectF(kLeft, 25.4, 4 * kStep - 1.6, 1.8), 0.9, 0.9);
}

// 使用帮助: a question mark in a ring.
void DrawQuestion(QPainter& painter, QRgb) {
    Stroke(painter, QPen(QColor(kWhite), 1.6));
    painter.drawEllipse(QPointF(16, 16), 10.5, 10.5);
    QPainterPath hook;
    hook.moveTo(12.4, 12.8);
    hook.cubicTo(12.4, 8.8, 19.6, 8.8, 19.6, 12.8);
    hook.cubicTo(19.6, 15.6, 16, 15.6, 16, 18.8);
    Stroke(painter, RoundPen(kWhite, 2.6));
    painter.drawPath(hook);
    Fill(painter, kWhite);
    painter.drawEllipse(QPointF(16, 22.4), 1.6, 1.6);
}

// The application: the baby's face under a lucky star.
void DrawApplicationGlyph(QPainter& painter, QRgb tile) {
    DrawBaby(painter, tile);
    Fill(painter, kGold);
    painter.drawPolygon(Star(QPointF(24.6, 7.4), 5, 3.8, 1.6));
}

using Glyph = void (*)(QPainter&, QRgb);

struct Design {
    QRgb tile;
    Glyph glyph;
};

// In toolbar order; the tiles share one muted palette.
constexpr std::array<Design, kToolbarButtonCount> kToolbarDesigns{{
    {qRgb(0xE0, 0x7A, 0x5F), DrawBaby},
    {qRgb(0x2A, 0x9D, 0x8F), DrawSheet},
    {qRgb(0x3D, 0x5A, 0x98), DrawNumberGrid},
    {qRgb(0xC0, 0x8A, 0x2A), DrawThreeBars},
    {qRgb(0x4E, 0x9A, 0x57), DrawFiveElements},
    {qRgb(0x6C, 0x5B, 0xA7), DrawStar},
    {qRgb(0xB5, 0x3F, 0x3A), DrawFourPillars},
    {qRgb(0x58, 0x7B, 0x94), DrawQuestion},
}};

QPixmap Render(const Design& design, int pixels) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels / kDesignUnits, pixels / kDesignUnits);
    DrawTile(painter, design.tile);
    design.glyph(painter, design.tile);
    painter.end();
    return QPixmap::fromImage(image);
}

QIcon IconOf(const Design& design, std::span<const int> sizes) {
    QIcon icon;
    for (const int pixels : sizes) {
        icon.addPixmap(Render(design, pixels));
    }
    return icon;
}

} // namespace

QIcon ToolbarIcon(int index) {
    if (index < 0 || index >= kToolbarButtonCount) {
        return {};
    }
    return IconOf(kToolbarDesigns[static_cast<std::size_t>(index)], kToolbarPixels);
}

QIcon ApplicationIcon() {
    return IconOf(Design{kApplicationTile, DrawApplicationGlyph}, kApplicationPixels);
}

} // namespace velmora::ui
