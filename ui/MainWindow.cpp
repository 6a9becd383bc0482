#include "ui/MainWindow.h"

#include "analysis/BirthChart.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/ThreeTalentText.h"
#include "ui/HelpText.h"
#include "ui/Icons.h"
#include "ui/Messages.h"
#include "ui/SlottedCaption.h"
#include "ui/StyledText.h"
#include "ui/ToolWindows.h"
#include "ui/UiText.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace velmora::ui {

namespace {

const QString kReportFont = QString::fromUtf8(kReportFontFamily);

QLabel* Label(QWidget* parent, const char* name, const QString& caption, int x, int y) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->adjustSize();
    label->move(x, y + (24 - label->height()) / 2);
    return label;
}

QLineEdit* Edit(QWidget* parent, const char* name, const QString& text, int x, int y, int width) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QString::fromUtf8(name));
    edit->setGeometry(x, y, width, 24);
    return edit;
}

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items, int x, int y, int width,
                 bool editable = false) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromUtf8(name));
    combo->setEditable(editable);
    combo->addItems(items);
    combo->setGeometry(x, y, width, 24);
    return combo;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromUtf8(name));
    return button;
}

// A read-only page of text that fills its page.
QPlainTextEdit* PageText(QWidget* page, const char* name, const QRect& geometry, const QString& content) {
    auto* text = new QPlainTextEdit(page);
    text->setObjectName(QString::fromUtf8(name));
    text->setGeometry(geometry);
    text->setReadOnly(true);
    text->setPlainText(content);
    return text;
}

// A caption with room in its blanks for the controls over them.
SlottedLabel* SlotLabel(QWidget* parent, const char* name, const QString& caption, std::vector<int> slotWidths, int x,
                        int y) {
    auto* label = new SlottedLabel(caption, std::move(slotWidths), parent);
    label->setObjectName(QString::fromUtf8(name));
    label->adjustSize();
    label->move(x, y + (24 - label->height()) / 2);
    return label;
}

// A 56 × 56 image for a link button: a coloured disc with a glyph.
QIcon LinkIcon(const QString& glyph, const QColor& colour) {
    QPixmap pixmap(56, 56);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(3, 3, 50, 50));
    QFont font(kReportFont);
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(3, 3, 50, 50), Qt::AlignCenter, glyph);
    return QIcon(pixmap);
}

} // namespace

bool SetSystemClipboardText(const QString& text) {
    QClipboard* clipboard = QApplication::clipboard();
    if (clipboard == nullptr) {
        return false;
    }
    clipboard->clear();
    clipboard->setText(text);
    return clipboard->text() == text;
}

