/*
 * Ranks the names for the naming page's surname, sex, birth and length under the filters chosen
 * here, and shows them in a sortable table beside an element-strength chart and a detail pane.
 * startRanking reads the seed through m_inputs, adds the filters, quality choices and user lists,
 * and runs Rank on a worker thread through a QFutureWatcher. Only the newest watcher, m_pending,
 * reaches finishRanking. Superseded watchers are parked in m_superseded until they end, and the
 * destructor waits for them. Adding to the shortlist goes through UserFiles under a ticket, and
 * only the answer with the matching ticket is taken.
 */
#include "ui/pages/RankedNamesPage.h"

#include "analysis/FavourableElements.h"
#include "analysis/NameDetails.h"
#include "facilities/MessageTexts.h"
#include "generation/QualityOrder.h"
#include "generation/RankFilter.h"
#include "generation/ShortlistReview.h"
#include "knowledge/KnowledgeTables.h"
#include "ui/models/RankedNamesModel.h"
#include "ui/pages/PreferencesPage.h"
#include "ui/services/UserFiles.h"
#include "ui/support/Messages.h"
#include "ui/support/UiText.h"
#include "ui/widgets/ElementStrengthChart.h"
#include "userdata/Preferences.h"
#include "userdata/UserPaths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <unordered_set>

