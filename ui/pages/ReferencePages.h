// The read-only pages: the table of the 81 numbers, the three-talent configurations and the help text.
#pragma once

#include <QWidget>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::ui {

// 81数理: the 81-number table in a list with report columns, filled once.
class NumbersPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(NumbersPage)

public:
    explicit NumbersPage(const knowledge::KnowledgeTables& tables, QWidget* parent = nullptr);
};

// 三才表: the reference text of the 125 three-talent configurations.
class ThreeTalentPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThreeTalentPage)

public:
    explicit ThreeTalentPage(const knowledge::KnowledgeTables& tables, QWidget* parent = nullptr);
};

// 使用帮助: questions and answers, then naming tips.
class HelpPage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpPage)

public:
    explicit HelpPage(QWidget* parent = nullptr);
};

} // namespace velmora::ui
