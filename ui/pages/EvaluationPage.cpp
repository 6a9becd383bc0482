/*
 * Lays out the evaluation page's name, sex and birth-date boxes along one row above a read-only
 * report box, turns a typed or listed name into a styled report, and remembers which name the
 * report is about. Both evaluate paths convert the texts to GBK and read the birth moment from the
 * date boxes before the report is touched. A failed step returns its error and leaves the old
 * report and shownName. A successful one renders the lines through showReport, then records the
 * shown name. The two buttons only emit signals, and the page's owner acts on them.
 */
#include "ui/pages/EvaluationPage.h"

#include "analysis/ReportTexts.h"
#include "analysis/SourceBlock.h"
#include "ui/pages/PageWidgets.h"
#include "ui/support/UiText.h"
#include "ui/widgets/StyledText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

namespace velmora::ui {

EvaluationPage::EvaluationPage(const knowledge::KnowledgeTables& tables, const analysis::RunTraces& traces,
                               QWidget* parent)
    : QWidget(parent), m_tables(tables), m_traces(traces) {
    setObjectName(QStringLiteral("姓名评测"));
    const int y = 8;
    int x = 8;
    // Controls run left to right: next moves x to just past the right edge of the widget it is
    // given, plus a gap, so each Make call starts where the previous widget ended.
    const auto next = [&](QWidget* widget, int gap = 4) { x = widget->geometry().right() + gap; };
    next(MakeLabel(this, "标签7", QStringLiteral("姓："), x, y), 2);
    m_surname = MakeEdit(this, "编辑框_性2", QString(), x, y, 36);
    next(m_surname, 8);
    next(MakeLabel(this, "标签9", QStringLiteral("名"), x, y), 2);
    m_given = MakeEdit(this, "编辑框_名2", QString(), x, y, 53);
    next(m_given, 8);
    next(MakeLabel(this, "标签8", QStringLiteral("性别"), x, y), 2);
    m_sex = MakeCombo(this, "组合框_性别2", {QStringLiteral("男"), QStringLiteral("女")}, x, y, 48);
    next(m_sex, 8);
    next(MakeLabel(this, "标签29", QStringLiteral("出生日期："), x, y), 2);
    // Each date part is a box followed by its unit label, and it leaves x past the label, so the
    // five parts chain along the row.
    const auto datePart = [&](const char* editName, int width, const char* labelName, const QString& unit) {
        QLineEdit* edit = MakeEdit(this, editName, QString(), x, y, width);
        next(edit, 2);
        next(MakeLabel(this, labelName, unit, x, y), 4);
        return edit;
    };
    m_year = datePart("编辑框2", 53, "标签27", QStringLiteral("年"));
    m_month = datePart("编辑框3", 30, "标签26", QStringLiteral("月"));
    m_day = datePart("编辑框5", 30, "标签28", QStringLiteral("日"));
    m_hour = datePart("编辑框12", 30, "标签6", QStringLiteral("时"));
    m_minute = datePart("编辑框13", 30, "标签35", QStringLiteral("分"));
    QPushButton* analyse = MakeButton(this, "按钮_分析", QStringLiteral("开始分析"));
    analyse->setGeometry(std::max(x + 4, 600), y, 80, 24);

    m_report = new QTextEdit(this);
    m_report->setObjectName(QStringLiteral("超级编辑框1"));
    m_report->setGeometry(8, 40, 680, 424);
    m_report->setReadOnly(true);
    connect(analyse, &QPushButton::clicked, this, &EvaluationPage::analyseClicked);
    PressOnEnter(analyse, {m_surname, m_given, m_sex, m_year, m_month, m_day, m_hour, m_minute});

    // Keeping the name shown in the shortlist.
    QPushButton* keep = MakeButton(this, "按钮_加入备选名单", QStringLiteral("加入备选名单"));
    keep->setGeometry(568, 470, 120, 28);
    connect(keep, &QPushButton::clicked, this, &EvaluationPage::addToShortlistClicked);
}

void EvaluationPage::focusSurname() {
    m_surname->setFocus();
}

Result<BirthMoment> EvaluationPage::typedMoment() const {
    // The moment comes from the year, month, day and hour boxes; whatever TypedBirthFields rejects
    // gives its error back unchanged.
    const Result<BirthFields> fields = TypedBirthFields(m_year->text(), m_month->text(), m_day->text(), m_hour->text());
    if (!fields) {
        return fields.error();
    }
    return BirthMoment::make(*fields);
}

std::optional<Error> EvaluationPage::evaluateTyped() {
    if (m_surname->text().isEmpty() || m_given->text().isEmpty()) {
        return std::nullopt;
    }
    const Result<GbkText> surname = ToGbk(m_surname->text());
    if (!surname) {
        return surname.error();
    }
    const Result<GbkText> given = ToGbk(m_given->text());
    if (!given) {
        return given.error();
    }
    const Result<BirthMoment> moment = typedMoment();
    if (!moment) {
        return moment.error();
    }
    // No listed score is passed for a typed name, and shownName is set only once the report has
    // been shown.
    showReport(analysis::ShowEvaluation(m_tables, *surname, *given, *moment, m_traces, std::nullopt));
    m_shown = ShownName{*surname, *given, *moment, false,
                        m_sex->currentIndex() == 0 ? generation::Sex::Male : generation::Sex::Female};
    return std::nullopt;
}

std::optional<Error> EvaluationPage::evaluateListed(const QString& surname, const generation::ListedRow& row,
                                                    int lengthSetting, const DateTexts& date) {
    // The naming page's date texts go into this page's boxes first, because typedMoment reads the
    // boxes; they stay changed even when a later step returns an error.
    m_year->setText(date.year);
    m_month->setText(date.month);
    m_day->setText(date.day);
    m_hour->setText(date.hour);
    m_minute->setText(date.minute);
    const Result<GbkText> gbkSurname = ToGbk(surname);
    if (!gbkSurname) {
        return gbkSurname.error();
    }
    const Result<BirthMoment> moment = typedMoment();
    if (!moment) {
        return moment.error();
    }
    const GbkText given = generation::EvaluatedGivenName(row, lengthSetting);
    // A name drawn from the classics shows the sentence it was drawn from, first among its sources.
    const analysis::SourceMatch* drawnFrom = row.source && given == row.givenName ? &*row.source : nullptr;
    showReport(analysis::ShowEvaluation(m_tables, *gbkSurname, given, *moment, m_traces,
                                        generation::ListedScoreText(row), drawnFrom));
    // The boxes above the report name the name it is about.
    m_surname->setText(surname);
    m_given->setText(FromGbk(given));
    // A listed name records Male in typedSex, a field that only describes typed names.
    m_shown = ShownName{*gbkSurname, given, *moment, true, generation::Sex::Male};
    return std::nullopt;
}

void EvaluationPage::showReport(const std::vector<analysis::StyledLine>& lines) {
    m_report->clear();
    const auto qColour = [](analysis::Colour c) { return QColor(c.red, c.green, c.blue); };
    for (const analysis::StyledLine& line : lines) {
        // The marked stretches in red in place of the 【】 around them, the rest in the line's colour.
        const GbkView text = line.text;
        // done is the offset up to which text has been appended; marks are taken in order and must
        // start at or after it.
        std::size_t done = 0;
        for (const analysis::MarkedSpan& mark : line.marks) {
            const GbkView open = analysis::report_text::kSourceMarkOpen;
            const GbkView close = analysis::report_text::kSourceMarkClose;
            // A mark is bracketed only when the open sign sits right before it, inside the
            // unwritten part, and the close sign right after it; the first test also keeps
            // mark.begin - open.size() from going below zero.
            const bool bracketed = mark.begin >= done + open.size() &&
                                   text.substr(mark.begin - open.size(), open.size()) == open &&
                                   text.substr(mark.begin + mark.size, close.size()) == close;
            const std::size_t before = bracketed ? mark.begin - open.size() : mark.begin;
            AppendStyledText(m_report, FromGbk(text.substr(done, before - done)), qColour(line.colour));
            AppendStyledText(m_report, FromGbk(text.substr(mark.begin, mark.size)), qColour(analysis::kReportRed));
            // For example, with two-byte signs and the text A, open sign, BC, close sign, D, a
            // mark at 3 of size 2 writes A plainly and BC in red, then sets done to 7, so only D
            // remains and neither sign is shown.
            done = mark.begin + mark.size + (bracketed ? close.size() : 0);
        }
        AppendStyledText(m_report, FromGbk(text.substr(done)), qColour(line.colour));
    }
    // The view starts at the report's first line, not where appending left the cursor.
    m_report->moveCursor(QTextCursor::Start);
}

} // namespace velmora::ui
