// Small builders shared by the pages: named controls placed at fixed positions, as the pages lay them out.
#pragma once

#include <QIcon>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace velmora::ui {

class SlottedLabel;

// A label named name whose text is centred on a 24-pixel row at (x, y).
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int x, int y);

// An edit box named name at (x, y), width wide and 24 high.
QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, int x, int y, int width);

// A drop-down list (or, editable, an editable one) named name with items at (x, y), width wide and 24 high.
QComboBox* MakeCombo(QWidget* parent, const char* name, const QStringList& items, int x, int y, int width,
                     bool editable = false);

// A button named name; the caller places it.
QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption);

// A read-only text named name at geometry.
QPlainTextEdit* MakePageText(QWidget* page, const char* name, const QRect& geometry, const QString& content);

// A caption with room in its blanks for the controls over them, centred on a 24-pixel row at (x, y).
SlottedLabel* MakeSlotLabel(QWidget* parent, const char* name, const QString& caption, std::vector<int> slotWidths,
                            int x, int y);

// Calls action when Return or Enter is pressed in widget (or, for an editable drop-down list, in its edit box),
// in place of what the widget itself would do with the key.
void OnEnterKey(QWidget* widget, std::function<void()> action);

// Clicks button when Return or Enter is pressed in any of inputs, as long as the button is enabled.
void PressOnEnter(QPushButton* button, std::initializer_list<QWidget*> inputs);

// A 56 × 56 image for a link button: a coloured disc with a glyph.
QIcon LinkIcon(const QString& glyph, const QColor& colour);

} // namespace velmora::ui