namespace velmora::ui {

namespace {

// The items of the source combo: 字库, then 诗词.
constexpr int kClassicsSource = 1;

// The typed 寓意 words: separated by blanks, commas, enumeration marks or semicolons, in either width.
Result<std::vector<GbkText>> MeaningWords(const QString& typed) {
    // The pattern is compiled once and matches ASCII and full-width commas, the enumeration mark,
    // semicolons and whitespace. SkipEmptyParts drops empty pieces, so " 光，，智 " gives two words
    // and an empty box gives no words.
    static const QRegularExpression separators(QStringLiteral("[\\s,，、;；]+"));
    std::vector<GbkText> words;
    for (const QString& word : typed.split(separators, Qt::SkipEmptyParts)) {
        auto gbk = ToGbk(word);
        if (!gbk) {
            // The first word that cannot be encoded fails the whole list, so no partial set of
            // words is used.
            return gbk.error();
        }
        words.push_back(std::move(gbk).value());
    }
    return words;
}

} // namespace

// What one ranking gives: the names, or why there are none.
struct RankedNamesPage::Outcome {
    // When set, only seed and classics mean anything; the names, counts and chart stay empty.
    std::optional<Error> error;
    RankSeed seed;
    RankedNames names;
    // How many names the source could form, shown in the status line.
    std::uint64_t formable = 0;
    std::optional<generation::PassingCount> passing; // names that pass the filters (the library's names only)
    // Chooses the status wording: "从诗词中" for the classics, "字库" for the library.
    bool classics = false;
};

namespace {

// Works out a ranking; runs on a worker thread and reads nothing but its arguments and the tables.
std::shared_ptr<RankedNamesPage::Outcome> Rank(const knowledge::KnowledgeTables& tables, RankSeed seed,
                                               generation::RankFilters filters, bool classics, std::size_t top) {
    // Held by shared_ptr, so the future hands the result back without copying the names.
    auto outcome = std::make_shared<RankedNamesPage::Outcome>();
    outcome->classics = classics;
    // The request is read here, before the seed is moved into the outcome on the next line;
    // swapping the two lines would let PrepareRank read a moved-from seed.
    const Result<generation::RankInputs> inputs = generation::PrepareRank(tables, seed.request);
    outcome->seed = std::move(seed);
    if (!inputs) {
        outcome->error = inputs.error();
        return outcome;
    }
    generation::RankOutcome ranked;
    if (classics) {
        // Every name the classics can give from the library's characters, over all books.
        const std::unordered_set<GbkText> library(inputs->library.begin(), inputs->library.end());
        const auto draw = generation::ClassicsDraw::Make(
            tables.classics(), {}, [&](GbkView character) { return library.contains(GbkText{character}); },
            inputs->fixedChar);
        if (!draw) {
            outcome->error = draw.error();
            return outcome;
        }
        ranked = generation::RankClassicsNames(tables, *inputs, *draw, filters, top);
    } else {
        ranked = generation::RankNames(tables, *inputs, filters, top);
        // The count of passing names is worked out only for the library source, so a classics
        // outcome leaves passing empty.
        outcome->passing = generation::CountPassingNames(tables, *inputs, filters);
    }
    // Every name says its 推荐度 and what the table shows of it, worked out here rather than on the window's thread.
    generation::JudgeQuality(tables, *inputs, ranked);
    outcome->names.details.reserve(ranked.names.size());
    for (const generation::RankedName& name : ranked.names) {
        // Each name gets exactly one detail, in ranked order, so details[i] belongs to names[i].
        outcome->names.details.push_back(analysis::DescribeName(tables, inputs->surname, name.given, inputs->sex));
    }
    // The chart is filled only when the birth fields form a valid moment. Otherwise it stays empty
    // and finishRanking clears the picture.
    if (const auto moment = BirthMoment::make(outcome->seed.request.birth)) {
        analysis::FavourableElements chart = analysis::ComputeFavourableElements(tables, *moment);
        // Elements the user typed replace the favourable ones worked out from the birth moment.
        if (outcome->seed.request.favourableElements) {
            chart = analysis::WithUserFavourable(std::move(chart), *outcome->seed.request.favourableElements);
        }
        outcome->names.chart = std::move(chart);
    }
    outcome->names.surname = inputs->surname;
    outcome->names.sex = inputs->sex;
    // GBK gives a Chinese character two bytes, so this keeps the first missing element's
    // character. An empty string stays empty.
    outcome->names.firstMissing = GbkText{inputs->missing.view().substr(0, 2)};
    outcome->names.names = std::move(ranked.names);
    outcome->formable = ranked.formable;
    return outcome;
}

} // namespace

// Copies the naming page's surname, sex and birth. The fixed character is copied only when its
// option is checked. The length comes from lengthSetting, and the typed date texts are kept for
// opening details later. source is left unset, so startRanking takes it from this page's combo.
Result<RankSeed> NamingInputsOf(const NamingPage& naming) {
    Result<generation::StartRequest> start = naming.startRequest();
    if (!start) {
        return start.error();
    }
    RankSeed seed;
    seed.request.surname = start->surname;
    seed.request.sex = start->sex;
    seed.request.birth = start->birth;
    if (start->fixedCharOption) {
        seed.request.fixedChar = start->fixedChar;
    }
    seed.request.length = naming.lengthSetting();
    seed.request.position = naming.settings().position;
    seed.date = naming.dateTexts();
    return seed;
}

RankedNamesPage::RankedNamesPage(const knowledge::KnowledgeTables& tables, Messages& messages,
                                 std::vector<std::filesystem::path> libraryFolders, RankSeedReader inputs,
                                 UserFiles& files, QWidget* parent)
    : QWidget(parent), m_tables(tables), m_messages(messages), m_libraryFolders(std::move(libraryFolders)),
      m_inputs(std::move(inputs)), m_files(files) {
    setObjectName(QStringLiteral("精选名字"));
    buildFilters();
    buildTable();
    connect(&m_files, &UserFiles::shortlistAdded, this, &RankedNamesPage::shortlistAdded);
}

RankedNamesPage::~RankedNamesPage() {
    // A ranking reads the tables; it must end before they may go.
    for (auto* watcher : m_superseded) {
        // Each wait blocks the window's thread until that ranking has returned.
        watcher->waitForFinished();
    }
    if (m_pending != nullptr) {
        m_pending->waitForFinished();
    }
}

void RankedNamesPage::buildFilters() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);

    const auto check = [this](const char* name, const QString& caption) {
        auto* box = new QCheckBox(caption, this);
        box->setObjectName(QString::fromUtf8(name));
        return box;
    };
    const auto label = [this](const QString& caption) { return new QLabel(caption, this); };

    // First row: the order, where names come from, the score and the strokes.
    auto* row1 = new QHBoxLayout;
    m_order = new QComboBox(this);
    m_order->setObjectName(QStringLiteral("组合框_排序"));
    m_order->addItems({QStringLiteral("推荐"), QStringLiteral("评分")});
    m_order->setToolTip(
        QStringLiteral("推荐：按推荐度（寓意、搭配、音韵、五行喜用等综合）排列；评分：按五格评分排列。"));
    m_source = new QComboBox(this);
    m_source->setObjectName(QStringLiteral("组合框_排名来源"));
    m_source->addItems({QStringLiteral("字库"), QStringLiteral("诗词")});
    m_minScore = new QSpinBox(this);
    m_minScore->setObjectName(QStringLiteral("数值框_最低分"));
    // At the minimum of 0 the box shows 不限, and readFilters sets no minScore for it. A value of 60
    // sets minScore to 60.
    m_minScore->setRange(0, 100);
    m_minScore->setSpecialValueText(QStringLiteral("不限"));
    m_maxStrokes = new QSpinBox(this);
    m_maxStrokes->setObjectName(QStringLiteral("数值框_笔画"));
    m_maxStrokes->setRange(0, 99);
    m_maxStrokes->setSpecialValueText(QStringLiteral("不限"));
    m_sound = new QComboBox(this);
    m_sound->setObjectName(QStringLiteral("组合框_音韵"));
    // readFilters maps these by index: 0 gives Off, 1 gives NotUnsuitable and 2 gives GoodOnly.
    // The items must stay in this order.
    m_sound->addItems({QStringLiteral("不限"), QStringLiteral("不含不宜"), QStringLiteral("只要好")});
    row1->addWidget(label(QStringLiteral("排序")));
    row1->addWidget(m_order);
    row1->addSpacing(12);
    row1->addWidget(label(QStringLiteral("取名来源")));
    row1->addWidget(m_source);
    row1->addSpacing(12);
    row1->addWidget(label(QStringLiteral("最低分")));
    row1->addWidget(m_minScore);
    row1->addSpacing(12);
    row1->addWidget(label(QStringLiteral("名字笔画不超过")));
    row1->addWidget(m_maxStrokes);
    row1->addSpacing(12);
    row1->addWidget(label(QStringLiteral("音韵")));
    row1->addWidget(m_sound);
    row1->addStretch();

    // Second row: the filters on characters.
    auto* row2 = new QHBoxLayout;
    m_favoured = check("选择框_含偏好字", QStringLiteral("含偏好字"));
    m_withSource = check("选择框_有出处", QStringLiteral("有诗词出处"));
    m_levels12 = check("选择框_一二级字", QStringLiteral("只用一、二级常用字"));
    m_suppliesMissing = check("选择框_补缺", QStringLiteral("补八字所缺五行"));
    m_favourable = check("选择框_喜用五行", QStringLiteral("含喜用五行之字"));
    m_allowDoubled = check("选择框_允许叠字", QStringLiteral("允许叠字"));
    m_allowDoubled->setToolTip(QStringLiteral("女孩名可用两个相同的字（如“依依”）；男孩名不用叠字。"));
    for (QCheckBox* box : {m_favoured, m_withSource, m_levels12, m_suppliesMissing, m_favourable, m_allowDoubled}) {
        row2->addWidget(box);
        row2->addSpacing(8);
    }
    row2->addStretch();

    // Third row: the meaning words and the buttons.
    auto* row3 = new QHBoxLayout;
    m_meaning = new QLineEdit(this);
    m_meaning->setObjectName(QStringLiteral("编辑框_寓意"));
    m_meaning->setPlaceholderText(QStringLiteral("如：光 智 安（字义含其中任一词）"));
    m_elements = new QLineEdit(this);
    m_elements->setObjectName(QStringLiteral("编辑框_喜用五行"));
    m_elements->setPlaceholderText(QStringLiteral("按八字推算"));
    m_elements->setToolTip(QStringLiteral("可自行指定喜用五行，如“水木”；留空则按出生时间推算。"));
    m_elements->setMaximumWidth(110);
    m_start = new QPushButton(QStringLiteral("开始排名"), this);
    m_start->setObjectName(QStringLiteral("按钮_开始排名"));
    m_more = new QPushButton(QStringLiteral("更多"), this);
    m_more->setObjectName(QStringLiteral("按钮_更多"));
    // More becomes enabled only when a ranking fills all m_top rows.
    m_more->setEnabled(false);
    row3->addWidget(label(QStringLiteral("寓意")));
    row3->addWidget(m_meaning, 1);
    row3->addSpacing(12);
    row3->addWidget(label(QStringLiteral("喜用五行")));
    row3->addWidget(m_elements);
    row3->addSpacing(12);
    row3->addWidget(m_start);
    row3->addWidget(m_more);

    layout->addLayout(row1);
    layout->addLayout(row2);
    layout->addLayout(row3);

    connect(m_start, &QPushButton::clicked, this, [this] { startRanking(kFirstTop); });
    // More doubles the request and ranks again from the start. With m_top at 100, the new ranking
    // asks for 200.
    connect(m_more, &QPushButton::clicked, this, [this] { startRanking(m_top * 2); });
    connect(m_meaning, &QLineEdit::returnPressed, this, [this] { startRanking(kFirstTop); });
    connect(m_elements, &QLineEdit::returnPressed, this, [this] { startRanking(kFirstTop); });
}

