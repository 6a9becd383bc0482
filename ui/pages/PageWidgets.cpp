/*
 * Builds the small named controls the pages place by hand: labels, edits, drop-down lists and
 * slotted captions are created as children of the given parent, named with the given UTF-8 object
 * name, and sized or centred against one fixed row height. An event filter lets Return or Enter in
 * chosen inputs run an action, such as clicking a Start button, instead of the widget's own
 * handling. LinkIcon paints a round badge for the link buttons.
 */
#include "ui/pages/PageWidgets.h"

#include "ui/widgets/SlottedCaption.h"
#include "ui/widgets/StyledText.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>

namespace velmora::ui {

namespace {

// Every edit and drop-down list is this tall, and labels are centred on it. A label 16 pixels high
// placed at y = 10 ends up at y = 14.
constexpr int kRowHeight = 24;

} // namespace

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->adjustSize();
    // Integer division rounds down, so a 17-pixel label gets an offset of 3. A label taller than
    // 24 pixels gets a negative offset and rises above y.
    label->move(x, y + (kRowHeight - label->height()) / 2);
    return label;
}

QLineEdit* MakeEdit(QWidget* parent, const char* name, const QString& text, int x, int y, int width) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setGeometry(x, y, width, kRowHeight);
    return edit;
}

QComboBox* MakeCombo(QWidget* parent, const char* name, const QStringList& items, int x, int y, int width,
                     bool editable) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromUtf8(name));
    combo->setEditable(editable);
    combo->addItems(items);
    combo->setGeometry(x, y, width, kRowHeight);
    return combo;
}

namespace {

// Takes Return and Enter from the widget it watches and calls its action instead.
class EnterKeyFilter final : public QObject {
public:
    // The watched object is the filter's QObject parent, so the filter is deleted along with the
    // widget it watches.
    EnterKeyFilter(QObject* watched, std::function<void()> action) : QObject(watched), m_action(std::move(action)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // The keypad modifier is masked off, so Enter on the number pad counts. With Shift,
            // Ctrl or any other modifier held, the key goes on to the widget unchanged.
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
                (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                m_action();
                // Returning true consumes the key, so the widget never sees it and nothing else
                // acts on it, such as a dialog's default button.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

} // namespace

void OnEnterKey(QWidget* widget, std::function<void()> action) {
    // An editable drop-down list's key presses arrive at its inner line edit, so that line edit
    // gets a filter as well. The action is copied here because the next line moves it away.
    if (auto* combo = qobject_cast<QComboBox*>(widget); combo != nullptr && combo->lineEdit() != nullptr) {
        combo->lineEdit()->installEventFilter(new EnterKeyFilter(combo->lineEdit(), action));
    }
    widget->installEventFilter(new EnterKeyFilter(widget, std::move(action)));
}

void PressOnEnter(QPushButton* button, std::initializer_list<QWidget*> inputs) {
    for (QWidget* input : inputs) {
        // Whether the button is enabled is checked when the key is pressed, so Return does nothing
        // while Start is disabled during a run.
        OnEnterKey(input, [button] {
            if (button->isEnabled()) {
                button->click();
            }
        });
    }
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    return button;
}

QPlainTextEdit* MakePageText(QWidget* page, const char* name, const QRect& geometry, const QString& content) {
    auto* text = new QPlainTextEdit(page);
    text->setObjectName(QString::fromUtf8(name));
    text->setGeometry(geometry);
    text->setReadOnly(true);
    text->setPlainText(content);
    return text;
}

SlottedLabel* MakeSlotLabel(QWidget* parent, const char* name, const QString& caption, std::vector<int> slotWidths,
                            int x, int y) {
    auto* label = new SlottedLabel(caption, std::move(slotWidths), parent);
    label->setObjectName(QString::fromUtf8(name));
    label->adjustSize();
    label->move(x, y + (kRowHeight - label->height()) / 2);
    return label;
}

QIcon LinkIcon(const QString& glyph, const QColor& colour) {
    // The disc is inset 3 pixels on each side (3 + 50 + 3 = 56), so its antialiased edge is not
    // cut off at the pixmap's border.
    QPixmap pixmap(56, 56);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(3, 3, 50, 50));
    // The glyph is bold white text, 24 pixels high, centred in the same rectangle as the disc.
    QFont font(QString::fromUtf8(kReportFontFamily));
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(3, 3, 50, 50), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

} // namespace velmora::ui
