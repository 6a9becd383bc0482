// The evaluation report and the birth chart, as a double-click and the start of a run ask for them.
#include "analysis/BirthChart.h"
#include "analysis/FavourableElements.h"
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

// The favourable elements of a moment, its four pillars included, as ranking asks for them once per birth moment.
void BM_ComputeFavourableElements(benchmark::State& state) {
    int step = 0;
    for (auto _ : state) {
        const BirthMoment moment =
            BirthMoment::make(1900 + step % 200, 1 + step % 12, 1 + step % 28, step % 24).value();
        benchmark::DoNotOptimize(velmora::analysis::ComputeFavourableElements(Tables(), moment));
        step = (step + 7) % 24000;
    }
}
BENCHMARK(BM_ComputeFavourableElements)->Unit(benchmark::kMicrosecond);

// The same with the specified chart computed first, as the report does.
void BM_FavourableElementsOfChart(benchmark::State& state) {
    int step = 0;
    for (auto _ : state) {
        const BirthMoment moment =
            BirthMoment::make(1900 + step % 200, 1 + step % 12, 1 + step % 28, step % 24).value();
        const auto chart = velmora::analysis::ComputeBirthChart(Tables(), moment);
        benchmark::DoNotOptimize(velmora::analysis::FavourableElementsOf(chart));
        step = (step + 7) % 24000;
    }
}
BENCHMARK(BM_FavourableElementsOfChart)->Unit(benchmark::kMicrosecond);

} // namespace
