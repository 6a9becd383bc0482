#include "tests/gui/GuiTestSupport.h"

#include "tests/support/TestSupport.h"
#include "ui/models/ListedRowModel.h"
#include "ui/support/Localization.h"
#include "ui/widgets/StyledText.h"

#include <QApplication>
#include <QFont>
#include <QListView>
#include <QProcess>
#include <QTimer>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velmora::test {

void RecordedMessages::show(QWidget*, const QString& text, ui::MessageIcon icon) {
    texts << text;
    icons << icon;
}

void SetUpProgramFonts() {
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        ui::InstallChineseInterface(*application);
    } else {
        ui::InstallProgramFonts();
    }
}

QStringList ListRows(QObject* root, const QString& name) {
    QStringList texts;
    auto* list = Child<QListView>(root, name);
    if (list == nullptr) {
        return texts;
    }
    const QAbstractItemModel* model = list->model();
    for (int i = 0; i < model->rowCount(); ++i) {
        texts << model->index(i, 0).data().toString();
    }
    return texts;
}

void AddListedRow(QObject* root, const QString& name, const char* fullName, const char* givenName, int score) {
    auto* list = Child<QListView>(root, name);
    auto* model = list == nullptr ? nullptr : qobject_cast<ui::ListedRowModel*>(list->model());
    if (model == nullptr) {
        QTest::qFail(qPrintable(QStringLiteral("%1 is no list of names").arg(name)), __FILE__, __LINE__);
        return;
    }
    model->append({{G(fullName), G(givenName), score}});
}

void AnswerNextModal(QObject* context, std::function<void(QWidget*)> inspect) {
    QTimer::singleShot(0, context, [inspect = std::move(inspect)] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal != nullptr);
        inspect(modal);
        modal->close();
    });
}

QString PdfText(const QString& file) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                                  QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitStatus() != QProcess::NormalExit ||
        pdftotext.exitCode() != 0) {
        QTest::qFail(
            qPrintable(QStringLiteral("pdftotext (poppler-utils) could not read %1: %2 %3")
                           .arg(file, pdftotext.errorString(), QString::fromUtf8(pdftotext.readAllStandardError()))),
            __FILE__, __LINE__);
        return {};
    }
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

HeldLock::HeldLock(const std::filesystem::path& file)
    : m_fd(::open((file.string() + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {}

bool HeldLock::held() const {
    return m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
}

void HeldLock::release() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

} // namespace velmora::test
