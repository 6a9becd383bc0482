// The picture of the five element strengths, and the report's 五行喜用 block as the evaluation page shows it.
#include "ui/widgets/ElementStrengthChart.h"

#include "analysis/FavourableElements.h"
#include "analysis/Report.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/pages/EvaluationPage.h"

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>
#include <QtTest>
#include <map>

using namespace velmora;
using analysis::Element;

namespace {

BirthMoment Moment(int year, int month, int day, int hour) {
    return BirthMoment::make(year, month, day, hour).value();
}

// The longest horizontal run of pixels of exactly colour in image: the length of a bar drawn in it.
int LongestRun(const QImage& image, const QColor& colour) {
    int longest = 0;
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = image.pixelColor(x, y).rgb() == colour.rgb() ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    return longest;
}

// The top row of the longest run of colour in image.
int RunRow(const QImage& image, const QColor& colour) {
    const int length = LongestRun(image, colour);
    for (int y = 0; y < image.height(); ++y) {
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            run = image.pixelColor(x, y).rgb() == colour.rgb() ? run + 1 : 0;
            if (run == length) {
                return y;
            }
        }
    }
    return -1;
}

QImage Picture(QWidget& widget) {
    widget.resize(widget.sizeHint());
    return widget.grab().toImage();
}

void SaveScreenshot(QWidget& widget, const QString& file) {
    const QString folder = qEnvironmentVariable("VELMORA_SCREENSHOT_DIR");
    if (folder.isEmpty()) {
        return;
    }
    QDir().mkpath(folder);
    QVERIFY(widget.grab().save(QDir(folder).filePath(file)));
}

} // namespace

class ElementStrengthChartTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::SetUpProgramFonts(); }

    void drawsEachBarInItsColourAndInProportion() {
        // 辛未 壬辰 乙巳 甲申: 木27 火10 土29 金21 水13, every bar long enough to measure.
        const analysis::FavourableElements elements =
            analysis::ComputeFavourableElements(test::Tables(), Moment(1991, 4, 5, 16));
        ui::ElementStrengthChart chart;
        chart.setElements(elements);
        const QImage image = Picture(chart);

        std::map<int, Element> byRow;
        int longestPercentage = 0;
        int longestRun = 0;
        for (const Element element : analysis::kChartElementOrder) {
            const int percentage = elements.percentages[analysis::ElementIndex(element)];
            const int run = LongestRun(image, ui::ElementQColor(element));
            QVERIFY2(run > 10, qPrintable(QString::number(static_cast<int>(element))));
            if (percentage > longestPercentage) {
                longestPercentage = percentage;
                longestRun = run;
            }
            byRow[RunRow(image, ui::ElementQColor(element))] = element;
        }
        // bars in proportion to the percentages, to a pixel or two
        for (const Element element : analysis::kChartElementOrder) {
            const int percentage = elements.percentages[analysis::ElementIndex(element)];
            const double expected = static_cast<double>(longestRun) * percentage / longestPercentage;
            QVERIFY2(std::abs(LongestRun(image, ui::ElementQColor(element)) - expected) <= 2.0,
                     qPrintable(QStringLiteral("%1%").arg(percentage)));
        }
        // from the top 木 火 土 金 水
        QCOMPARE(byRow.size(), std::size_t{5});
        std::vector<Element> order;
        for (const auto& [row, element] : byRow) {
            order.push_back(element);
        }
        QVERIFY(std::equal(order.begin(), order.end(), analysis::kDisplayElementOrder.begin()));
    }

    void marksTheDayMasterAndTheLists() {
        // 丁丑 庚戌 辛卯 戊戌: day master 辛 金, 偏强; 喜 水 木 火, 忌 土 金.
        ui::ElementStrengthChart chart;
        chart.setElements(analysis::ComputeFavourableElements(test::Tables(), Moment(1997, 10, 16, 20)));
        const QString summary = chart.summary();
        QVERIFY2(summary.contains(QStringLiteral("金 34%（日主）")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("日主：辛金，偏强")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("喜（扶抑法）：水、木、火")), qPrintable(summary));
        QVERIFY2(summary.contains(QStringLiteral("忌（扶抑法）：土、金")), qPrintable(summary));
        QCOMPARE(chart.accessibleDescription(), summary);
        QVERIFY(chart.toolTip().contains(QStringLiteral("合计982")));
        // the day master's tag, filled with its element's colour, sits at the right end of its row, past every bar
        const QImage image = Picture(chart);
        const int tagColumn = image.width() * 85 / 100;
        for (const Element element : analysis::kChartElementOrder) {
            int pixels = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = tagColumn; x < image.width(); ++x) {
                    pixels += image.pixelColor(x, y).rgb() == ui::ElementQColor(element).rgb() ? 1 : 0;
                }
            }
            QVERIFY2((pixels > 0) == (element == Element::Metal), qPrintable(QString::number(pixels)));
        }
        SaveScreenshot(chart, QStringLiteral("element-strength-chart.png"));
    }

    void userNamedElementsAreMarkedAndNothingIsAvoided() {
        ui::ElementStrengthChart chart;
        const auto computed = analysis::ComputeFavourableElements(test::Tables(), Moment(1997, 10, 16, 20));
        chart.setElements(analysis::WithUserFavourable(computed, {Element::Water, Element::Wood}));
        const QString summary = chart.summary();
        QVERIFY2(summary.contains(QStringLiteral("喜（用户指定）：水、木")), qPrintable(summary));
        QVERIFY2(!summary.contains(QStringLiteral("忌")), qPrintable(summary));
        QVERIFY2(!summary.contains(QStringLiteral("扶抑法")), qPrintable(summary));
        Picture(chart);
        SaveScreenshot(chart, QStringLiteral("element-strength-chart-user.png"));
    }

    void withoutAChartShowsNoBars() {
        ui::ElementStrengthChart chart;
        chart.setElements(analysis::ComputeFavourableElements(test::Tables(), Moment(1991, 4, 5, 16)));
        chart.clear();
        QVERIFY(!chart.hasElements());
        QVERIFY(chart.summary().isEmpty());
        QVERIFY(!chart.accessibleDescription().isEmpty());
        const QImage image = Picture(chart);
        for (const Element element : analysis::kChartElementOrder) {
            QCOMPARE(LongestRun(image, ui::ElementQColor(element)), 0);
        }
    }

    void theSizeHintHoldsTheWholePicture() {
        // Drawn at its size hint, everything lies inside the frame with room to spare: nothing is cut off.
        ui::ElementStrengthChart chart;
        chart.setElements(analysis::ComputeFavourableElements(test::Tables(), Moment(2019, 3, 10, 5)));
        const QImage image = Picture(chart);
        const QRgb background = image.pixel(image.width() / 2, 3);
        int right = 0;
        int bottom = 0;
        for (int y = 1; y < image.height() - 1; ++y) {
            for (int x = 1; x < image.width() - 1; ++x) {
                if (image.pixel(x, y) != background) {
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
            }
        }
        QVERIFY2(right < image.width() - 3, qPrintable(QStringLiteral("%1 of %2").arg(right).arg(image.width())));
        QVERIFY2(bottom < image.height() - 3, qPrintable(QStringLiteral("%1 of %2").arg(bottom).arg(image.height())));
        QVERIFY(bottom > image.height() * 3 / 4); // the footer is drawn
    }

    // With VELMORA_SCREENSHOT_DIR set, the report's 五行喜用 block as the evaluation page shows it.
    void screenshotOfTheReportBlock() {
        if (qEnvironmentVariable("VELMORA_SCREENSHOT_DIR").isEmpty()) {
            QSKIP("VELMORA_SCREENSHOT_DIR is not set");
        }
        const analysis::RunTraces traces;
        ui::EvaluationPage page(test::Tables(), traces);
        page.resize(700, 510);
        const std::pair<const char*, const char*> boxes[] = {{"编辑框_性2", "王"}, {"编辑框_名2", "子衿"},
                                                             {"编辑框2", "1997"},  {"编辑框3", "10"},
                                                             {"编辑框5", "16"},    {"编辑框12", "20"}};
        for (const auto& [name, text] : boxes) {
            test::Child<QLineEdit>(&page, QString::fromUtf8(name))->setText(QString::fromUtf8(text));
        }
        QVERIFY(!page.evaluateTyped().has_value());
        page.show();
        auto* report = test::Child<QTextEdit>(&page, QStringLiteral("超级编辑框1"));
        QTextCursor block = report->document()->find(QStringLiteral("五行喜用"));
        QVERIFY(!block.isNull());
        report->verticalScrollBar()->setValue(report->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        SaveScreenshot(page, QStringLiteral("report-favourable-block.png"));
    }
};

QTEST_MAIN(ElementStrengthChartTest)
#include "ElementStrengthChartTest.moc"
