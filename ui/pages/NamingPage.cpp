/*
 * Builds the naming page: the run's inputs on two rows, a result list and a candidate list over
 * models held by reference, footer notes, up to five link buttons, and the name-source, book and
 * sound-filter controls with a line showing the selected row's source. Control changes feed
 * refreshSettings, which keeps m_settings in step with the boxes it reads. startRequest gathers
 * the form into a StartRequest only when asked, failing on text GBK cannot hold or on an empty
 * book choice. Activated rows and link clicks leave the page as signals, and showRunState switches
 * 开始 and 停止 around a run.
 */
#include "ui/pages/NamingPage.h"

#include "facilities/MessageTexts.h"
#include "ui/models/ListedRowModel.h"
#include "ui/pages/PageWidgets.h"
#include "ui/support/UiText.h"
#include "ui/widgets/SlottedCaption.h"
#include "ui/widgets/SourceText.h"
#include "ui/widgets/StyledText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace velmora::ui {

namespace {

// A list of one text per row over model, in 宋体 of pixels (bold when asked), at geometry.
QListView* MakeList(QWidget* page, const char* name, ListedRowModel& model, const QRect& geometry, int pixels,
                    bool bold) {
    // Rows cannot be edited, all get one height, and are never elided or scrolled sideways; the
    // WholeRowDelegate is parented to the list, so it goes with it.
    auto* list = new QListView(page);
    list->setObjectName(QString::fromUtf8(name));
    list->setGeometry(geometry);
    list->setModel(&model);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setUniformItemSizes(true);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideNone);
    list->setItemDelegate(new WholeRowDelegate(list));
    QFont font(QString::fromUtf8(kReportFontFamily));
    font.setPixelSize(pixels);
    font.setBold(bold);
    list->setFont(font);
    return list;
}

} // namespace

// Puts one character per line with an empty line between words, so a narrow label reads top to
// bottom: "ab cd" becomes a, b, an empty line, c, d. Runs of spaces count as one break.
QString VerticalCaption(const QString& caption) {
    QStringList lines;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty()) {
            lines << QString();
        }
        for (const QChar character : word) {
            lines << QString(character);
        }
    }
    return lines.join(QLatin1Char('\n'));
}

NamingPage::NamingPage(ListedRowModel& results, ListedRowModel& candidates, const std::vector<QUrl>& links,
                       QWidget* parent)
    : QWidget(parent), m_resultModel(results), m_candidateModel(candidates) {
    // The steps run in this order because later ones use earlier widgets: buildSourceOptions
    // connects to the lists' selection models, and refreshSettings, run last, reads m_soundFilter,
    // which buildSourceOptions creates.
    setObjectName(QStringLiteral("宝宝取名"));
    buildInputs();
    buildLists();
    buildFooter();
    buildLinks(links);
    buildSourceOptions();
    refreshSettings();
}