const std::vector<QUrl>& ReferenceLinks() {
    static const std::vector<QUrl> links{
        QUrl(QStringLiteral("https://zh.wikipedia.org/wiki/%E4%BA%94%E8%A1%8C")),                   // 五行
        QUrl(QStringLiteral("https://zh.wikipedia.org/wiki/%E5%85%AB%E5%AD%97")),                   // 八字
        QUrl(QStringLiteral("https://zh.wikipedia.org/wiki/%E5%86%9C%E5%8E%86")),                   // 农历
        QUrl(QStringLiteral("https://www.unicode.org/charts/unihan.html")),                         // Unihan
        QUrl(QStringLiteral("https://zh.wikipedia.org/wiki/%E6%B1%89%E8%AF%AD%E6%8B%BC%E9%9F%B3")), // 汉语拼音
    };
    return links;
}

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QMainWindow(parent), m_services(std::move(services)) {
    if (!m_services.setClipboardText) {
        m_services.setClipboardText = SetSystemClipboardText;
    }
    setWindowTitle(QStringLiteral("Velmora 2022版"));
    setWindowIcon(ApplicationIcon());
    setGeometry(50, 50, 769, 648);
    setFixedSize(769, 648);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    buildToolbar();
    m_toolbar->setParent(central);
    m_toolbar->setGeometry(8, 6, 64, 480);

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("选择夹1"));
    m_tabs->setGeometry(72, 32, 696, 592);
    m_tabs->addTab(buildNamingPage(), QStringLiteral("宝宝取名"));
    m_tabs->addTab(buildEvaluationPage(), QStringLiteral("姓名评测"));
    m_tabs->addTab(buildNumbersPage(), QStringLiteral("81数理"));
    m_tabs->addTab(buildThreeTalentPage(), QStringLiteral("三才表"));
    m_tabs->addTab(buildHelpPage(), QStringLiteral("使用帮助"));

    m_runTimer = new QTimer(this);
    m_runTimer->setInterval(0);
    connect(m_runTimer, &QTimer::timeout, this, &MainWindow::runSlice);
    connectSettings();
    refreshSettings();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildToolbar() {
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("工具条1"));
    m_toolbar->setOrientation(Qt::Vertical);
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QFont small = m_toolbar->font();
    small.setPixelSize(11);
    m_toolbar->setFont(small);
    m_toolbar->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; } QToolButton { padding: 1px; }"));
    m_toolbarGroup = new QActionGroup(this);
    m_toolbarGroup->setExclusive(true);
    const QStringList captions{QStringLiteral("宝宝取名"), QStringLiteral("姓名评测"), QStringLiteral("81数理表"),
                               QStringLiteral("三才表"),   QStringLiteral("汉字五行"), QStringLiteral("星座查询"),
                               QStringLiteral("生辰八字"), QStringLiteral("使用帮助")};
    for (int index = 0; index < captions.size(); ++index) {
        QAction* action = m_toolbar->addAction(ToolbarIcon(index), captions[index]);
        action->setCheckable(true);
        action->setObjectName(QStringLiteral("工具条1_%1").arg(index));
        m_toolbarGroup->addAction(action);
        connect(action, &QAction::triggered, this, [this, index] { onToolbar(index); });
        if (auto* button = qobject_cast<QToolButton*>(m_toolbar->widgetForAction(action))) {
            button->setFixedSize(62, 58); // eight buttons in the toolbar's 480 pixels
        }
    }
    m_toolbarGroup->actions().front()->setChecked(true);
}

