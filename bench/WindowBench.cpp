// The desktop program as a user meets it, under the offscreen platform: start-up until the window is shown, a
// whole 5,000-candidate run with the window shown, and a double-click until its report is on the page, the first of a
// session and later ones.
#include "bench/BenchTables.h"
#include "generation/GenerationRun.h"
#include "knowledge/KnowledgeTables.h"
#include "ui/models/ListedRowModel.h"
#include "ui/shell/MainWindow.h"
#include "ui/support/Messages.h"
#include "ui/widgets/StyledText.h"

#include <QApplication>
#include <QEventLoop>
#include <QListView>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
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
    // No preferences file: the benchmark runs with empty lists, whatever the user saved.
    return {tables,
            messages,
            {folder},
            [](const QUrl&) { return true; },
            [] { return std::uint64_t{20190505}; },
            {},
            [folder]() -> Result<std::filesystem::path> { return folder / "bench-no-preferences.json"; }};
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

// The same run as the window's, in the core alone: what the window's run is measured against.
void BM_CoreRunOf5000Candidates(benchmark::State& state) {
    class CountingSink final : public generation::RowSink {
    public:
        void clearResults() override { rows = 0; }
        void appendResult(const generation::ListedRow&) override { ++rows; }
        void appendCandidate(const generation::ListedRow&) override {}
        int rows = 0;
    };
    class WindowDefaults final : public generation::SettingsSource {
    public:
        generation::CandidateSettings current() const override {
            generation::CandidateSettings settings;
            settings.birthYear = 2019;
            settings.birthMonth = 5;
            settings.birthDay = 5;
            return settings;
        }
    };
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    generation::StartRequest request;
    request.surname = GbkText{"\xc1\xd6"}; // 林
    request.birth = {2019, 5, 5, 5};
    request.libraryFolders = {folder};
    request.clock = 20190505;
    CountingSink sink;
    const WindowDefaults settings;
    for (auto _ : state) {
        analysis::RunTraces traces;
        auto run = generation::GenerationRun::start(Tables(), request, traces, settings, sink);
        if (!run) {
            state.SkipWithError(run.error().message.c_str());
            return;
        }
        while (!(*run)->step().end) {
        }
    }
    state.counters["listed"] = sink.rows;
}
BENCHMARK(BM_CoreRunOf5000Candidates)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_RunOf5000CandidatesWithTheWindowShown(benchmark::State& state) {
    FailingMessages messages;
    ui::MainWindow window(Services(Tables(), messages));
    window.show();
    QCoreApplication::processEvents();
    auto* start = Control<QPushButton>(&window, "按钮1");
    auto* results = Control<QListView>(&window, "超级列表框1");
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&window, &ui::MainWindow::runFinished, &loop, &QEventLoop::quit);
        start->click();
        loop.exec();
    }
    state.counters["listed"] = results->model()->rowCount();
}
BENCHMARK(BM_RunOf5000CandidatesWithTheWindowShown)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_DoubleClickUntilTheReportIsShown(benchmark::State& state) {
    FailingMessages messages;
    ui::MainWindow window(Services(Tables(), messages));
    window.show();
    QCoreApplication::processEvents();
    auto* results = Control<QListView>(&window, "超级列表框1");
    auto* report = Control<QTextEdit>(&window, "超级编辑框1");
    qobject_cast<ui::ListedRowModel*>(results->model())->append({{GbkText{"\xc1\xd6\xd0\xa1\xc3\xf7"}, {}, 92}});
    const QModelIndex row = results->model()->index(0, 0);
    for (auto _ : state) {
        emit results->doubleClicked(row);
        report->viewport()->repaint();
        benchmark::DoNotOptimize(report->document()->characterCount());
    }
}
BENCHMARK(BM_DoubleClickUntilTheReportIsShown)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first double-click of a session: new tables, the window shown, a second for the user to find a name (the
// window idle, as a user leaves it), then the double-click until its report is on the page. Without the second the
// double-click waits for the tables the window is still building.
void BM_FirstDoubleClickAfterStart(benchmark::State& state) {
    const int idleMilliseconds = static_cast<int>(state.range(0));
    FailingMessages messages;
    for (auto _ : state) {
        state.PauseTiming();
        auto tables = std::make_unique<knowledge::KnowledgeTables>();
        auto window = std::make_unique<ui::MainWindow>(Services(*tables, messages));
        window->show();
        QCoreApplication::processEvents();
        QEventLoop idle;
        QTimer::singleShot(idleMilliseconds, &idle, &QEventLoop::quit);
        idle.exec();
        auto* results = Control<QListView>(window.get(), "超级列表框1");
        auto* report = Control<QTextEdit>(window.get(), "超级编辑框1");
        qobject_cast<ui::ListedRowModel*>(results->model())->append({{GbkText{"\xc1\xd6\xd0\xa1\xc3\xf7"}, {}, 92}});
        const QModelIndex row = results->model()->index(0, 0);
        state.ResumeTiming();
        emit results->doubleClicked(row);
        report->viewport()->repaint();
        benchmark::DoNotOptimize(report->document()->characterCount());
        state.PauseTiming();
        window.reset();
        tables.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstDoubleClickAfterStart)
    ->Arg(1000)
    ->Arg(0)
    ->ArgName("idle_ms")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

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