void NamingPage::buildInputs() {
    // First row: surname, sex, length, generation character, start and stop.
    const int row1 = 6;
    MakeLabel(this, "标签1", QStringLiteral("姓："), 8, row1);
    m_surname = MakeEdit(this, "编辑框_姓", QStringLiteral("林"), 36, row1, 48);
    MakeLabel(this, "标签2", QStringLiteral("性别"), 92, row1);
    m_sex = MakeCombo(this, "组合框_性别", {QStringLiteral("男"), QStringLiteral("女")}, 122, row1, 48);
    // The length box is made at x 0 and then placed in the label's first slot, which is 40 pixels
    // wide like the box.
    SlottedLabel* nameLabel = MakeSlotLabel(this, "标签3", QStringLiteral("名：       字"), {40}, 178, row1);
    m_length =
        MakeCombo(this, "组合框_个数", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 0, row1, 40);
    // Index 1 selects a two-character given name by default; it is set before refreshSettings is
    // connected, so no refresh runs yet.
    m_length->setCurrentIndex(1);
    nameLabel->place(m_length, 0);
    m_fixedCharOption = new QCheckBox(this);
    m_fixedCharOption->setObjectName(QStringLiteral("选择框1"));
    m_fixedCharOption->setGeometry(nameLabel->geometry().right() + 8, row1, 20, 24);
    SlottedLabel* fixedLabel = MakeSlotLabel(this, "标签4", QStringLiteral("第：       个字,辈分字为：          字"),
                                             {40, 56}, m_fixedCharOption->geometry().right() + 2, row1);
    m_position = MakeCombo(this, "组合框_第几个字", {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}, 0,
                           row1, 40, true);
    m_fixedChar = MakeEdit(this, "编辑框_固定字", QString(), 0, row1, 56);
    fixedLabel->place(m_position, 0);
    fixedLabel->place(m_fixedChar, 1);
    QFont bold = font();
    bold.setBold(true);
    m_start = MakeButton(this, "按钮1", QStringLiteral("开  始"));
    m_start->setFont(bold);
    m_start->setGeometry(fixedLabel->geometry().right() + 10, row1, 64, 24);
    m_stop = MakeButton(this, "按钮2", QStringLiteral("停  止"));
    m_stop->setFont(bold);
    m_stop->setGeometry(m_start->geometry().right() + 6, row1, 64, 24);
    // 停止 stays disabled until showRunState reports a running search.
    m_stop->setEnabled(false);

    // Second row: the birth moment and the candidate threshold.
    const int row2 = 34;
    auto* dateKind = MakeCombo(this, "组合框1", {QStringLiteral("出生日期"), QStringLiteral("预产期")}, 8, row2, 80);
    MakeLabel(this, "标签5", QStringLiteral("："), dateKind->geometry().right() + 2, row2);
    int x = dateKind->geometry().right() + 14;
    const auto datePart = [&](const char* editName, const QString& text, int width, const char* labelName,
                              const QString& unit) {
        QLineEdit* edit = MakeEdit(this, editName, text, x, row2, width);
        QLabel* label = MakeLabel(this, labelName, unit, edit->geometry().right() + 2, row2);
        x = label->geometry().right() + 4;
        return edit;
    };
    m_year = datePart("编辑框7", QStringLiteral("2019"), 48, "标签30", QStringLiteral("年"));
    m_month = datePart("编辑框8", QStringLiteral("5"), 30, "标签31", QStringLiteral("月"));
    m_day = datePart("编辑框9", QStringLiteral("5"), 30, "标签32", QStringLiteral("日"));
    m_hour = datePart("编辑框11", QStringLiteral("5"), 30, "标签33", QStringLiteral("时"));
    m_minute = datePart("编辑框10", QStringLiteral("5"), 30, "标签34", QStringLiteral("分"));
    QLabel* solar = MakeLabel(this, "标签37", QStringLiteral("（阳历）"), x, row2);
    auto* candidateOption = new SlottedCheckBox(QStringLiteral("高于           分加入到候选区"), {57}, this);
    m_candidateOption = candidateOption;
    m_candidateOption->setObjectName(QStringLiteral("选择框_候选"));
    m_candidateOption->setChecked(true);
    // The checkbox is at least 200 pixels wide, wider when its caption needs it, and the threshold
    // box goes into the 57-pixel slot of its caption.
    m_candidateOption->setGeometry(solar->geometry().right() + 10, row2,
                                   std::max(200, m_candidateOption->sizeHint().width()), 24);
    m_threshold = MakeEdit(this, "编辑框1", QStringLiteral("75"), 0, row2, 57);
    candidateOption->place(m_threshold, 0);

    connect(m_start, &QPushButton::clicked, this, &NamingPage::startClicked);
    // Enter in any of the inputs starts a run, as 开始 does; the editable position box keeps its three items.
    m_position->setInsertPolicy(QComboBox::NoInsert);
    PressOnEnter(m_start, {m_surname, m_sex, m_length, m_fixedCharOption, m_position, m_fixedChar, dateKind, m_year,
                           m_month, m_day, m_hour, m_minute, m_candidateOption, m_threshold});
    connect(m_stop, &QPushButton::clicked, this, &NamingPage::stopClicked);
    // The settings a run reads per candidate follow the controls as they change.
    for (QComboBox* combo : {m_length, m_position}) {
        connect(combo, &QComboBox::currentTextChanged, this, &NamingPage::refreshSettings);
    }
    for (QCheckBox* check : {m_fixedCharOption, m_candidateOption}) {
        connect(check, &QCheckBox::toggled, this, &NamingPage::refreshSettings);
    }
    // Hour, minute, surname and the generation character are not watched, since m_settings holds
    // none of them; startRequest reads those when a run starts.
    for (QLineEdit* edit : {m_year, m_month, m_day, m_threshold}) {
        connect(edit, &QLineEdit::textChanged, this, &NamingPage::refreshSettings);
    }
}