QWidget* MainWindow::buildNamingPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("宝宝取名"));

    // First row: surname, sex, length, generation character, start and stop.
    const int row1 = 6;
    Label(page, "标签1", QStringLiteral("姓："), 8, row1);
    m_surname = Edit(page, "编辑框_姓", QStringLiteral("林"), 36, row1, 48);
    Label(page, "标签2", QStringLiteral("性别"), 92, row1);
    m_sex = Combo(page, "组合框_性别", {QStringLiteral("男"), QStringLiteral("女")}, 122, row1, 48);
    SlottedLabel* nameLabel = SlotLabel(page, "标签3", QStringLiteral("名：       字"), {40}, 178, row1);
    m_length = Combo(page, "组合框_个数", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 0, row1, 40);
    m_length->setCurrentIndex(1);
    nameLabel->place(m_length, 0);
    m_fixedCharOption = new QCheckBox(page);
    m_fixedCharOption->setObjectName(QStringLiteral("选择框1"));
    m_fixedCharOption->setGeometry(nameLabel->geometry().right() + 8, row1, 20, 24);
    SlottedLabel* fixedLabel = SlotLabel(page, "标签4", QStringLiteral("第：       个字,辈分字为：          字"),
                                         {40, 56}, m_fixedCharOption->geometry().right() + 2, row1);
    m_position = Combo(page, "组合框_第几个字", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 0,
                       row1, 40, true);
    m_fixedChar = Edit(page, "编辑框_固定字", QString(), 0, row1, 56);
    fixedLabel->place(m_position, 0);
    fixedLabel->place(m_fixedChar, 1);
    QFont bold = font();
    bold.setBold(true);
    m_start = Button(page, "按钮1", QStringLiteral("开  始"));
    m_start->setFont(bold);
    m_start->setGeometry(fixedLabel->geometry().right() + 10, row1, 64, 24);
    m_stop = Button(page, "按钮2", QStringLiteral("停  止"));
    m_stop->setFont(bold);
    m_stop->setGeometry(m_start->geometry().right() + 6, row1, 64, 24);
    m_stop->setEnabled(false);

    // Second row: the birth moment and the candidate threshold.
    const int row2 = 34;
    auto* dateKind = Combo(page, "组合框1", {QStringLiteral("出生日期"), QStringLiteral("预产期")}, 8, row2, 80);
    Label(page, "标签5", QStringLiteral("："), dateKind->geometry().right() + 2, row2);
    int x = dateKind->geometry().right() + 14;
    const auto datePart = [&](const char* editName, const QString& text, int width, const char* labelName,
                              const QString& unit) {
        QLineEdit* edit = Edit(page, editName, text, x, row2, width);
        QLabel* label = Label(page, labelName, unit, edit->geometry().right() + 2, row2);
        x = label->geometry().right() + 4;
        return edit;
    };
    m_year = datePart("编辑框7", QStringLiteral("2019"), 48, "标签30", QStringLiteral("年"));
    m_month = datePart("编辑框8", QStringLiteral("5"), 30, "标签31", QStringLiteral("月"));
    m_day = datePart("编辑框9", QStringLiteral("5"), 30, "标签32", QStringLiteral("日"));
    m_hour = datePart("编辑框11", QStringLiteral("5"), 30, "标签33", QStringLiteral("时"));
    m_minute = datePart("编辑框10", QStringLiteral("5"), 30, "标签34", QStringLiteral("分"));
    QLabel* solar = Label(page, "标签37", QStringLiteral("（阳历）"), x, row2);
    auto* candidateOption = new SlottedCheckBox(QStringLiteral("高于           分加入到候选区"), {57}, page);
    m_candidateOption = candidateOption;
    m_candidateOption->setObjectName(QStringLiteral("选择框_候选"));
    m_candidateOption->setChecked(true);
    m_candidateOption->setGeometry(solar->geometry().right() + 10, row2,
                                   std::max(200, m_candidateOption->sizeHint().width()), 24);
    m_threshold = Edit(page, "编辑框1", QStringLiteral("75"), 0, row2, 57);
    candidateOption->place(m_threshold, 0);

    // The two lists, the column caption between them and their buttons.
    m_results = new QListWidget(page);
    m_results->setObjectName(QStringLiteral("超级列表框1"));
    m_results->setGeometry(8, 64, 384, 376);
    QFont resultFont(kReportFont);
    resultFont.setPixelSize(14);
    m_results->setFont(resultFont);
    m_results->setUniformItemSizes(true);

    auto* caption = new QLabel(QStringLiteral("候选名字列表 双击可查看详细解释："), page);
    caption->setObjectName(QStringLiteral("标签10"));
    caption->setGeometry(410, 80, 40, 340);
    caption->setWordWrap(true);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));

    m_candidates = new QListWidget(page);
    m_candidates->setObjectName(QStringLiteral("列表框1"));
    m_candidates->setGeometry(464, 64, 144, 376);
    QFont candidateFont(kReportFont);
    candidateFont.setPixelSize(16);
    candidateFont.setBold(true);
    m_candidates->setFont(candidateFont);

    QPushButton* clear = Button(page, "按钮4", QStringLiteral("清空候选名字"));
    clear->setGeometry(392, 444, 104, 26);
    QPushButton* copy = Button(page, "按钮5", QStringLiteral("复制候选名字"));
    copy->setGeometry(512, 444, 104, 26);

    // The footer.
    const auto footer = [&](const char* name, const QString& text, int fx, int fy, const char* colour) {
        QLabel* label = Label(page, name, text, fx, fy);
        label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(QLatin1String(colour)));
        label->adjustSize();
        return label;
    };
    QLabel* method = footer("标签23", QStringLiteral("取名方法："), 8, 480, "rgb(255, 0, 0)");
    footer("标签24", QStringLiteral("输入姓和出生日期》》生成高分名字》》双击高分名字看测评》》选择好名！"),
           method->geometry().right() + 4, 480, "rgb(0, 0, 255)");
    QLabel* notice = footer("标签25", QStringLiteral("特别申明："), 8, 506, "rgb(255, 0, 0)");
    footer("标签21", QStringLiteral("取名软件结合周易易经五格等原理综合取名，名字仅供参考！"),
           notice->geometry().right() + 4, 506, "rgb(0, 0, 255)");

    // The link buttons down the right edge.
    const int linkY[] = {72, 376, 296, 144, 216};
    const QString glyphs[] = {QStringLiteral("五"), QStringLiteral("八"), QStringLiteral("历"), QStringLiteral("字"),
                              QStringLiteral("音")};
    const QColor colours[] = {QColor(0x2e, 0x8b, 0x57), QColor(0xb2, 0x22, 0x22), QColor(0x8b, 0x45, 0x13),
                              QColor(0x1e, 0x5a, 0xa8), QColor(0x6a, 0x3d, 0x9a)};
    const QString tips[] = {QStringLiteral("五行（维基百科）"), QStringLiteral("八字（维基百科）"),
                            QStringLiteral("农历（维基百科）"), QStringLiteral("Unihan 汉字数据库"),
                            QStringLiteral("汉语拼音（维基百科）")};
    for (int i = 0; i < 5; ++i) {
        auto* link = new QToolButton(page);
        link->setObjectName(QStringLiteral("超级按钮%1").arg(i + 1));
        link->setGeometry(616, linkY[i], 56, 56);
        link->setIcon(LinkIcon(glyphs[i], colours[i]));
        link->setIconSize(QSize(56, 56));
        link->setAutoRaise(true);
        link->setToolTip(tips[i]);
        link->setCursor(Qt::PointingHandCursor);
        const QUrl url = ReferenceLinks()[static_cast<std::size_t>(i)];
        // The second button answers as soon as the mouse button goes down.
        const auto open = [this, url] { m_services.openUrl(url); };
        if (i == 1) {
            connect(link, &QToolButton::pressed, this, open);
        } else {
            connect(link, &QToolButton::clicked, this, open);
        }
    }

    connect(m_start, &QPushButton::clicked, this, &MainWindow::startRun);
    connect(m_stop, &QPushButton::clicked, this, &MainWindow::stopRun);
    connect(clear, &QPushButton::clicked, this, &MainWindow::clearCandidates);
    connect(copy, &QPushButton::clicked, this, &MainWindow::copyCandidates);
    connect(m_results, &QListWidget::itemDoubleClicked, this, &MainWindow::evaluateListedName);
    connect(m_candidates, &QListWidget::itemDoubleClicked, this, &MainWindow::evaluateListedName);
    return page;
}

