// The desktop program as a user meets it, under the offscreen platform: start-up until the window is shown, a
// whole 5,000-candidate run with the window shown, and a double-click until its report is on the page.
#include "bench/BenchTables.h"
#include "knowledge/KnowledgeTables.h"
#include "ui/MainWindow.h"
#include "ui/Messages.h"
#include "ui/StyledText.h"

#include <QApplication>
#include <QEventLoop>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using namespace velmora;

// Any message would mean the benchmark went wrong.
class FailingMessages final : public ui::Messages {
public:
    void show(QWidget*, const QString& text, ui::MessageIcon) override {
        throw std::runtime_error("unexpected message: " + text.toStdString());
    }
};

ui::MainWindowServices Services(const knowledge::KnowledgeTables& tables, ui::Messages& messages) {
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return {tables, messages, {folder}, [](const QUrl&) {}, [] { return std::uint64_t{20190505}; }};
}

using velmora::bench::Tables;

template <class Widget> Widget* Control(QWidget* window, const char* name) {
    return window->findChild<Widget*>(QString::fromUtf8(name));
}

void BM_StartUpUntilTheWindowIsShown(benchmark::State& state) {
    FailingMessages messages;
    for (auto _ : state) {
        const knowledge::KnowledgeTables tables;
        ui::MainWindow window(Services(tables, messages));
        window.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.isVisible());
    }
}
BENCHMARK(BM_StartUpUntilTheWindowIsShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_RunOf5000CandidatesWithTheWindowShown(benchmark::State& state) {
    FailingMessages messages;
    ui::MainWindow window(Services(Tables(), messages));
    window.show();
    QCoreApplication::processEvents();
    auto* start = Control<QPushButton>(&window, "按钮1");
    auto* results = Control<QListWidget>(&window, "超级列表框1");
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&window, &ui::MainWindow::runFinished, &loop, &QEventLoop::quit);
        start->click();
        loop.exec();
    }
    state.counters["listed"] = results->count();
}
BENCHMARK(BM_RunOf5000CandidatesWithTheWindowShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_DoubleClickUntilTheReportIsShown(benchmark::State& state) {
    FailingMessages messages;
    ui::MainWindow window(Services(Tables(), messages));
    window.show();
    QCoreApplication::processEvents();
    auto* results = Control<QListWidget>(&window, "超级列表框1");
    auto* report = Control<QTextEdit>(&window, "超级编辑框1");
    results->addItem(QStringLiteral("林小明[92分]"));
    QListWidgetItem* row = results->item(0);
    for (auto _ : state) {
        emit results->itemDoubleClicked(row);
        report->viewport()->repaint();
        benchmark::DoNotOptimize(report->document()->characterCount());
    }
}
BENCHMARK(BM_DoubleClickUntilTheReportIsShown)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::InstallProgramFonts();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