void RankedNamesPage::buildTable() {
    // The cast relies on buildFilters having run first and installed a QVBoxLayout on the page,
    // which the constructor's call order provides.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    auto* statusRow = new QHBoxLayout;
    m_status =
        new QLabel(QStringLiteral("按“宝宝取名”页的姓、性别、出生时间和名字字数排名；双击名字可查看详细评测。"), this);
    m_status->setObjectName(QStringLiteral("标签_排名状态"));
    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("进度条_排名"));
    // A range of 0 to 0 turns the bar into a busy indicator with no progress value.
    m_busy->setRange(0, 0);
    m_busy->setMaximumWidth(120);
    m_busy->setMaximumHeight(14);
    m_busy->setTextVisible(false);
    m_busy->hide();
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_busy);
    layout->addLayout(statusRow);

    m_model = new RankedNamesModel(this);
    m_sorted = new QSortFilterProxyModel(this);
    m_sorted->setSourceModel(m_model);
    // Columns sort by SortRole. As the footer hint says, sorting the name column in ascending
    // order gives back the ranking order.
    m_sorted->setSortRole(RankedNamesModel::SortRole);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("表格_精选名字"));
    m_table->setModel(m_sorted);
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(RankedNamesModel::NameColumn, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->setDefaultSectionSize(24);
    m_table->verticalHeader()->hide();
    QHeaderView* header = m_table->horizontalHeader();
    header->setStretchLastSection(false);
    // The meanings take what the other columns leave, so that every column stays in view.
    const int widths[RankedNamesModel::kColumns] = {84, 52, 40, 220, 150, 40, 120, 0, 40};
    for (int column = 0; column < RankedNamesModel::kColumns; ++column) {
        if (column == RankedNamesModel::MeaningColumn) {
            header->setSectionResizeMode(column, QHeaderView::Stretch);
        } else {
            header->resizeSection(column, widths[column]);
        }
    }
    // Beside the table: the picture of the birth chart's element strengths, and the selected name whole.
    m_chart = new ElementStrengthChart(this);
    m_chart->setObjectName(QStringLiteral("图表_五行强弱"));
    m_detail = new QTextBrowser(this);
    m_detail->setObjectName(QStringLiteral("文本_名字详情"));
    m_detail->setOpenLinks(false);
    m_detail->setPlaceholderText(QStringLiteral("选中一个名字，这里显示它的推荐度、评分构成、字义、出处和音韵。"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("分隔_精选名字"));
    auto* side = new QWidget(this);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->setSpacing(6);
    sideLayout->addWidget(m_chart);
    sideLayout->addWidget(m_detail, 1);
    splitter->addWidget(m_table);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    layout->addWidget(splitter, 1);

    auto* footer = new QHBoxLayout;
    m_addToShortlist = new QPushButton(QStringLiteral("加入备选名单"), this);
    m_addToShortlist->setObjectName(QStringLiteral("按钮_加入备选"));
    m_addToShortlist->setEnabled(false);
    auto* hint =
        new QLabel(QStringLiteral("双击名字可查看详细评测；点击表头可按该栏排序，点击“名字”恢复排名顺序。"), this);
    hint->setObjectName(QStringLiteral("标签_排名提示"));
    footer->addWidget(m_addToShortlist);
    footer->addSpacing(8);
    footer->addWidget(hint, 1);
    layout->addLayout(footer);

    connect(m_table, &QTableView::doubleClicked, this, &RankedNamesPage::activate);
    connect(m_addToShortlist, &QPushButton::clicked, this, &RankedNamesPage::addSelectedToShortlist);
    // A change of selection updates both the add button and the detail pane. Moving the current
    // row inside an unchanged selection still refreshes the detail through the next connection.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        syncAddButton();
        showDetail();
    });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &RankedNamesPage::showDetail);
}