QWidget* MainWindow::buildEvaluationPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("姓名评测"));
    const int y = 8;
    int x = 8;
    const auto next = [&](QWidget* widget, int gap = 4) { x = widget->geometry().right() + gap; };
    next(Label(page, "标签7", QStringLiteral("姓："), x, y), 2);
    m_evalSurname = Edit(page, "编辑框_性2", QString(), x, y, 36);
    next(m_evalSurname, 8);
    next(Label(page, "标签9", QStringLiteral("名"), x, y), 2);
    m_evalGiven = Edit(page, "编辑框_名2", QString(), x, y, 53);
    next(m_evalGiven, 8);
    next(Label(page, "标签8", QStringLiteral("性别"), x, y), 2);
    auto* sex = Combo(page, "组合框_性别2", {QStringLiteral("男"), QStringLiteral("女")}, x, y, 48);
    next(sex, 8);
    next(Label(page, "标签29", QStringLiteral("出生日期："), x, y), 2);
    const auto datePart = [&](const char* editName, int width, const char* labelName, const QString& unit) {
        QLineEdit* edit = Edit(page, editName, QString(), x, y, width);
        next(edit, 2);
        next(Label(page, labelName, unit, x, y), 4);
        return edit;
    };
    m_evalYear = datePart("编辑框2", 53, "标签27", QStringLiteral("年"));
    m_evalMonth = datePart("编辑框3", 30, "标签26", QStringLiteral("月"));
    m_evalDay = datePart("编辑框5", 30, "标签28", QStringLiteral("日"));
    m_evalHour = datePart("编辑框12", 30, "标签6", QStringLiteral("时"));
    m_evalMinute = datePart("编辑框13", 30, "标签35", QStringLiteral("分"));
    QPushButton* analyse = Button(page, "按钮_分析", QStringLiteral("开始分析"));
    analyse->setGeometry(std::max(x + 4, 600), y, 80, 24);

    m_report = new QTextEdit(page);
    m_report->setObjectName(QStringLiteral("超级编辑框1"));
    m_report->setGeometry(8, 40, 680, 424);
    m_report->setReadOnly(true);
    connect(analyse, &QPushButton::clicked, this, &MainWindow::evaluateTypedName);
    return page;
}

