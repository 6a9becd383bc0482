// Captions with room in their blanks for the controls that sit over them ("名：[2]字").
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QString>
#include <vector>

namespace velmora::ui {

// Lays out a caption whose runs of blanks are widened to hold the controls placed over them. The caption's text
// stays as it is; only the drawing leaves more room.
class SlottedCaption {
public:
    // slotWidths: the width of the control over each run of blanks, in order.
    SlottedCaption(QString text, std::vector<int> slotWidths);

    const QString& text() const noexcept { return m_text; }
    // Width of the caption in font.
    int width(const QFont& font) const;
    // Offset from the caption's left edge of the centre of run of blanks number slot (from 0).
    int slotCentre(const QFont& font, std::size_t slot) const;
    // Draws the caption's words at their places in rect.
    void paint(QPainter& painter, const QRect& rect, const QFont& font) const;

private:
    struct Piece {
        QString text;
        bool blank;
        int slot; // index of the control over a blank piece, −1 for words
    };
    // The x offset at which each piece starts, and one more for the end.
    std::vector<qreal> offsets(const QFont& font) const;

    QString m_text;
    std::vector<int> m_slotWidths;
    std::vector<Piece> m_pieces;
};

// A label whose caption leaves room for controls over its blanks.
class SlottedLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlottedLabel)

public:
    SlottedLabel(const QString& text, std::vector<int> slotWidths, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Puts control centred over run of blanks number slot.
    void place(QWidget* control, std::size_t slot) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SlottedCaption m_caption;
};

// A check box whose caption leaves room for controls over its blanks.
class SlottedCheckBox final : public QCheckBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SlottedCheckBox)

public:
    SlottedCheckBox(const QString& text, std::vector<int> slotWidths, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    void place(QWidget* control, std::size_t slot) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect captionRect() const;
    SlottedCaption m_caption;
};

} // namespace velmora::ui
