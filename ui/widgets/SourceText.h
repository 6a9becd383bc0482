// A sentence of the classics in the window: the name's characters in colour where the report's text brackets them.
#pragma once

#include "analysis/SourceBlock.h"

#include <QLabel>
#include <QString>
#include <optional>

namespace velmora::ui {

// The line as rich text for a label: 《book·title》author：sentence, the marked characters in red without the 【】.
QString SourceRichText(const analysis::SourceLine& line);

// The same, cut after its first characters (of the text shown, the 【】 left out) and ended with "…" when that leaves
// some out.
QString SourceRichText(const analysis::SourceLine& line, qsizetype characters);

// The text the rich text shows, without its colours.
QString SourcePlainText(const analysis::SourceLine& line);

// A one-line label for a source: the sentence cut at its end to the label's width (again whenever either changes),
// and the whole of it as the label's tooltip.
class SourceLabel final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SourceLabel)

public:
    explicit SourceLabel(QWidget* parent = nullptr);

    // Shows the line; none clears the label.
    void showLine(std::optional<analysis::SourceLine> line);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();

    std::optional<analysis::SourceLine> m_line;
};

} // namespace velmora::ui