QWidget* MainWindow::buildNumbersPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("81数理"));
    auto* table = new QTreeWidget(page);
    table->setObjectName(QStringLiteral("超级列表框81"));
    table->setGeometry(8, 8, 680, 456);
    table->setRootIsDecorated(false);
    table->setUniformRowHeights(true);
    table->setSortingEnabled(false);
    table->setHeaderLabels({QStringLiteral("数理"), QStringLiteral("吉凶"), QStringLiteral("基业"),
                            QStringLiteral("家庭"), QStringLiteral("健康"), QStringLiteral("含义")});
    const int widths[] = {80, 70, 150, 150, 150, 250};
    for (int column = 0; column < 6; ++column) {
        table->setColumnWidth(column, widths[column]);
    }
    // Row r holds number r + 1, in order, exactly as the table has it.
    QList<QTreeWidgetItem*> rows;
    for (const knowledge::NumberRow& row : m_services.tables.numbers().rows()) {
        QStringList cells;
        for (const GbkText& cell : row) {
            cells << FromGbk(cell);
        }
        auto* item = new QTreeWidgetItem(cells);
        for (int column = 0; column < 6; ++column) {
            item->setToolTip(column, cells[column]);
        }
        rows << item;
    }
    table->addTopLevelItems(rows);
    return page;
}

QWidget* MainWindow::buildThreeTalentPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("三才表"));
    QString content = FromGbk(knowledge::ThreeTalentText());
    content.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    PageText(page, "编辑框6", QRect(8, 8, 680, 456), content);
    return page;
}

QWidget* MainWindow::buildHelpPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("使用帮助"));
    QPlainTextEdit* text = PageText(page, "编辑框4", QRect(8, 0, 680, 464), HelpText());
    QFont font(kReportFont);
    font.setPixelSize(14);
    font.setBold(true);
    text->setFont(font);
    text->setStyleSheet(QStringLiteral("QPlainTextEdit { color: rgb(0, 136, 255); background: white; }"));
    return page;
}

void MainWindow::connectSettings() {
    const auto refresh = [this] { refreshSettings(); };
    for (QComboBox* combo : {m_length, m_position}) {
        connect(combo, &QComboBox::currentTextChanged, this, refresh);
    }
    for (QCheckBox* check : {m_fixedCharOption, m_candidateOption}) {
        connect(check, &QCheckBox::toggled, this, refresh);
    }
    for (QLineEdit* edit : {m_year, m_month, m_day, m_threshold}) {
        connect(edit, &QLineEdit::textChanged, this, refresh);
    }
}