Result<generation::RankFilters> RankedNamesPage::readFilters(const userdata::Preferences& preferences) const {
    generation::RankFilters filters;
    // The minimum counts as no filter, so only values above it set one.
    if (m_minScore->value() > m_minScore->minimum()) {
        filters.minScore = m_minScore->value();
    }
    if (m_maxStrokes->value() > m_maxStrokes->minimum()) {
        filters.maxStrokes = m_maxStrokes->value();
    }
    if (m_favoured->isChecked()) {
        // Asking for favoured characters while the list is empty is an error, rather than a filter
        // that no name can pass.
        if (preferences.favoured.empty()) {
            return Error{std::string(message::kNoFavouredCharacters)};
        }
        filters.favoured = preferences.favoured;
    }
    filters.sound = m_sound->currentIndex() == 2   ? generation::SoundFilter::GoodOnly
                    : m_sound->currentIndex() == 1 ? generation::SoundFilter::NotUnsuitable
                                                   : generation::SoundFilter::Off;
    filters.withSource = m_withSource->isChecked();
    filters.levels12 = m_levels12->isChecked();
    filters.suppliesMissing = m_suppliesMissing->isChecked();
    filters.favourable = m_favourable->isChecked();
    auto words = MeaningWords(m_meaning->text());
    if (!words) {
        return words.error();
    }
    filters.meaningWords = std::move(words).value();
    return filters;
}

