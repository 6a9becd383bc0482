// The tool windows (生辰八字, 汉字五行查询, 星座查询) and the program's icons.
#include "ui/dialogs/ToolWindows.h"

#include "analysis/BirthChart.h"
#include "analysis/StarSign.h"
#include "facilities/BirthMoment.h"
#include "knowledge/Elements.h"
#include "knowledge/KnowledgeTables.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/shell/Icons.h"
#include "ui/support/UiText.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>
#include <memory>

using namespace velmora;

namespace {

const QString kChartBoxName = QStringLiteral("生辰八字超级编辑框");

// Object name of the chart window's text box; ChartLines and the placement row both find the box
// by it.
BirthMoment Moment(int year, int month, int day, int hour) {
    // value() is taken without a check, so every year, month, day and hour passed here must be one
    // that BirthMoment::make accepts, such as a leap day in a leap year.
    return BirthMoment::make(year, month, day, hour).value();
}

// The window a row names, built alone as the toolbar would build it.
std::unique_ptr<QDialog> MakeWindow(const QString& kind, ui::Messages& messages) {
    // Any kind other than the first two yields the star-sign window; the data rows only ever pass
    // the three class names.
    if (kind == QStringLiteral("BaziWindow")) {
        // The chart window always opens on the same moment that
        // chart_showsTheNineLinesOfTheMomentInBlue and the screenshots use.
        return std::make_unique<ui::BaziWindow>(test::Tables(), Moment(2019, 5, 5, 5));
    }
    if (kind == QStringLiteral("CharElementWindow")) {
        // Only the element window is given messages; the other two windows never see the argument.
        return std::make_unique<ui::CharElementWindow>(test::Tables(), messages);
    }
    return std::make_unique<ui::StarSignWindow>(test::Tables());
}

QStringList ChartLines(ui::BaziWindow& window) {
    // The whole box is read as plain text and cut at each '\n', so each element of the result is
    // one chart line.
    QStringList lines = test::Child<QTextEdit>(&window, kChartBoxName)->toPlainText().split(QLatin1Char('\n'));
    // Splitting text that ends in a break leaves a final empty string, e.g. "a\nb\n" gives "a",
    // "b", "". Dropping it makes the count match the chart's own lines.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast(); // the break that ends the last line
    }
    return lines;
}

// The lines the chart window should show for moment, straight from the chart.
QStringList ExpectedChartLines(const BirthMoment& moment) {
    QStringList lines;
    for (const GbkText& line : analysis::BirthChartLines(test::Tables(), moment)) {
        // FromGbk turns a core line end into '\n' (see UiTextTest), and removing that '\n' makes
        // each expected line comparable with a line split out of the box.
        lines << ui::FromGbk(line).remove(QLatin1Char('\n'));
    }
    return lines;
}

QString ElementOf(const char* utf8) {
    // The expected answer comes from the same knowledge lookup on the same GBK text, for rows
    // whose answer is not written out by hand.
    return ui::FromGbk(knowledge::CharacterElement(test::Tables(), test::G(utf8)));
}

// Drives the element window as a user would: type into 编辑框1, click 按钮1, read 标签4. A lookup that
// changes nothing returns whatever the label already held.
QString Ask(ui::CharElementWindow& window, const QString& typed) {
    test::Child<QLineEdit>(&window, QStringLiteral("编辑框1"))->setText(typed);
    test::Child<QPushButton>(&window, QStringLiteral("按钮1"))->click();
    return test::Child<QLabel>(&window, QStringLiteral("标签4"))->text();
}

QString Ask(ui::StarSignWindow& window, int month, int day) {
    // setCurrentText selects an existing item whose text matches. Every day from 1 to 31 is
    // listed, so any day a row passes can be picked.
    test::Child<QComboBox>(&window, QStringLiteral("组合框1"))->setCurrentText(QString::number(month));
    test::Child<QComboBox>(&window, QStringLiteral("组合框2"))->setCurrentText(QString::number(day));
    test::Child<QPushButton>(&window, QStringLiteral("按钮1"))->click();
    return test::Child<QLabel>(&window, QStringLiteral("标签1"))->text();
}

