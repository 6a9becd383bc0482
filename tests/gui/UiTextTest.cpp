// The window's text edge and the report's styled text.
#include "ui/support/UiText.h"

#include "tests/gui/GuiTestSupport.h"
#include "tests/support/TestSupport.h"
#include "ui/pages/NamingPage.h"
#include "ui/support/Localization.h"
#include "ui/widgets/StyledText.h"

#include <QApplication>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRawFont>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

using namespace velmora;

class UiTextTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { test::SetUpProgramFonts(); }

    void typedTextReachesTheCoreAsGbkAndComesBack() {
        const auto gbk = ui::ToGbk(QStringLiteral("王小明"));
        QVERIFY(gbk.ok());
        // Each of these three characters takes two bytes in GBK, giving six.
        QCOMPARE(gbk->size(), std::size_t{6});
        QCOMPARE(ui::FromGbk(*gbk), QStringLiteral("王小明"));
    }

    void aCharacterGbkCannotHoldIsNamed() {
        const auto gbk = ui::ToGbk(QStringLiteral("王😀"));
        QVERIFY(!gbk.ok());
        // The error's message names the character GBK cannot hold, so the user can see which one
        // to change.
        QVERIFY(QString::fromStdString(gbk.error().message).contains(QStringLiteral("😀")));
    }

    void coreLineEndsBecomeTheWidgetsLineEnds() {
        // "\r\n" and a lone "\r" both become "\n", and a bare "\n" stays as it is.
        QCOMPARE(ui::FromGbk(test::G("属相\r\n猪\r四柱\n")), QStringLiteral("属相\n猪\n四柱\n"));
    }

    void appendedTextKeepsWhatIsThereAndCarriesItsStyle() {
        QTextEdit box;
        // Core text with "\r\n" ends is decoded first, so the box only ever receives '\n'.
        ui::AppendStyledText(&box, ui::FromGbk(test::G("属相：猪\r\n")), QColor(0, 0, 255));
        ui::AppendStyledText(&box, ui::FromGbk(test::G("名字总分\r\n")), QColor(255, 0, 0));
        // The second append adds to the first and does not replace it.
        QCOMPARE(box.toPlainText(), QStringLiteral("属相：猪\n名字总分\n"));
        QTextCursor cursor(box.document());
        // "属相：猪\n" takes five positions, so position 1 lies in the blue first line and position 7
        // in the red second line.
        cursor.setPosition(1);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(0, 0, 255));
        // Appended text is set in 9 points, the size the chart window also uses.
        QCOMPARE(cursor.charFormat().fontPointSize(), 9.0);
        cursor.setPosition(7);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(255, 0, 0));
        QVERIFY(cursor.charFormat().fontFamilies().toStringList().contains(QStringLiteral("宋体")));
    }

    void theCaptionBetweenTheListsRunsDownBrokenAtItsBlank() {
        // Each character goes on its own line, and the blank becomes an empty line between 字 and
        // 双.
        QCOMPARE(ui::VerticalCaption(QStringLiteral("候选名字 双击：")),
                 QStringLiteral("候\n选\n名\n字\n\n双\n击\n："));
    }

    // Qt's own texts speak Chinese and Chinese text takes its simplified glyph forms, whatever the locale.
    void theInterfaceIsChineseWhateverTheLocale() {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        QVERIFY(ui::InstallChineseInterface(*application));
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Ok);
        // The '&' mnemonic marker is removed and only the first two characters are kept, so an
        // accelerator suffix after 确定 does not matter.
        QCOMPARE(box.button(QMessageBox::Ok)->text().remove(QLatin1Char('&')).left(2), QStringLiteral("确定"));
        QLineEdit edit;
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList actions;
        for (QAction* action : menu->actions())
            actions << action->text();
        QVERIFY2(actions.join(QLatin1Char(' ')).contains(QStringLiteral("粘贴")), qPrintable(actions.join(' ')));
        // The face that draws 今 for the window's text is a simplified-Chinese one.
        QTextLayout layout(QStringLiteral("今"), QApplication::font());
        // Laying out one line makes the layout choose real fonts, so the glyph runs show which
        // face draws 今.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QList<QGlyphRun> runs = layout.glyphRuns();
        QVERIFY(!runs.isEmpty());
        const QString face = runs.front().rawFont().familyName();
        QVERIFY2(face.contains(QStringLiteral("SC")), qPrintable(face));
    }

    void theReportFontIsAnInstalledSongFace() {
        QFont font(QStringLiteral("宋体"), 9);
        const QString family = QFontInfo(font).family();
        // Asking for 宋体 must resolve to an installed Serif CJK family, not to some other fallback
        // face.
        QVERIFY2(family.contains(QStringLiteral("Serif CJK")), qPrintable(family));
    }
};

QTEST_MAIN(UiTextTest)
#include "UiTextTest.moc"
