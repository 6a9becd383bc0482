/*
 * Drives a generation run in slices on the event loop: a zero-interval timer calls runSlice, which
 * steps the run until it ends or reaches the candidate or time cap, then hands the rows gathered
 * through the RowSink overrides to the two list models in one append each. start, stop and abandon
 * move the state between idle, running and stopping, and hold and release count nested pauses that
 * keep the timer off.
 */
#include "ui/services/RunController.h"

#include "ui/models/ListedRowModel.h"

#include <QElapsedTimer>
#include <QTimer>

namespace velmora::ui {

RunController::RunController(const knowledge::KnowledgeTables& tables, analysis::RunTraces& traces,
                             ListedRowModel& results, ListedRowModel& candidates,
                             std::function<generation::CandidateSettings()> settings, QObject* parent)
    : QObject(parent), m_tables(tables), m_traces(traces), m_results(results), m_candidates(candidates),
      m_settings(std::move(settings)), m_timer(new QTimer(this)) {
    // With interval zero the timer fires on each pass of the event loop once pending events are
    // handled, so the lists repaint between slices.
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &RunController::runSlice);
}

RunController::~RunController() = default;

std::optional<Error> RunController::start(const generation::StartRequest& request) {
    if (m_state == RunState::Running) {
        return std::nullopt;
    }
    if (m_state == RunState::Stopping) {
        // The stopped run still owes its last name: list it, then start anew.
        m_run->step();
        finish();
    }
    auto run = generation::GenerationRun::start(m_tables, request, m_traces, *this, *this);
    if (!run) {
        return run.error();
    }
    m_run = std::move(run).value();
    setState(RunState::Running);
    resumeIfDue();
    return std::nullopt;
}

void RunController::stop() {
    if (m_state != RunState::Running) {
        return;
    }
    m_run->requestStop();
    setState(RunState::Stopping);
}

void RunController::hold() {
    ++m_holds;
    m_timer->stop();
}

void RunController::release() {
    if (m_holds > 0) {
        --m_holds;
    }
    resumeIfDue();
}

void RunController::abandon() {
    m_timer->stop();
    m_run.reset();
    m_pendingResults.clear();
    m_pendingCandidates.clear();
    m_state = RunState::Idle;
}

void RunController::resumeIfDue() {
    if (m_run && m_holds == 0 && !m_timer->isActive()) {
        m_timer->start();
    }
}

void RunController::runSlice() {
    if (!m_run || m_holds > 0) {
        m_timer->stop();
        return;
    }
    QElapsedTimer slice;
    slice.start();
    bool ended = false;
    int steps = 0;
    do {
        // The loop makes at most kSliceCandidates steps: with 1000, the thousandth increment fails
        // the test. It stops sooner once 8 ms have passed or a step reports an end.
        ended = m_run->step().end.has_value();
    } while (!ended && ++steps < kSliceCandidates && slice.elapsed() < kSliceMilliseconds);
    // Rows are handed over every slice, ended or not; the flush inside finish then finds the
    // pending lists empty.
    flushRows();
    if (ended) {
        finish();
    }
}

void RunController::finish() {
    m_timer->stop();
    flushRows();
    m_run.reset();
    setState(RunState::Idle);
    emit finished();
}

void RunController::setState(RunState state) {
    if (m_state != state) {
        m_state = state;
        emit stateChanged(state);
    }
}

void RunController::flushRows() {
    m_results.append(m_pendingResults);
    m_candidates.append(m_pendingCandidates);
    m_pendingResults.clear();
    m_pendingCandidates.clear();
}

void RunController::clearResults() {
    // Only the results are cleared; pending and listed candidate rows stay.
    m_pendingResults.clear();
    m_results.clear();
}

} // namespace velmora::ui
