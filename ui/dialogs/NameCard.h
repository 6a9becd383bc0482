// The name card of a shortlisted name: one picture of the name, its readings, meanings, source, birth chart, score
// and 推荐度, drawn alike on screen, as PNG and as PDF, by the window and for velmora-cli.
#pragma once

#include "generation/ShortlistReview.h"
#include "ui/support/FileDialogs.h"

#include <QDialog>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QPainter;

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::ui {

class Messages;

// The card's size in pixels on screen and in points in a PDF; a PNG has twice as many pixels each way.
inline constexpr QSize kNameCardSize{720, 1020};

// Draws card onto painter, in kNameCardSize units from (0, 0), in the program's fonts.
void PaintNameCard(QPainter& painter, const generation::NameCard& card);

// Saves card as a PNG image or a one-page PDF, by the file's ending (.png, .pdf, in any case); the reason when it
// cannot (an ending that is neither, a file that cannot be written).
std::optional<QString> SaveNameCard(const generation::NameCard& card, const QString& file);

// The card as a widget, kNameCardSize, for the window.
class NameCardView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NameCardView)

public:
    explicit NameCardView(generation::NameCard card, QWidget* parent = nullptr);
    const generation::NameCard& card() const noexcept { return m_card; }
    QSize sizeHint() const override { return kNameCardSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    generation::NameCard m_card;
};

// The card in a window with 保存名片 (PNG or PDF) and 关闭.
class NameCardDialog final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NameCardDialog)

public:
    NameCardDialog(generation::NameCard card, Messages& messages, SaveFileChooser chooseSaveFile,
                   QWidget* parent = nullptr);

private:
    void save();

    NameCardView* m_view = nullptr;
    Messages& m_messages;
    SaveFileChooser m_chooseSaveFile;
};

// The desktop program's card drawing for velmora-cli: with "--render-card NAME --output FILE [--store FILE]" among
// arguments, draws the card of the shortlisted NAME to FILE and returns the exit code (0 drawn; 1 with the reason on
// standard error: a name not listed, a file that cannot be read or written); nothing without "--render-card".
std::optional<int> RenderCardFromArguments(const knowledge::KnowledgeTables& tables, const QStringList& arguments);

} // namespace velmora::ui
