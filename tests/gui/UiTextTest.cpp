// The window's text edge and the report's styled text.
#include "ui/UiText.h"

#include "tests/gui/GuiTestSupport.h"
#include "ui/StyledText.h"

#include <QFontInfo>
#include <QTextEdit>
#include <QtTest>

using namespace velmora;

class UiTextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::SetUpProgramFonts(); }

    void typedTextReachesTheCoreAsGbkAndComesBack() {
        const auto gbk = ui::ToGbk(QStringLiteral("王小明"));
        QVERIFY(gbk.ok());
        QCOMPARE(gbk->size(), std::size_t{6});
        QCOMPARE(ui::FromGbk(*gbk), QStringLiteral("王小明"));
    }

    void aCharacterGbkCannotHoldIsNamed() {
        const auto gbk = ui::ToGbk(QStringLiteral("王😀"));
        QVERIFY(!gbk.ok());
        QVERIFY(QString::fromStdString(gbk.error().message).contains(QStringLiteral("😀")));
    }

    void appendedTextKeepsWhatIsThereAndCarriesItsStyle() {
        QTextEdit box;
        ui::AppendStyledText(&box, QStringLiteral("属相：猪\r\n"), QColor(0, 0, 255));
        ui::AppendStyledText(&box, QStringLiteral("名字总分\r\n"), QColor(255, 0, 0));
        QCOMPARE(box.toPlainText(), QStringLiteral("属相：猪\n名字总分\n"));
        QTextCursor cursor(box.document());
        cursor.setPosition(1);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(0, 0, 255));
        QCOMPARE(cursor.charFormat().fontPointSize(), 9.0);
        cursor.setPosition(7);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
        QVERIFY(cursor.charFormat().fontFamilies().toStringList().contains(QStringLiteral("宋体")));
    }

    void theReportFontIsAnInstalledSongFace() {
        QFont font(QStringLiteral("宋体"), 9);
        const QString family = QFontInfo(font).family();
        QVERIFY2(family.contains(QStringLiteral("Serif CJK")), qPrintable(family));
    }
};

QTEST_MAIN(UiTextTest)
#include "UiTextTest.moc"