void MainWindow::refreshSettings() {
    // Boxes that hold no number count as 0; a position GBK cannot hold counts as no position.
    const auto integer = [](const QLineEdit* edit) {
        const auto gbk = ToGbk(edit->text());
        return gbk ? ToInteger(*gbk) : 0;
    };
    m_settings.length = m_length->currentText().toInt();
    const auto position = ToGbk(m_position->currentText());
    m_settings.position = position ? *position : GbkText{};
    m_settings.fixedCharOption = m_fixedCharOption->isChecked();
    m_settings.birthYear = integer(m_year);
    m_settings.birthMonth = integer(m_month);
    m_settings.birthDay = integer(m_day);
    m_settings.candidateOption = m_candidateOption->isChecked();
    m_settings.threshold = integer(m_threshold);
}

void MainWindow::onToolbar(int index) {
    switch (index) {
    case 0:
        showPage(Page::Naming);
        break;
    case 1:
        showPage(Page::Evaluation);
        m_evalSurname->setFocus();
        break;
    case 2:
        showPage(Page::Numbers);
        break;
    case 3:
        showPage(Page::ThreeTalents);
        break;
    case 4: {
        CharElementWindow window(m_services.tables, m_services.messages, this);
        window.exec();
        break;
    }
    case 5: {
        StarSignWindow window(this);
        window.exec();
        break;
    }
    case 6:
        openChartWindow();
        break;
    case 7:
        showPage(Page::Help);
        break;
    default:
        break;
    }
}

void MainWindow::showPage(Page page) {
    m_tabs->setCurrentIndex(static_cast<int>(page));
    const int button = page == Page::Help ? 7 : static_cast<int>(page);
    m_toolbarGroup->actions().at(button)->setChecked(true);
}

bool MainWindow::readGbk(const QString& text, GbkText& gbk) {
    auto converted = ToGbk(text);
    if (!converted) {
        m_services.messages.show(this, QString::fromStdString(converted.error().message), MessageIcon::Warning);
        return false;
    }
    gbk = std::move(converted).value();
    return true;
}

std::optional<BirthMoment> MainWindow::readMoment(const QLineEdit* yearBox, const QLineEdit* monthBox,
                                                  const QLineEdit* dayBox, const QLineEdit* hourBox) {
    GbkText year, month, day, hour;
    if (!readGbk(yearBox->text(), year) || !readGbk(monthBox->text(), month) || !readGbk(dayBox->text(), day) ||
        !readGbk(hourBox->text(), hour)) {
        return std::nullopt;
    }
    auto moment = BirthMoment::make(ToInteger(year), ToInteger(month), ToInteger(day), ToInteger(hour));
    if (!moment) {
        m_services.messages.show(this, QString::fromStdString(moment.error().message), MessageIcon::Information);
        return std::nullopt;
    }
    return *moment;
}

void MainWindow::openChartWindow() {
    if (const auto moment = readMoment(m_year, m_month, m_day, m_hour)) {
        BaziWindow window(m_services.tables, *moment, this);
        window.exec();
    }
}

void MainWindow::startRun() {
    if (m_run) {
        if (m_start->isEnabled()) {
            // Stop was pressed and the run has not yet listed its last name: let it, then start anew.
            m_run->step();
            finishRun();
        } else {
            return;
        }
    }
    generation::StartRequest request;
    const bool read = readGbk(m_surname->text(), request.surname) && readGbk(m_sex->currentText(), request.sex) &&
                      readGbk(m_fixedChar->text(), request.fixedChar) && readGbk(m_year->text(), request.year) &&
                      readGbk(m_month->text(), request.month) && readGbk(m_day->text(), request.day) &&
                      readGbk(m_hour->text(), request.hour);
    if (!read) {
        return;
    }
    request.fixedCharOption = m_fixedCharOption->isChecked();
    request.libraryFolders = m_services.libraryFolders;
    request.clock = m_services.clock();
    refreshSettings();
    auto run = generation::GenerationRun::start(m_services.tables, request, m_traces, *this, *this);
    if (!run) {
        const QString message = QString::fromStdString(run.error().message);
        // The library messages come without an icon; the others with the information icon.
        const bool library = message.startsWith(QStringLiteral("字库"));
        m_services.messages.show(this, message, library ? MessageIcon::None : MessageIcon::Information);
        return;
    }
    m_run = std::move(run).value();
    m_start->setEnabled(false);
    m_stop->setEnabled(true);
    m_runTimer->start();
}

