// The name-evaluation page (姓名评测): a typed name and birth moment, and the written evaluation of a name.
#pragma once

#include "analysis/Report.h"
#include "facilities/Result.h"
#include "generation/ListedRow.h"
#include "ui/NamingPage.h"

#include <QWidget>
#include <optional>

class QLineEdit;
class QTextEdit;

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::ui {

class EvaluationPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EvaluationPage)

public:
    EvaluationPage(const knowledge::KnowledgeTables& tables, const analysis::RunTraces& traces,
                   QWidget* parent = nullptr);

    // Evaluates the name and birth moment typed on this page. Nothing happens while either name box is empty; the
    // error, when a box holds what cannot be evaluated, comes back and the report stays as it was.
    std::optional<Error> evaluateTyped();
    // Takes the naming page's date boxes, then evaluates a listed row: the surname as the naming page has it, the
    // row's given name by the length setting, its score as the listed score.
    std::optional<Error> evaluateListed(const QString& surname, const generation::ListedRow& row, int lengthSetting,
                                        const DateTexts& date);

    void focusSurname();

signals:
    void analyseClicked();

private:
    Result<BirthMoment> typedMoment() const;
    void showReport(const std::vector<analysis::StyledLine>& lines);

    const knowledge::KnowledgeTables& m_tables;
    const analysis::RunTraces& m_traces;
    QLineEdit* m_surname = nullptr;
    QLineEdit* m_given = nullptr;
    QLineEdit* m_year = nullptr;
    QLineEdit* m_month = nullptr;
    QLineEdit* m_day = nullptr;
    QLineEdit* m_hour = nullptr;
    QLineEdit* m_minute = nullptr;
    QTextEdit* m_report = nullptr;
};

} // namespace velmora::ui
