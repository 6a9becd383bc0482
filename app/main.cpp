// velmora: the desktop program's entry point.
#include "knowledge/KnowledgeTables.h"
#include "ui/dialogs/NameCard.h"
#include "ui/shell/MainWindow.h"
#include "ui/support/Localization.h"
#include "ui/support/Messages.h"

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    velmora::ui::InstallChineseInterface(application);

    // Builds no table yet: each is built the first time the window asks for it.
    const velmora::knowledge::KnowledgeTables tables;
    // velmora-cli shortlist card draws through here, under the offscreen platform.
    if (const std::optional<int> drawn = velmora::ui::RenderCardFromArguments(tables, QApplication::arguments())) {
        return *drawn;
    }

    velmora::ui::MessageBoxes messages;
    const QDir programFolder(QCoreApplication::applicationDirPath());
    velmora::ui::MainWindowServices services{
        tables,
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
