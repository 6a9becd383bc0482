// Appending coloured report text to a rich-text box, in the report's font.
#pragma once

#include <QColor>
#include <QString>

class QTextEdit;

namespace velmora::ui {

// The font family every report and chart line is written in; the program maps it to an installed Song face.
inline constexpr const char* kReportFontFamily = "宋体";
inline constexpr int kReportFontPoints = 9;

// Maps 宋体 (and the names it goes by) to an installed Song face, so the report shows in a serif CJK face. Called once
// at start.
void InstallProgramFonts();

// Appends text (its lines ended by LF, as FromGbk gives them) at the end of box in 宋体 9 points and colour,
// leaving everything already in the box unchanged.
void AppendStyledText(QTextEdit* box, const QString& text, const QColor& colour);

} // namespace velmora::ui