std::optional<Error> RankedNamesPage::readQualityChoices(const userdata::Preferences& preferences,
                                                         generation::RankRequest& request) const {
    request.order = m_order->currentIndex() == 1 ? generation::RankOrder::Score : generation::RankOrder::Quality;
    // The favoured list goes into the request even when the 含偏好字 box is unchecked; only the filter
    // depends on the box.
    request.favoured = preferences.favoured;
    request.allowDoubled = m_allowDoubled->isChecked();
    // An empty box clears any elements already in the request, so the birth chart decides them.
    const QString named = m_elements->text().trimmed();
    if (named.isEmpty()) {
        request.favourableElements.reset();
        return std::nullopt;
    }
    auto gbk = ToGbk(named);
    if (!gbk) {
        return gbk.error();
    }
    auto elements = analysis::ParseElementNames(*gbk);
    if (!elements) {
        return elements.error();
    }
    request.favourableElements = std::move(elements).value();
    return std::nullopt;
}

// Every check comes before anything changes. A failure shows its message and leaves the table, the
// status line and any running ranking as they were.
void RankedNamesPage::startRanking(int top) {
    Result<RankSeed> read = m_inputs();
    if (!read) {
        ShowError(m_messages, this, read.error());
        return;
    }
    RankSeed seed = std::move(read).value();
    // The user's lists: avoided characters and sounds leave the library, favoured ones may be asked for.
    if (const std::string& warning = m_files.preferencesWarning(); !warning.empty()) {
        // The warning is shown, but the ranking goes ahead with the lists as loaded.
        m_messages.show(this, QString::fromStdString(warning), MessageIcon::Warning);
    }
    const userdata::Preferences* preferences = &m_files.preferences();
    Result<generation::RankFilters> filters = readFilters(*preferences);
    if (!filters) {
        ShowError(m_messages, this, filters.error());
        return;
    }
    if (const std::optional<Error> error = readQualityChoices(*preferences, seed.request)) {
        ShowError(m_messages, this, *error);
        return;
    }
    seed.request.libraryFolders = m_libraryFolders;
    seed.request.avoidance = AvoidanceOf(*preferences);
    // A source already set by the seed reader is kept. Only an unset source is taken from this
    // page's combo.
    if (!seed.source) {
        seed.source = m_source->currentIndex() == kClassicsSource ? NameSource::Classics : NameSource::Library;
    }
    const bool classics = *seed.source == NameSource::Classics;

    // finishRanking compares the number of names shown against this m_top.
    m_top = top;
    if (m_pending == nullptr) {
        // What the page says of the ranking shown, for a new one that fails.
        m_statusShown = m_status->text();
        m_moreShown = m_more->isEnabled();
    } else {
        // The newer request wins: the older one runs out unseen.
        m_pending->disconnect(this);
        m_superseded.push_back(m_pending);
    }
    auto* watcher = new QFutureWatcher<std::shared_ptr<Outcome>>(this);
    m_pending = watcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] { finishRanking(watcher); });
    // The tables are passed by reference and read on the worker thread. The seed and filters are
    // moved into the task.
    watcher->setFuture(QtConcurrent::run(Rank, std::cref(m_tables), std::move(seed), std::move(filters).value(),
                                         classics, static_cast<std::size_t>(top)));
    showWorking(true);
}

