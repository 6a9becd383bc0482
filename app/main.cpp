// velmora: the desktop program's entry point.
#include "knowledge/KnowledgeTables.h"
#include "ui/Localization.h"
#include "ui/MainWindow.h"
#include "ui/Messages.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>
#include <exception>
#include <memory>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    velmora::ui::InstallChineseInterface(application);

    std::unique_ptr<const velmora::knowledge::KnowledgeTables> tables;
    try {
        tables = std::make_unique<const velmora::knowledge::KnowledgeTables>();
    } catch (const std::exception& error) {
        QMessageBox::critical(nullptr, QStringLiteral("Velmora"),
                              QStringLiteral("程序的内置数据无法载入：%1").arg(QString::fromUtf8(error.what())));
        return 1;
    }

    velmora::ui::MessageBoxes messages;
    const QDir programFolder(QCoreApplication::applicationDirPath());
    velmora::ui::MainWindowServices services{
        *tables,
        messages,
        {programFolder.absolutePath().toStdString(),
         programFolder.absoluteFilePath(QStringLiteral("../share/velmora")).toStdString()},
        [](const QUrl& url) { return QDesktopServices::openUrl(url); },
        [] { return static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()); },
    };
    velmora::ui::MainWindow window(std::move(services));
    window.show();
    return QApplication::exec();
}
