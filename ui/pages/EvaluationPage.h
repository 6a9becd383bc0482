// The name-evaluation page (姓名评测): a typed name and birth moment, and the written evaluation of a name.
#pragma once

#include "analysis/Report.h"
#include "facilities/Result.h"
#include "generation/ListedRow.h"
#include "ui/pages/NamingPage.h"

#include <QWidget>
#include <optional>

class QComboBox;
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

    // The name whose report the page shows, as it was evaluated; none before the first report.
    struct ShownName {
        GbkText surname;
        GbkText given;
        BirthMoment moment;
        bool listed = false;                              // from a list of the naming page (else typed on this page)
        generation::Sex typedSex = generation::Sex::Male; // the page's own sex box, for a typed name
    };
    const std::optional<ShownName>& shownName() const noexcept { return m_shown; }

signals:
    void analyseClicked();
    // 加入备选名单 was clicked.
    void addToShortlistClicked();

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
    QComboBox* m_sex = nullptr;
    std::optional<ShownName> m_shown;
};

} // namespace velmora::ui