void RankedNamesPage::finishRanking(QFutureWatcher<std::shared_ptr<Outcome>>* watcher) {
    // Superseded rankings that have ended are let go.
    std::erase_if(m_superseded, [](QFutureWatcher<std::shared_ptr<Outcome>>* old) {
        if (!old->isFinished()) {
            return false;
        }
        old->deleteLater();
        return true;
    });
    if (watcher != m_pending) {
        return;
    }
    m_pending = nullptr;
    watcher->deleteLater();
    showWorking(false);
    // Reading the result after deleteLater is fine here, because the deletion waits for the event
    // loop.
    const std::shared_ptr<Outcome> outcome = watcher->result();
    if (outcome->error) {
        // Puts back the status line and the More state saved when the ranking started, so the
        // earlier table's description stays.
        m_status->setText(m_statusShown);
        m_more->setEnabled(m_moreShown);
        ShowError(m_messages, this, *outcome->error);
        emit rankingFinished();
        return;
    }
    const std::size_t shown = outcome->names.names.size();
    if (outcome->names.chart) {
        m_chart->setElements(*outcome->names.chart);
    } else {
        m_chart->clear();
    }
    m_shownSeed = std::move(outcome->seed);
    m_model->show(std::move(outcome->names));
    // A fresh ranking is shown in ranking order, scrolled to the top, whatever column was sorted
    // before.
    m_table->sortByColumn(RankedNamesModel::NameColumn, Qt::AscendingOrder);
    m_table->scrollToTop();
    // The Chinese locale groups digits, so 1234567 reads "1,234,567".
    const QLocale locale(QLocale::Chinese, QLocale::China);
    QString status = QStringLiteral("%1可组成 %2 个名字，")
                         .arg(outcome->classics ? QStringLiteral("从诗词中") : QStringLiteral("字库"),
                              locale.toString(qulonglong(outcome->formable)));
    // The passing count appears only for library rankings that list at least one name. "约" marks a
    // count that is not exact.
    if (outcome->passing && shown > 0) {
        status += QStringLiteral("符合所选条件的%1 %2 个，")
                      .arg(outcome->passing->exact ? QString() : QStringLiteral("约"),
                           locale.toString(qulonglong(outcome->passing->names)));
    }
    // For example, with m_top at 50: 0 names gives the "no names" text, 30 names are "all listed",
    // and 50 names are "the best 50", which also enables More.
    status += shown == 0                                ? QStringLiteral("没有名字符合所选条件。")
              : shown < static_cast<std::size_t>(m_top) ? QStringLiteral("符合条件的 %1 个全部列出。").arg(shown)
                                                        : QStringLiteral("列出最好的 %1 个。").arg(shown);
    m_status->setText(status);
    m_more->setEnabled(shown == static_cast<std::size_t>(m_top));
    syncAddButton();
    showDetail();
    emit rankingFinished();
}

