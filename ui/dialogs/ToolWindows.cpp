#include "ui/dialogs/ToolWindows.h"

#include "analysis/BirthChart.h"
#include "analysis/StarSign.h"
#include "facilities/BirthMoment.h"
#include "knowledge/Elements.h"
#include "knowledge/KnowledgeTables.h"
#include "ui/support/Messages.h"
#include "ui/support/UiText.h"
#include "ui/widgets/StyledText.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTextEdit>

namespace velmora::ui {
namespace {

// The windows are laid out in fixed places for 12-pixel text, whatever the desktop's font size.
constexpr int kTextPixels = 12;
// Every tool window opens at the same place on the screen.
constexpr QPoint kWindowPlace{50, 50};

const QColor kChartColour{0, 0, 255};
const QColor kElementColour{255, 0, 0};

constexpr int kMonthCount = 12;
constexpr int kLongestMonth = 31;

// A face whose blank is half as wide as a Chinese character: the blanks of 标签2 of 星座查询 are counted in it.
QFont UnitsFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans Mono CJK SC"), QStringLiteral("Noto Sans Mono CJK TC"),
                      QStringLiteral("Noto Sans Mono CJK JP")});
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setPixelSize(kTextPixels);
    return font;
}

// Gives window its title and fixed size, and the text size its places were chosen for.
void SetUpToolWindow(QDialog* window, const QString& title, QSize size) {
    window->setWindowTitle(title);
    window->setModal(true);
    window->setFixedSize(size);
    window->move(kWindowPlace);
    QFont font = window->font();
    font.setPixelSize(kTextPixels);
    window->setFont(font);
}

// A new control of window named name at place (x, y, width, height).
template <class Control> Control* Place(QWidget* window, const char* name, QRect place) {
    auto* control = new Control(window);
    control->setObjectName(QString::fromUtf8(name));
    control->setGeometry(place);
    return control;
}

QLabel* PlaceLabel(QWidget* window, const char* name, QRect place, const char* text) {
    auto* label = Place<QLabel>(window, name, place);
    label->setText(QString::fromUtf8(text));
    return label;
}

QPushButton* PlaceButton(QWidget* window, const char* name, QRect place, const char* caption) {
    auto* button = Place<QPushButton>(window, name, place);
    button->setText(QString::fromUtf8(caption));
    button->setDefault(true); // Enter asks, as the button does
    return button;
}

// Fills box with the decimal texts 1 to last, showing the first.
void FillNumbers(QComboBox* box, int last) {
    for (int number = 1; number <= last; ++number) {
        box->addItem(QString::number(number));
    }
    box->setCurrentIndex(0);
}

} // namespace

BaziWindow::BaziWindow(const knowledge::KnowledgeTables& tables, const BirthMoment& moment, QWidget* parent)
    : QDialog(parent) {
    SetUpToolWindow(this, QStringLiteral("生辰八字"), QSize(486, 356));
    m_chartBox = Place<QTextEdit>(this, "生辰八字超级编辑框", QRect(8, 8, 456, 312));
    m_chartBox->setReadOnly(true);
    for (const GbkText& line : analysis::BirthChartLines(tables, moment)) {
        AppendStyledText(m_chartBox, FromGbk(line), kChartColour);
    }
}

CharElementWindow::CharElementWindow(const knowledge::KnowledgeTables& tables, Messages& messages, QWidget* parent)
    : QDialog(parent), m_tables(tables), m_messages(messages) {
    SetUpToolWindow(this, QStringLiteral("汉字五行查询"), QSize(292, 131));
    PlaceLabel(this, "标签1", QRect(8, 16, 112, 20), "请输入要查询的汉字");
    m_characterBox = Place<QLineEdit>(this, "编辑框1", QRect(128, 8, 72, 24));
    auto* queryButton = PlaceButton(this, "按钮1", QRect(208, 8, 64, 24), "查询");
    PlaceLabel(this, "标签3", QRect(16, 40, 88, 24), "此汉字属性为：");
    m_elementLabel = PlaceLabel(this, "标签4", QRect(104, 40, 48, 24), "木");
    QPalette palette = m_elementLabel->palette();
    palette.setColor(QPalette::WindowText, kElementColour);
    m_elementLabel->setPalette(palette);
    QFont bold = m_elementLabel->font();
    bold.setBold(true);
    m_elementLabel->setFont(bold);
    PlaceLabel(this, "标签2", QRect(8, 72, 248, 24), "八字喜用神是什么，取名应用相应属性补之。");
    connect(queryButton, &QPushButton::clicked, this, &CharElementWindow::lookUp);
}

void CharElementWindow::lookUp() {
    const Result<GbkText> typed = ToGbk(m_characterBox->text());
    if (!typed) {
        ShowError(m_messages, this, typed.error());
        return;
    }
    m_elementLabel->setText(FromGbk(knowledge::CharacterElement(m_tables, *typed)));
}

StarSignWindow::StarSignWindow(const knowledge::KnowledgeTables& tables, QWidget* parent)
    : QDialog(parent), m_tables(tables) {
    SetUpToolWindow(this, QStringLiteral("星座查询"), QSize(203, 270));
    // Made first so that it lies behind the lists: its blanks are as wide as the lists, so 月 and 日 follow them.
    auto* unitsLabel = PlaceLabel(this, "标签2", QRect(8, 2, 184, 32), "           月          日");
    unitsLabel->setFont(UnitsFont());
    m_monthBox = Place<QComboBox>(this, "组合框1", QRect(16, 8, 56, 20));
    FillNumbers(m_monthBox, kMonthCount);
    m_dayBox = Place<QComboBox>(this, "组合框2", QRect(88, 8, 56, 20));
    FillNumbers(m_dayBox, kLongestMonth);
    m_signLabel = Place<QLabel>(this, "标签1", QRect(12, 56, 180, 156));
    m_signLabel->setTextFormat(Qt::PlainText);
    m_signLabel->setWordWrap(true);
    m_signLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Room for the longest of the twelve texts as this font wraps it; the button and the window grow with it.
    int textHeight = m_signLabel->height();
    for (const knowledge::StarSign& sign : tables.starSigns().signs()) {
        m_signLabel->setText(FromGbk(analysis::StarSignText(tables, sign.firstMonth, sign.firstDay)));
        textHeight = std::max(textHeight, m_signLabel->heightForWidth(m_signLabel->width()));
    }
    m_signLabel->clear();
    m_signLabel->resize(m_signLabel->width(), textHeight);
    const int buttonTop = m_signLabel->geometry().bottom() + 7;
    auto* queryButton = PlaceButton(this, "按钮1", QRect(32, buttonTop, 128, 40), "查询");
    setFixedSize(203, std::max(270, buttonTop + 40 + 12));
    connect(queryButton, &QPushButton::clicked, this, &StarSignWindow::lookUp);
}

void StarSignWindow::lookUp() {
    m_signLabel->setText(
        FromGbk(analysis::StarSignText(m_tables, m_monthBox->currentText().toInt(), m_dayBox->currentText().toInt())));
}

} // namespace velmora::ui