void MainWindow::runSlice() {
    if (!m_run) {
        m_runTimer->stop();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    bool ended = false;
    do {
        ended = m_run->step().end.has_value();
    } while (!ended && slice.elapsed() < kRunSliceMilliseconds);
    m_results->scrollToBottom();
    if (ended) {
        finishRun();
    }
}

void MainWindow::stopRun() {
    // The buttons flip at once; the run lists one more candidate and ends at its next step.
    m_start->setEnabled(true);
    m_stop->setEnabled(false);
    if (m_run) {
        m_run->requestStop();
    }
}

void MainWindow::finishRun() {
    m_runTimer->stop();
    m_run.reset();
    m_start->setEnabled(true);
    m_stop->setEnabled(false);
    emit runFinished();
}

void MainWindow::clearCandidates() {
    m_candidates->clear();
}

void MainWindow::copyCandidates() {
    if (m_candidates->count() == 0) {
        return;
    }
    QString text;
    for (int row = 0; row < m_candidates->count(); ++row) {
        text += QStringLiteral("\r\n") + m_candidates->item(row)->text();
    }
    if (!m_services.setClipboardText(text)) {
        m_services.messages.show(this, QStringLiteral("剪贴板暂时无法使用，候选名字没有复制，请稍后再试"),
                                 MessageIcon::Warning);
        return;
    }
    m_services.messages.show(this, QStringLiteral("候选名字已经复制到剪辑板"), MessageIcon::Information);
}

void MainWindow::evaluateListedName(QListWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    // The naming page's date goes to the evaluation page before the row is looked at.
    m_evalYear->setText(m_year->text());
    m_evalMonth->setText(m_month->text());
    m_evalDay->setText(m_day->text());
    m_evalHour->setText(m_hour->text());
    m_evalMinute->setText(m_minute->text());

    GbkText row, surname;
    if (!readGbk(item->text(), row) || !readGbk(m_surname->text(), surname)) {
        return;
    }
    const auto listed = analysis::ParseListedName(row, m_length->currentText().toInt());
    if (!listed) {
        return;
    }
    const auto moment = readMoment(m_year, m_month, m_day, m_hour);
    if (!moment) {
        return;
    }
    showReport(
        analysis::ShowEvaluation(m_services.tables, surname, listed->givenName, *moment, m_traces, listed->score));
    showPage(Page::Evaluation);
}

void MainWindow::evaluateTypedName() {
    if (m_evalSurname->text().isEmpty() || m_evalGiven->text().isEmpty()) {
        return;
    }
    GbkText surname, given;
    if (!readGbk(m_evalSurname->text(), surname) || !readGbk(m_evalGiven->text(), given)) {
        return;
    }
    const auto moment = readMoment(m_evalYear, m_evalMonth, m_evalDay, m_evalHour);
    if (!moment) {
        return;
    }
    showReport(analysis::ShowEvaluation(m_services.tables, surname, given, *moment, m_traces, std::nullopt));
}

void MainWindow::showReport(const std::vector<analysis::StyledLine>& lines) {
    m_report->clear();
    for (const analysis::StyledLine& line : lines) {
        AppendStyledText(m_report, FromGbk(line.text), QColor(line.colour.red, line.colour.green, line.colour.blue));
    }
    m_report->moveCursor(QTextCursor::Start);
}

void MainWindow::clearResults() {
    m_results->clear();
}

void MainWindow::appendResult(GbkView rowText) {
    m_results->addItem(FromGbk(rowText));
}

void MainWindow::appendCandidate(GbkView rowText) {
    m_candidates->addItem(FromGbk(rowText));
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A run ends with the window; the rows need no saving.
    if (m_run) {
        m_runTimer->stop();
        m_run.reset();
    }
    event->accept();
}

} // namespace velmora::ui