void NamingPage::buildLists() {
    m_results = MakeList(this, "超级列表框1", m_resultModel, QRect(8, 64, 384, 376), 14, false);
    m_candidates = MakeList(this, "列表框1", m_candidateModel, QRect(464, 64, 144, 376), 16, true);
    // The newest name stays in view while a run lists names (once the view has laid out the new rows).
    connect(&m_resultModel, &QAbstractItemModel::rowsInserted, m_results, &QListView::scrollToBottom,
            Qt::QueuedConnection);

    auto* caption = new QLabel(VerticalCaption(QStringLiteral("候选名字列表 双击可查看详细解释：")), this);
    caption->setObjectName(QStringLiteral("标签10"));
    caption->setGeometry(416, 80, 32, 328);
    caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    caption->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold;"));

    QPushButton* clear = MakeButton(this, "按钮4", QStringLiteral("清空候选名字"));
    clear->setGeometry(392, 444, 104, 26);
    QPushButton* copy = MakeButton(this, "按钮5", QStringLiteral("复制候选名字"));
    copy->setGeometry(512, 444, 104, 26);

    connect(clear, &QPushButton::clicked, &m_candidateModel, &ListedRowModel::clear);
    connect(copy, &QPushButton::clicked, this, &NamingPage::copyCandidatesClicked);
    // Double-clicking a row in either list evaluates it through activate.
    connect(m_results, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { activate(m_resultModel, index); });
    connect(m_candidates, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { activate(m_candidateModel, index); });
    // Enter on a selected row evaluates it, as a double-click does.
    for (auto [list, model] : {std::pair{m_results, &m_resultModel}, std::pair{m_candidates, &m_candidateModel}}) {
        OnEnterKey(list, [this, list, model] {
            const QModelIndex index = list->currentIndex();
            // The current index can stay on a row that is no longer selected; Enter then does
            // nothing.
            if (list->selectionModel()->isSelected(index)) {
                activate(*model, index);
            }
        });
    }
}