// Switching off only hides the bar. finishRanking writes the status line itself.
void RankedNamesPage::showWorking(bool working) {
    m_busy->setVisible(working);
    if (working) {
        m_status->setText(QStringLiteral("正在排名……"));
        m_more->setEnabled(false);
    }
}

std::vector<int> RankedNamesPage::selectedRanks() const {
    std::vector<int> ranks;
    for (const QModelIndex& row : m_table->selectionModel()->selectedRows()) {
        // Proxy rows are mapped back to model rows, which are the ranks. Sorting them makes the
        // shortlist take names in ranking order.
        ranks.push_back(m_sorted->mapToSource(row).row());
    }
    std::sort(ranks.begin(), ranks.end());
    return ranks;
}

void RankedNamesPage::showDetail() {
    const QModelIndex current = m_table->selectionModel()->currentIndex();
    // Details are shown only when the current row is also selected, so deselecting it with
    // Ctrl-click empties the pane.
    const bool selected = current.isValid() && m_table->selectionModel()->isRowSelected(current.row(), {});
    m_detail->setHtml(selected ? m_model->detailHtml(m_sorted->mapToSource(current).row()) : QString());
}

void RankedNamesPage::activate(const QModelIndex& index) {
    if (!index.isValid() || !m_shownSeed) {
        return;
    }
    const int rank = m_sorted->mapToSource(index).row();
    // Sends the surname, length and date texts of the ranking on screen, not whatever the naming
    // page holds now.
    emit nameActivated(
        {FromGbk(m_model->names().surname), m_model->listedRow(rank), m_shownSeed->request.length, m_shownSeed->date});
}

void RankedNamesPage::addSelectedToShortlist() {
    const std::vector<int> ranks = selectedRanks();
    // A nonzero ticket means an add is still running, so the click is ignored.
    if (ranks.empty() || !m_shownSeed || m_addTicket != 0) {
        return;
    }
    const generation::RankRequest& ranked = m_shownSeed->request;
    std::vector<userdata::ShortlistEntry> entries;
    for (const int rank : ranks) {
        const generation::ListedRow row = m_model->listedRow(rank);
        generation::ShortlistRequest request;
        request.surname = m_model->names().surname;
        request.given = row.givenName;
        request.sex = ranked.sex;
        request.birth = ranked.birth;
        request.fixedChar = ranked.fixedChar;
        request.position = ranked.position;
        request.source = m_shownSeed->source.value_or(NameSource::Library);
        Result<userdata::ShortlistEntry> entry = generation::BuildShortlistEntry(m_tables, request);
        if (!entry) {
            // The names before it are added still.
            ShowError(m_messages, this, entry.error());
            break;
        }
        entries.push_back(std::move(entry).value());
    }
    if (entries.empty()) {
        return;
    }
    // The ticket identifies the answer to this add, and the button stays disabled until that
    // answer arrives.
    m_addTicket = m_files.addToShortlist(std::move(entries));
    m_status->setText(QStringLiteral("正在加入备选名单……"));
    syncAddButton();
}

void RankedNamesPage::shortlistAdded(int ticket, const QStringList& added, const QStringList& notices) {
    // Answers carrying any other ticket are ignored.
    if (ticket != m_addTicket) {
        return;
    }
    m_addTicket = 0;
    syncAddButton();
    if (!added.isEmpty()) {
        m_status->setText(added.size() == 1 ? QStringLiteral("“%1”已加入备选名单。").arg(added.front())
                                            : QStringLiteral("%1 个名字已加入备选名单：%2。")
                                                  .arg(added.size())
                                                  .arg(added.join(QStringLiteral("、"))));
    } else {
        // When nothing was added, the status saved when the last ranking started is put back.
        m_status->setText(m_statusShown);
    }
    if (!notices.isEmpty()) {
        // Each notice goes on its own line in a single message box.
        m_messages.show(this, notices.join(QLatin1Char('\n')), MessageIcon::Information);
    }
}

void RankedNamesPage::syncAddButton() {
    // One add at a time: the button waits while the shortlist file is being changed.
    m_addToShortlist->setEnabled(m_addTicket == 0 && !selectedRanks().empty());
}

} // namespace velmora::ui
