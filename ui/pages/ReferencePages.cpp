/*
 * Builds three read-only reference pages. The 81数理 page fills a report list once from the rows of
 * the number table. The other two are text pages made through MakePageText: one shows the
 * three-talent text from the tables, and the help page shows HelpText restyled with a bold report
 * font in blue on white. Each page is laid out at fixed geometry and takes no input after
 * construction.
 */
#include "ui/pages/ReferencePages.h"

#include "knowledge/KnowledgeTables.h"
#include "ui/pages/HelpText.h"
#include "ui/pages/PageWidgets.h"
#include "ui/support/UiText.h"
#include "ui/widgets/StyledText.h"

#include <QPlainTextEdit>
#include <QTreeWidget>

namespace velmora::ui {

NumbersPage::NumbersPage(const knowledge::KnowledgeTables& tables, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("81数理"));
    auto* table = new QTreeWidget(this);
    table->setObjectName(QStringLiteral("超级列表框81"));
    table->setGeometry(8, 8, 680, 456);
    table->setRootIsDecorated(false);
    table->setUniformRowHeights(true);
    // With sorting off, rows stay in the order they are added, which is the only thing that keeps
    // row r at number r + 1.
    table->setSortingEnabled(false);
    table->setHeaderLabels({QStringLiteral("数理"), QStringLiteral("吉凶"), QStringLiteral("基业"),
                            QStringLiteral("家庭"), QStringLiteral("健康"), QStringLiteral("含义")});
    const int widths[] = {80, 70, 150, 150, 150, 250};
    for (int column = 0; column < 6; ++column) {
        table->setColumnWidth(column, widths[column]);
    }
    // Row r holds number r + 1, in order, exactly as the table has it.
    QList<QTreeWidgetItem*> rows;
    for (const knowledge::NumberRow& row : tables.numbers().rows()) {
        QStringList cells;
        // Each GBK cell becomes one column, so a row must yield at least six cells for the
        // tool-tip loop below, which reads cells 0 to 5.
        for (const GbkText& cell : row) {
            cells << FromGbk(cell);
        }
        auto* item = new QTreeWidgetItem(cells);
        for (int column = 0; column < 6; ++column) {
            // The tool tip repeats the cell text, so text cut off by a fixed column width can
            // still be read.
            item->setToolTip(column, cells[column]);
        }
        rows << item;
    }
    table->addTopLevelItems(rows);
}

ThreeTalentPage::ThreeTalentPage(const knowledge::KnowledgeTables& tables, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("三才表"));
    MakePageText(this, "编辑框6", QRect(8, 8, 680, 456), FromGbk(tables.threeTalentText()));
}

HelpPage::HelpPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("使用帮助"));
    QPlainTextEdit* text = MakePageText(this, "编辑框4", QRect(8, 0, 680, 464), HelpText());
    // setPixelSize fixes the glyph height in device pixels rather than points.
    QFont font(QString::fromUtf8(kReportFontFamily));
    font.setPixelSize(14);
    font.setBold(true);
    text->setFont(font);
    text->setStyleSheet(QStringLiteral("QPlainTextEdit { color: rgb(0, 136, 255); background: white; }"));
}

} // namespace velmora::ui