void NamingPage::buildFooter() {
    // Each footer label is sized to its text, so the next label can start at its right edge.
    const auto footer = [&](const char* name, const QString& text, int x, int y, const char* colour) {
        QLabel* label = MakeLabel(this, name, text, x, y);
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
}

void NamingPage::buildLinks(const std::vector<QUrl>& links) {
    // The five arrays give each button's height, glyph, colour and tooltip by index. Buttons are
    // made only for the links given, at most five, so the arrays are never read past their end.
    const int linkY[] = {72, 376, 296, 144, 216};
    const QString glyphs[] = {QStringLiteral("五"), QStringLiteral("八"), QStringLiteral("历"), QStringLiteral("字"),
                              QStringLiteral("音")};
    const QColor colours[] = {QColor(0x2e, 0x8b, 0x57), QColor(0xb2, 0x22, 0x22), QColor(0x8b, 0x45, 0x13),
                              QColor(0x1e, 0x5a, 0xa8), QColor(0x6a, 0x3d, 0x9a)};
    const QString tips[] = {QStringLiteral("五行（维基百科）"), QStringLiteral("八字（维基百科）"),
                            QStringLiteral("农历（维基百科）"), QStringLiteral("Unihan 汉字数据库"),
                            QStringLiteral("汉语拼音（维基百科）")};
    for (std::size_t i = 0; i < std::min<std::size_t>(links.size(), 5); ++i) {
        auto* link = new QToolButton(this);
        link->setObjectName(QStringLiteral("超级按钮%1").arg(i + 1));
        link->setGeometry(616, linkY[i], 56, 56);
        link->setIcon(LinkIcon(glyphs[i], colours[i]));
        link->setIconSize(QSize(56, 56));
        link->setAutoRaise(true);
        link->setToolTip(tips[i]);
        link->setCursor(Qt::PointingHandCursor);
        // Each handler keeps its own copy of the address and emits linkClicked with it; the page
        // does not open the link itself.
        const QUrl url = links[i];
        const auto open = [this, url] { emit linkClicked(url); };
        // The second button answers as soon as the mouse button goes down.
        if (i == 1) {
            connect(link, &QToolButton::pressed, this, open);
        } else {
            connect(link, &QToolButton::clicked, this, open);
        }
    }
}

void NamingPage::refreshSettings() {
    // Boxes that hold no number count as 0; a position GBK cannot hold counts as no position.
    const auto integer = [](const QLineEdit* edit) {
        const auto gbk = ToGbk(edit->text());
        return gbk ? ToInteger(*gbk) : 0;
    };
    // toInt gives 0 for text that is not a number; the box's items are 1 to 3.
    m_settings.length = m_length->currentText().toInt();
    const auto position = ToGbk(m_position->currentText());
    m_settings.position = position ? *position : GbkText{};
    m_settings.fixedCharOption = m_fixedCharOption->isChecked();
    m_settings.birthYear = integer(m_year);
    m_settings.birthMonth = integer(m_month);
    m_settings.birthDay = integer(m_day);
    m_settings.candidateOption = m_candidateOption->isChecked();
    m_settings.threshold = integer(m_threshold);
    // m_soundFilter is created by buildSourceOptions, so this must not run before that.
    m_settings.soundFilter = m_soundFilter->isChecked();
}

Result<generation::StartRequest> NamingPage::startRequest() const {
    generation::StartRequest request;
    // Surname first, then generation character: the first text GBK cannot hold returns its error,
    // and no request is made.
    for (const auto& [box, text] :
         {std::pair{m_surname, &request.surname}, std::pair{m_fixedChar, &request.fixedChar}}) {
        auto gbk = ToGbk(box->text());
        if (!gbk) {
            return gbk.error();
        }
        *text = std::move(gbk).value();
    }
    auto birth = birthFields();
    if (!birth) {
        return birth.error();
    }
    request.birth = *birth;
    request.sex = m_sex->currentIndex() == 0 ? generation::Sex::Male : generation::Sex::Female;
    request.fixedCharOption = m_fixedCharOption->isChecked();
    // Index 1 is 诗词; with 字库 the source field keeps the request's default and no books are listed.
    if (m_nameSource->currentIndex() == 1) {
        request.source = generation::NameSource::Classics;
        // The menu is filled when 诗词 is chosen; without books to choose from, every book is drawn from.
        bool all = true;
        // For example, with three books in the menu and two checked, the request lists those two;
        // with all three checked, all stays true and the list is emptied below.
        for (const QAction* book : m_bookMenu->actions()) {
            if (book->isChecked()) {
                auto gbk = ToGbk(book->text());
                if (!gbk) {
                    return gbk.error();
                }
                request.books.push_back(std::move(gbk).value());
            }
            all = all && book->isChecked();
        }
        // A filled menu with nothing checked is an input error, not a request for every book.
        if (request.books.empty() && !m_bookMenu->isEmpty()) {
            return Error{std::string(message::kChooseBooks), ErrorKind::Input};
        }
        if (all) {
            request.books.clear(); // every book, as the run counts none
        }
    }
    return request;
}

// Reads the year, month, day and hour boxes; the same year, month and day also feed m_settings.
Result<BirthFields> NamingPage::birthFields() const {
    return TypedBirthFields(m_year->text(), m_month->text(), m_day->text(), m_hour->text());
}

// All five boxes, minute included, in DateTexts order; evaluateListed copies them into the
// evaluation page's own boxes.
DateTexts NamingPage::dateTexts() const {
    return {m_year->text(), m_month->text(), m_day->text(), m_hour->text(), m_minute->text()};
}

QString NamingPage::surnameText() const {
    return m_surname->text();
}

// 0 when the box's text is not a number.
int NamingPage::lengthSetting() const {
    return m_length->currentText().toInt();
}

void NamingPage::showRunState(RunState state) {
    // Start and stop always take opposite states, so only one of them can be pressed at a time.
    m_start->setEnabled(state != RunState::Running);
    m_stop->setEnabled(state == RunState::Running);
}

QString NamingPage::candidatesClipboardText() const {
    QString text;
    // Every name is preceded by CRLF, so candidates A and B give "\r\nA\r\nB", and an empty list
    // gives an empty text.
    for (int row = 0; row < m_candidateModel.rowCount(); ++row) {
        text += QStringLiteral("\r\n") + m_candidateModel.text(row);
    }
    return text;
}

void NamingPage::activate(const ListedRowModel& model, const QModelIndex& index) {
    // The row test keeps an index left over from removed rows from reading past the model.
    if (index.isValid() && index.row() < model.rowCount()) {
        emit rowActivated(model.row(index.row()));
    }
}

// Beyond the page's original controls: where names come from, the sound filter and the selected row's source. They sit
// in the page's last row and under the result list, where the original controls leave room.
void NamingPage::buildSourceOptions() {
    const int row = 534;
    QLabel* caption = MakeLabel(this, "标签_取名来源", QStringLiteral("取名来源："), 8, row);
    m_nameSource = MakeCombo(this, "组合框_取名来源", {QStringLiteral("字库"), QStringLiteral("诗词")},
                             caption->geometry().right() + 2, row, 64);
    m_books = new QToolButton(this);
    m_books->setObjectName(QStringLiteral("按钮_典籍"));
    m_books->setPopupMode(QToolButton::InstantPopup);
    m_books->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_books->setGeometry(m_nameSource->geometry().right() + 6, row, 180, 24);
    m_books->setToolTip(QStringLiteral("选择从哪些典籍中取名"));
    m_bookMenu = new QMenu(m_books);
    m_bookMenu->setObjectName(QStringLiteral("菜单_典籍"));
    m_books->setMenu(m_bookMenu);
    // The book button is enabled only while 诗词 is chosen, and the menu starts empty;
    // showBookChoice then labels it 典籍：全部, since no books also means every book.
    m_books->setEnabled(false);
    m_soundFilter = new QCheckBox(QStringLiteral("排除音韵不宜的名字"), this);
    m_soundFilter->setObjectName(QStringLiteral("选择框_音韵"));
    m_soundFilter->setToolTip(QStringLiteral("不列出读音不宜的名字，例如谐音不雅、与姓重字的名字"));
    m_soundFilter->adjustSize();
    // Sized to its text, the checkbox is centred vertically in the 24-pixel row.
    m_soundFilter->move(m_books->geometry().right() + 16, row + (24 - m_soundFilter->height()) / 2);
    showBookChoice();

    m_rowSource = new SourceLabel(this);
    m_rowSource->setObjectName(QStringLiteral("标签_出处"));
    // The source line sits under the result list, left of the clear button.
    m_rowSource->setGeometry(8, 442, 380, 30);
    m_rowSource->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont small = m_rowSource->font();
    small.setPixelSize(12);
    m_rowSource->setFont(small);
    m_rowSource->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255);"));

    // Choosing 诗词 fills the book menu on first use; the button's enabled state follows the choice
    // either way.
    connect(m_nameSource, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index == 1) {
            fillBookMenu();
        }
        m_books->setEnabled(index == 1);
    });
    connect(m_soundFilter, &QCheckBox::toggled, this, &NamingPage::refreshSettings);
    // Moving the current row in either list shows that row's source in the line below; a model
    // reset clears the line, since the old row is gone.
    connect(m_results->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { showRowSource(m_resultModel, index); });
    connect(m_candidates->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& index) { showRowSource(m_candidateModel, index); });
    for (const ListedRowModel* model : {&m_resultModel, &m_candidateModel}) {
        connect(model, &QAbstractItemModel::modelReset, m_rowSource, [this] { m_rowSource->showLine(std::nullopt); });
    }
}

