// The evaluation report and the birth chart, as a double-click and the start of a run ask for them.
#include "analysis/BirthChart.h"
#include "analysis/Report.h"
#include "bench/BenchTables.h"
#include "facilities/TextCodec.h"
#include "knowledge/KnowledgeTables.h"

#include <benchmark/benchmark.h>

namespace {

using velmora::BirthMoment;
using velmora::knowledge::KnowledgeTables;

using velmora::bench::Tables;

void BM_ShowEvaluation(benchmark::State& state) {
    const auto surname = velmora::Utf8ToGbk("王").value();
    const auto given = velmora::Utf8ToGbk("小明").value();
    const BirthMoment moment = BirthMoment::make(2019, 3, 10, 5).value();
    const velmora::analysis::RunTraces traces{false, 2};
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            velmora::analysis::ShowEvaluation(Tables(), surname, given, moment, traces, std::nullopt));
    }
}
BENCHMARK(BM_ShowEvaluation)->Unit(benchmark::kMicrosecond);

void BM_ComputeBirthChart(benchmark::State& state) {
    int day = 0;
    for (auto _ : state) {
        const BirthMoment moment = BirthMoment::make(2019, 5, 1 + day, day % 24).value();
        benchmark::DoNotOptimize(velmora::analysis::ComputeBirthChart(Tables(), moment));
        day = (day + 1) % 28;
    }
}
BENCHMARK(BM_ComputeBirthChart)->Unit(benchmark::kMicrosecond);

} // namespace
