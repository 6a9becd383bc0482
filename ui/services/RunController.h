// Drives a generation run from the event loop: its state, its timer, and the adapters between the run and the
// window (the settings it reads per candidate, the lists it writes).
#pragma once

#include "analysis/Report.h"
#include "facilities/Result.h"
#include "generation/GenerationRun.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::ui {

class ListedRowModel;

enum class RunState {
    Idle,     // no run
    Running,  // a run lists names slice by slice
    Stopping, // Stop was pressed: the run still lists one more name, then ends
};

class RunController final : public QObject, private generation::SettingsSource, private generation::RowSink {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RunController)

public:
    // settings gives the settings in force for the next candidate; the run writes its rows into results and
    // candidates. Tables, traces and models must outlive the controller.
    RunController(const knowledge::KnowledgeTables& tables, analysis::RunTraces& traces, ListedRowModel& results,
                  ListedRowModel& candidates, std::function<generation::CandidateSettings()> settings,
                  QObject* parent = nullptr);
    ~RunController() override;

    RunState state() const noexcept { return m_state; }

    // Starts a run, after a stopping run has listed the name it still owes. The error, when the run cannot start,
    // comes back and nothing has changed but what the run's checks say (GenerationRun::start).
    std::optional<Error> start(const generation::StartRequest& request);
    // Running becomes stopping: the run lists at most one more name and then ends.
    void stop();
    // While held (a modal tool window is open) the run waits; release lets it go on. Holds nest.
    void hold();
    void release();
    // Ends a run at once, without the name it may still owe: the window is closing.
    void abandon();

    // How far a run goes between two visits of the event loop: at most this long, in milliseconds, and at most this
    // many candidates, so that the lists fill visibly and Stop is seen within a slice.
    static constexpr int kSliceMilliseconds = 8;
    static constexpr int kSliceCandidates = 1000;

signals:
    void stateChanged(velmora::ui::RunState state);
    // A run has ended (by itself or by Stop); the state is idle again.
    void finished();

private:
    void runSlice();
    void finish();
    void setState(RunState state);
    void flushRows();
    void resumeIfDue();

    // SettingsSource and RowSink of the run.
    generation::CandidateSettings current() const override { return m_settings(); }
    void clearResults() override;
    void appendResult(const generation::ListedRow& row) override { m_pendingResults.push_back(row); }
    void appendCandidate(const generation::ListedRow& row) override { m_pendingCandidates.push_back(row); }

    const knowledge::KnowledgeTables& m_tables;
    analysis::RunTraces& m_traces;
    ListedRowModel& m_results;
    ListedRowModel& m_candidates;
    std::function<generation::CandidateSettings()> m_settings;
    std::unique_ptr<generation::GenerationRun> m_run;
    QTimer* m_timer = nullptr;
    RunState m_state = RunState::Idle;
    int m_holds = 0;
    // Rows listed in the current slice, handed to the lists in one insertion at its end.
    std::vector<generation::ListedRow> m_pendingResults;
    std::vector<generation::ListedRow> m_pendingCandidates;
};

} // namespace velmora::ui