// A tile counts as blank when it has fewer than three distinct colours or its centre pixel is not
// fully opaque. For example, an all-transparent 32×32 pixmap has one colour and is blank.
bool IsBlank(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Gathers every distinct pixel value; a 32×32 image gives at most 1024.
            colours.insert(image.pixel(x, y));
        }
    }
    // A tile with a glyph on it has its own colour, the glyph's and the shading between them.
    return colours.size() < 3 || qAlpha(image.pixel(image.width() / 2, image.height() / 2)) != 255;
}

// Writes a picture of window into the folder VELMORA_SCREENSHOT_DIR names; mkpath creates the
// folder when it is not there yet.
void Save(QWidget& window, const QString& file) {
    const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    QDir().mkpath(folder);
    // Showing the window first lays it out and polishes it before grab() takes the picture.
    window.show();
    // A QVERIFY inside a helper returns only from the helper. A failed save marks the test failed,
    // but the calling slot carries on with its next window.
    QVERIFY(window.grab().save(QDir(folder).filePath(file)));
}

} // namespace

class ToolWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // Sizes, caption widths and label heights below all depend on font metrics, so the program's
    // fonts are installed once before any test runs.
    void initTestCase() { test::SetUpProgramFonts(); }

    // --- every window ---

    void window_hasItsTitleAndSize_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        // The star-sign row's size is a width and a least height, since that window's height
        // follows its text.
        QTest::addColumn<QSize>("size");
        QTest::newRow("chart") << "BaziWindow"
                               << "生辰八字" << QSize(486, 356);
        QTest::newRow("element") << "CharElementWindow"
                                 << "汉字五行查询" << QSize(292, 131);
        QTest::newRow("star sign, at least") << "StarSignWindow"
                                             << "星座查询" << QSize(203, 270);
    }
    void window_hasItsTitleAndSize() {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        QFETCH(QSize, size);
        // Every row builds a RecordedMessages, even though only the element window uses it, so
        // MakeWindow always has one to pass.
        test::RecordedMessages messages;
        const auto window = MakeWindow(kind, messages);
        QCOMPARE(window->windowTitle(), title);
        if (kind == QStringLiteral("StarSignWindow")) {
            QCOMPARE(window->width(), size.width());
            QVERIFY(window->height() >= size.height()); // grows with the longest sign's text
        } else {
            QCOMPARE(window->size(), size);
        }
        // All three windows must be modal dialogs.
        QVERIFY(window->isModal());
    }

    void window_placesItsNamedControls_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QString>("text");
        // Its expected text is empty, but a QTextEdit matches none of the text checks in the test,
        // so only the class and geometry of the chart box are compared.
        QTest::newRow("chart box") << "BaziWindow" << kChartBoxName << "QTextEdit" << QRect(8, 8, 456, 312) << "";
        QTest::newRow("prompt") << "CharElementWindow"
                                << "标签1"
                                << "QLabel" << QRect(8, 16, 112, 20) << "请输入要查询的汉字";
        QTest::newRow("character box") << "CharElementWindow"
                                       << "编辑框1"
                                       << "QLineEdit" << QRect(128, 8, 72, 24) << "";
        QTest::newRow("element query") << "CharElementWindow"
                                       << "按钮1"
                                       << "QPushButton" << QRect(208, 8, 64, 24) << "查询";
        QTest::newRow("element caption") << "CharElementWindow"
                                         << "标签3"
                                         << "QLabel" << QRect(16, 40, 88, 24) << "此汉字属性为：";
        // The element label already shows 木 before any query;
        // element_showsWoodInRedBoldBeforeTheFirstQuery checks its colour and weight.
        QTest::newRow("element") << "CharElementWindow"
                                 << "标签4"
                                 << "QLabel" << QRect(104, 40, 48, 24) << "木";
        QTest::newRow("advice") << "CharElementWindow"
                                << "标签2"
                                << "QLabel" << QRect(8, 72, 248, 24) << "八字喜用神是什么，取名应用相应属性补之。";
        // Both lists start on their first item, 1.
        QTest::newRow("months") << "StarSignWindow"
                                << "组合框1"
                                << "QComboBox" << QRect(16, 8, 56, 20) << "1";
        QTest::newRow("days") << "StarSignWindow"
                              << "组合框2"
                              << "QComboBox" << QRect(88, 8, 56, 20) << "1";
        // The blanks in this label push 月 and 日 to just right of the two lists;
        // starSign_unitsFollowTheirLists measures where they land.
        QTest::newRow("units") << "StarSignWindow"
                               << "标签2"
                               << "QLabel" << QRect(8, 2, 184, 32) << "           月          日";
    }
    void window_placesItsNamedControls() {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QFETCH(QString, className);
        QFETCH(QRect, place);
        QFETCH(QString, text);
        test::RecordedMessages messages;
        const auto window = MakeWindow(kind, messages);
        auto* control = test::Child<QWidget>(window.get(), name);
        QVERIFY(control != nullptr);
        // The class name is compared exactly, so a subclass of the expected class fails the row
        // even where the text checks below would accept it.
        QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
        QCOMPARE(control->geometry(), place);
        // Each control's text is read the way its class exposes it; a combo box is compared by its
        // current item.
        if (auto* label = qobject_cast<QLabel*>(control)) {
            QCOMPARE(label->text(), text);
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            QCOMPARE(combo->currentText(), text);
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            QCOMPARE(edit->text(), text);
        }
    }

    // Captions drawn in the program's fonts must not be cut off by the places they were given.
    void window_showsEveryCaptionWhole_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("element") << "CharElementWindow";
        QTest::newRow("star sign") << "StarSignWindow";
    }
    void window_showsEveryCaptionWhole() {
        QFETCH(QString, kind);
        test::RecordedMessages messages;
        const auto window = MakeWindow(kind, messages);
        // Labels are measured as built, before any query, so the star-sign description label is
        // still empty here; its text is checked in starSign_everyDescriptionFitsItsLabel.
        for (auto* label : window->findChildren<QLabel*>()) {
            const QFontMetrics metrics(label->font());
            const QRect room = label->contentsRect();
            // horizontalAdvance is the caption's width in the label's own font. contentsRect
            // leaves out the frame, so the caption must fit in the room inside it.
            QVERIFY2(metrics.horizontalAdvance(label->text()) <= room.width(), qPrintable(label->objectName()));
            QVERIFY2(metrics.height() <= room.height(), qPrintable(label->objectName()));
        }
        for (auto* button : window->findChildren<QPushButton*>()) {
            const QFontMetrics metrics(button->font());
            // Eight pixels are left for the button's border and padding; a 64-pixel button can
            // hold text up to 56 pixels wide.
            QVERIFY2(metrics.horizontalAdvance(button->text()) + 8 <= button->width(), qPrintable(button->text()));
        }
    }

    // --- 生辰八字 ---

    void chart_showsTheNineLinesOfTheMomentInBlue() {
        const BirthMoment moment = Moment(2019, 5, 5, 5);
        ui::BaziWindow window(test::Tables(), moment);
        // Comparing with the analysis layer's lines for the same moment means the window may
        // neither add, drop nor change a line.
        QCOMPARE(ChartLines(window), ExpectedChartLines(moment));
        QCOMPARE(ChartLines(window).size(), 9);
        auto* box = test::Child<QTextEdit>(&window, kChartBoxName);
        // The chart is for reading only; the user cannot type into it.
        QVERIFY(box->isReadOnly());
        // Every fragment of every block is checked, so any run of text in another colour or size
        // fails the test.
        for (QTextBlock block = box->document()->begin(); block.isValid(); block = block.next()) {
            for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
                const QTextCharFormat format = fragment.fragment().charFormat();
                QCOMPARE(format.foreground().color(), QColor(0, 0, 255));
                QCOMPARE(format.fontPointSize(), 9.0);
            }
        }
    }

    void chart_openedTwiceForOneMomentShowsTheSameChart() {
        // A leap day is used, a moment that make accepts only because the year is a leap year.
        const BirthMoment moment = Moment(2020, 2, 29, 23);
        ui::BaziWindow first(test::Tables(), moment);
        ui::BaziWindow second(test::Tables(), moment);
        // Building two windows from one moment must give identical text, so the chart depends on
        // nothing but the moment and the tables.
        QCOMPARE(ChartLines(second), ChartLines(first));
    }

    // 立春 2019 fell on 4 February at 11:14: the year pillar, and with it the animal, changes then.
    void chart_changesTheAnimalAtTheStartOfSpring_data() {
        QTest::addColumn<int>("hour");
        QTest::addColumn<QString>("animalLine");
        // Hours 10 and 12 fall on either side of the time named in the comment above.
        QTest::newRow("before 立春") << 10 << "属相：狗";
        QTest::newRow("after 立春") << 12 << "属相：猪";
    }
    void chart_changesTheAnimalAtTheStartOfSpring() {
        QFETCH(int, hour);
        QFETCH(QString, animalLine);
        ui::BaziWindow window(test::Tables(), Moment(2019, 2, 4, hour));
        // value(0) gives an empty string when there are no lines, so an empty box fails the
        // comparison and does not crash.
        QCOMPARE(ChartLines(window).value(0), animalLine);
    }

    // --- 汉字五行查询 ---

    void element_showsWoodInRedBoldBeforeTheFirstQuery() {
        test::RecordedMessages messages;
        ui::CharElementWindow window(test::Tables(), messages);
        const auto* label = test::Child<QLabel>(&window, QStringLiteral("标签4"));
        // 木 is shown before any lookup, in pure red and in bold.
        QCOMPARE(label->text(), QStringLiteral("木"));
        QCOMPARE(label->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QVERIFY(label->font().bold());
    }

    void element_namesTheElementOfTheWholeTypedText_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("element");
        QTest::newRow("文 settles on 水") << "文"
                                          << "水";
        QTest::newRow("章 settles on 火") << "章"
                                          << "火";
        QTest::newRow("金") << "金"
                            << "金";
        QTest::newRow("a letter has none") << "a"
                                           << "";
        QTest::newRow("nothing typed") << ""
                                       << "";
        // The leading-blank and several-character rows take their answers from ElementOf, so each
        // row holds whatever the lookup makes of the whole text.
        QTest::newRow("blank before the character") << " 文" << ElementOf(" 文");
        // Several characters are looked up as one text, not by their first character.
        QTest::newRow("文章") << "文章" << ElementOf("文章");
        QTest::newRow("王小明") << "王小明" << ElementOf("王小明");
    }
    void element_namesTheElementOfTheWholeTypedText() {
        QFETCH(QString, typed);
        QFETCH(QString, element);
        test::RecordedMessages messages;
        ui::CharElementWindow window(test::Tables(), messages);
        QCOMPARE(Ask(window, typed), element);
        // No row produces a message, not even a letter or empty text; those only leave the element
        // empty.
        QVERIFY(messages.texts.isEmpty());
    }

    // Keeps the 文章 row above meaningful: it tells a whole-text lookup from a first-character one only while the two
    // answers differ.
    void element_wholeTextRowDiffersFromItsFirstCharacter() { QVERIFY(ElementOf("文章") != ElementOf("文")); }

    void element_characterOutsideGbkIsReportedAndKeepsTheLastAnswer() {
        test::RecordedMessages messages;
        ui::CharElementWindow window(test::Tables(), messages);
        QCOMPARE(Ask(window, QStringLiteral("章")), QStringLiteral("火"));
        // 😀 lies outside GBK, so the text cannot be converted. The label keeps 火 from the query
        // before it, and one warning naming the character is recorded.
        QCOMPARE(Ask(window, QStringLiteral("文😀")), QStringLiteral("火"));
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.texts.first().contains(QStringLiteral("😀")), qPrintable(messages.texts.first()));
        QCOMPARE(messages.icons.first(), ui::MessageIcon::Warning); // as everywhere for text GBK cannot hold
    }

    void element_enterInTheBoxAsksAsTheButtonDoes() {
        test::RecordedMessages messages;
        ui::CharElementWindow window(test::Tables(), messages);
        window.show();
        auto* box = test::Child<QLineEdit>(&window, QStringLiteral("编辑框1"));
        box->setText(QStringLiteral("文"));
        // Return in the box runs the same lookup as clicking 按钮1.
        QTest::keyClick(box, Qt::Key_Return);
        // 文 gives 水, as in the data rows above, so the label shows that the lookup ran.
        QCOMPARE(test::Child<QLabel>(&window, QStringLiteral("标签4"))->text(), QStringLiteral("水"));
        QVERIFY(window.isVisible()); // asking does not close the window
    }

    // --- 星座查询 ---

    void starSign_listsEveryMonthAndDayAndStartsAtTheFirstOfJanuary() {
        ui::StarSignWindow window(test::Tables());
        auto* months = test::Child<QComboBox>(&window, QStringLiteral("组合框1"));
        auto* days = test::Child<QComboBox>(&window, QStringLiteral("组合框2"));
        // The day list is not trimmed to the month: 31 days are listed for every month, which is
        // why 2/30 and 9/31 can be picked.
        QCOMPARE(months->count(), 12);
        QCOMPARE(days->count(), 31);
        for (int index = 0; index < days->count(); ++index) {
            QCOMPARE(days->itemText(index), QString::number(index + 1));
        }
        QCOMPARE(months->itemText(11), QStringLiteral("12"));
        // 标签1 stays empty until the first query.
        QVERIFY(test::Child<QLabel>(&window, QStringLiteral("标签1"))->text().isEmpty());
    }

    void starSign_queryAtOnceDescribesCapricorn() {
        ui::StarSignWindow window(test::Tables());
        // Clicking with both lists still on their first items queries 1 and 1.
        test::Child<QPushButton>(&window, QStringLiteral("按钮1"))->click();
        const QString shown = test::Child<QLabel>(&window, QStringLiteral("标签1"))->text();
        QVERIFY2(shown.startsWith(QStringLiteral("1月1日\n魔蝎座\n耐心\n")), qPrintable(shown));
        QVERIFY(shown.endsWith(QStringLiteral("深思熟虑的人")));
        // The core's text carries '\r' line ends, and none may reach the label.
        QVERIFY(!shown.contains(QLatin1Char('\r')));
        // The whole label must equal the analysis text for month 1, day 1 once decoded from GBK.
        QCOMPARE(shown, ui::FromGbk(analysis::StarSignText(test::Tables(), 1, 1)));
    }

    void starSign_namesTheSignOfThePickedDay_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("sign");
        // The rows sit on both sides of sign changes, including the change that crosses the end of
        // the year.
        QTest::newRow("4/20 last day of 白羊座") << 4 << 20 << "白羊座";
        QTest::newRow("4/21 first day of 金牛座") << 4 << 21 << "金牛座";
        QTest::newRow("12/21 射手座") << 12 << 21 << "射手座";
        QTest::newRow("12/22 魔蝎座 across the new year") << 12 << 22 << "魔蝎座";
        QTest::newRow("1/20 魔蝎座") << 1 << 20 << "魔蝎座";
        QTest::newRow("1/21 水瓶座") << 1 << 21 << "水瓶座";
        // Days no month has still get an answer from the tables; the expected sign is the one the
        // tables give.
        QTest::newRow("2/30 still answered") << 2 << 30 << "双鱼座";
        QTest::newRow("2/31 still answered") << 2 << 31 << "双鱼座";
        QTest::newRow("9/31 still answered") << 9 << 31 << "天平座";
    }
    void starSign_namesTheSignOfThePickedDay() {
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, sign);
        ui::StarSignWindow window(test::Tables());
        const QStringList lines = Ask(window, month, day).split(QLatin1Char('\n'));
        // The first line echoes the picked month and day; 4 and 20 give "4月20日".
        QCOMPARE(lines.value(0), QStringLiteral("%1月%2日").arg(month).arg(day));
        QCOMPARE(lines.value(1), sign);
        // More than three lines means at least two lines of description after the date and the
        // sign.
        QVERIFY(lines.size() > 3); // the description follows
    }

    // The label is as tall as the longest text needs and no taller; the button and the window follow it.
    void starSign_growsJustEnoughForTheLongestText() {
        ui::StarSignWindow window(test::Tables());
        const auto* label = test::Child<QLabel>(&window, QStringLiteral("标签1"));
        const auto* button = test::Child<QPushButton>(&window, QStringLiteral("按钮1"));
        // The label's place and width are fixed; only its height depends on the text.
        QCOMPARE(label->pos(), QPoint(12, 56));
        QCOMPARE(label->width(), 180);
        int tallest = 0;
        for (const knowledge::StarSign& sign : test::Tables().starSigns().signs()) {
            // Asking each sign's first day shows each description once. heightForWidth gives the
            // height that text needs at the label's 180-pixel width.
            Ask(window, sign.firstMonth, sign.firstDay);
            tallest = std::max(tallest, label->heightForWidth(label->width()));
        }
        // 156 is the least height. If the tallest text needed 170 pixels the label must be 170; if
        // every text needed less, it stays 156.
        QCOMPARE(label->height(), std::max(156, tallest));
        // QRect::bottom() is top + height − 1. With the label at y 56 and 156 high, bottom is 211
        // and the button's top must be 218, 7 pixels below.
        QCOMPARE(button->geometry(), QRect(32, label->geometry().bottom() + 7, 128, 40));
        // bottom() + 1 is the first row below the button, so the window must reach at least that
        // far.
        QVERIFY(window.height() >= button->geometry().bottom() + 1);
    }

    // The description of every sign fits the label without being cut off.
    void starSign_everyDescriptionFitsItsLabel_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        for (const knowledge::StarSign& sign : test::Tables().starSigns().signs()) {
            // One row for each sign in the tables, named by the sign's decoded name.
            QTest::newRow(qPrintable(ui::FromGbk(sign.name))) << sign.firstMonth << sign.firstDay;
        }
    }
    void starSign_everyDescriptionFitsItsLabel() {
        QFETCH(int, month);
        QFETCH(int, day);
        ui::StarSignWindow window(test::Tables());
        Ask(window, month, day);
        const auto* label = test::Child<QLabel>(&window, QStringLiteral("标签1"));
        // The height the text needs at the label's width must not exceed the height the label was
        // given.
        QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                 qPrintable(QString::number(label->heightForWidth(label->width()))));
    }

    // 月 and 日 of 标签2 stand just right of the list they belong to, and the lists lie over the label.
    void starSign_unitsFollowTheirLists_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("unit");
        QTest::newRow("month") << "组合框1"
                               << "月";
        QTest::newRow("day") << "组合框2"
                             << "日";
    }
    void starSign_unitsFollowTheirLists() {
        QFETCH(QString, list);
        QFETCH(QString, unit);
        ui::StarSignWindow window(test::Tables());
        auto* label = test::Child<QLabel>(&window, QStringLiteral("标签2"));
        auto* box = test::Child<QComboBox>(&window, list);
        const QString text = label->text();
        // The unit's left edge is the label's x plus the width of the text before the unit, e.g.
        // the run of blanks before 月.
        const int unitLeft = label->x() + QFontMetrics(label->font()).horizontalAdvance(text.left(text.indexOf(unit)));
        // right() + 1 is the first pixel past the list.
        const int listRight = box->geometry().right() + 1;
        // The unit must start at the list's right edge or at most 6 pixels beyond it.
        QVERIFY2(unitLeft >= listRight && unitLeft <= listRight + 6,
                 qPrintable(QStringLiteral("%1 at %2, list ends at %3").arg(unit).arg(unitLeft).arg(listRight)));
        const QObjectList& stack = window.children();
        // children() keeps creation order, and a later sibling is drawn over an earlier one, so a
        // label created first lies under the lists.
        QVERIFY(stack.indexOf(label) < stack.indexOf(box));
    }

    // --- icons ---

    void toolbarIcon_is32PixelsAndDrawn_data() {
        QTest::addColumn<int>("index");
        // The button names only label the rows; their count must equal kToolbarButtonCount, so a
        // changed toolbar fails here first.
        const QStringList buttons{"宝宝取名", "姓名评测", "81数理表", "三才表",
                                  "汉字五行", "星座查询", "生辰八字", "使用帮助"};
        QCOMPARE(buttons.size(), ui::kToolbarButtonCount);
        for (int index = 0; index < buttons.size(); ++index) {
            QTest::newRow(qPrintable(buttons[index])) << index;
        }
    }
    void toolbarIcon_is32PixelsAndDrawn() {
        QFETCH(int, index);
        const QIcon icon = ui::ToolbarIcon(index);
        // The icon must hold its own 32×32 image, not only one scaled from another size.
        QVERIFY(icon.availableSizes().contains(QSize(32, 32)));
        const QPixmap pixmap = icon.pixmap(QSize(32, 32));
        QCOMPARE(pixmap.size(), QSize(32, 32));
        QVERIFY(!IsBlank(pixmap.toImage()));
    }

    void toolbarIcons_areAllDifferent() {
        QList<QImage> images;
        for (int index = 0; index < ui::kToolbarButtonCount; ++index) {
            const QImage image = ui::ToolbarIcon(index).pixmap(QSize(32, 32)).toImage();
            // QImage equality compares pixels, so icons differing in a single pixel count as
            // different.
            QVERIFY2(!images.contains(image), qPrintable(QString::number(index)));
            images << image;
        }
    }

    void toolbarIcon_outsideTheToolbarIsNull() {
        // The indexes just outside 0 to count − 1 on both sides give a null icon.
        QVERIFY(ui::ToolbarIcon(-1).isNull());
        QVERIFY(ui::ToolbarIcon(ui::kToolbarButtonCount).isNull());
    }

    void applicationIcon_isDrawnFromSmallToLarge() {
        const QIcon icon = ui::ApplicationIcon();
        // The small, toolbar and large sizes must each be present and drawn.
        for (const int pixels : {16, 32, 256}) {
            QVERIFY(icon.availableSizes().contains(QSize(pixels, pixels)));
            QVERIFY(!IsBlank(icon.pixmap(QSize(pixels, pixels)).toImage()));
        }
    }

    // --- pictures for a person to look at, when VELMORA_SCREENSHOT_DIR names a folder ---

    void screenshots() {
        // Without the variable the test is skipped, so ordinary runs write no files.
        if (qEnvironmentVariableIsEmpty("VELMORA_SCREENSHOT_DIR")) {
            QSKIP("VELMORA_SCREENSHOT_DIR is not set");
        }
        ui::BaziWindow chart(test::Tables(), Moment(2019, 5, 5, 5));
        Save(chart, QStringLiteral("bazi-window.png"));
        test::RecordedMessages messages;
        ui::CharElementWindow element(test::Tables(), messages);
        Ask(element, QStringLiteral("章"));
        Save(element, QStringLiteral("char-element-window.png"));
        ui::StarSignWindow starSign(test::Tables());
        for (const knowledge::StarSign& sign : test::Tables().starSigns().signs()) {
            Ask(starSign, sign.firstMonth, sign.firstDay);
            Save(starSign, QStringLiteral("star-sign-%1-%2.png").arg(sign.firstMonth).arg(sign.firstDay));
        }
        // Extra days inside signs, beside each sign's first day, so a person can also look at
        // texts away from a boundary.
        for (const auto& [month, day] : {std::pair{1, 1}, std::pair{4, 25}, std::pair{5, 10}}) {
            Ask(starSign, month, day);
            Save(starSign, QStringLiteral("star-sign-%1-%2.png").arg(month).arg(day));
        }

        constexpr int kScale = 4;
        // Each icon gets a 36-pixel cell, enlarged four times, with one cell more for the
        // application icon. With the eight buttons listed above the sheet is 9 × 144 = 1296 by 144
        // pixels.
        QImage sheet((ui::kToolbarButtonCount + 1) * 36 * kScale, 36 * kScale, QImage::Format_ARGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (int index = 0; index <= ui::kToolbarButtonCount; ++index) {
            const QIcon icon = index < ui::kToolbarButtonCount ? ui::ToolbarIcon(index) : ui::ApplicationIcon();
            // Each 32-pixel icon is drawn at x = index × 144, 8 pixels down and enlarged to 128,
            // leaving a gap between cells.
            painter.drawImage(QRect(index * 36 * kScale, 2 * kScale, 32 * kScale, 32 * kScale),
                              icon.pixmap(QSize(32, 32)).toImage());
        }
        // The painter must end before the sheet is saved, or the save could miss what was drawn.
        painter.end();
        const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
        QVERIFY(sheet.save(QDir(folder).filePath(QStringLiteral("toolbar-icons-x4.png"))));
        QVERIFY(ui::ApplicationIcon().pixmap(QSize(256, 256)).save(QDir(folder).filePath("application-icon.png")));
    }
};

QTEST_MAIN(ToolWindowsTest)
#include "ToolWindowsTest.moc"