void NamingPage::setClassicsBooks(std::function<QStringList()> books) {
    // The provider is called only when the menu is first filled, so setting it again does not
    // change a menu already filled.
    m_bookNames = std::move(books);
}

void NamingPage::fillBookMenu() {
    // The menu is filled at most once, and not at all before setClassicsBooks has given a
    // provider; every book starts checked.
    if (!m_bookMenu->isEmpty() || !m_bookNames) {
        return;
    }
    for (const QString& name : m_bookNames()) {
        QAction* book = m_bookMenu->addAction(name);
        book->setObjectName(QStringLiteral("典籍_") + name);
        book->setCheckable(true);
        book->setChecked(true);
        connect(book, &QAction::toggled, this, &NamingPage::showBookChoice);
    }
    showBookChoice();
}

void NamingPage::showBookChoice() {
    QStringList chosen;
    const QList<QAction*> books = m_bookMenu->actions();
    for (const QAction* book : books) {
        if (book->isChecked()) {
            chosen << book->text();
        }
    }
    // With books A, B and C, checking A and C shows 典籍：A、C; all three show 典籍：全部 and none shows
    // 典籍：未选. An empty menu counts as the first case.
    const QString text = chosen.size() == books.size() ? QStringLiteral("典籍：全部")
                         : chosen.isEmpty()            ? QStringLiteral("典籍：未选")
                                            : QStringLiteral("典籍：") + chosen.join(QStringLiteral("、"));
    // The button shows the text cut short with an ellipsis at 24 pixels less than its width, while
    // the tooltip always holds all of it.
    m_books->setText(m_books->fontMetrics().elidedText(text, Qt::ElideRight, m_books->width() - 24));
    m_books->setToolTip(text);
}

void NamingPage::showRowSource(const ListedRowModel& model, const QModelIndex& index) {
    // The line is cleared for an invalid or out-of-range index and for a row without a source.
    if (!index.isValid() || index.row() >= model.rowCount() || !model.row(index.row()).source) {
        m_rowSource->showLine(std::nullopt);
        return;
    }
    m_rowSource->showLine(analysis::FormatSource(*model.row(index.row()).source));
}

} // namespace velmora::ui
