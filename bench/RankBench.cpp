// Ranked search over the boys' library: the exact best names of every two- and three-character given name.
#include "bench/BenchTables.h"
#include "generation/RankedSearch.h"
#include "knowledge/KnowledgeTables.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdexcept>
#include <unordered_set>

namespace {

using namespace velmora;

using velmora::bench::Tables;

// 王, a boy born 2019-05-05 at 5, from the library the build wrote beside this program.
const generation::RankInputs& Inputs() {
    static const generation::RankInputs inputs = [] {
        generation::RankRequest request;
        request.surname = GbkText{"\xCD\xF5"}; // 王
        request.sex = generation::Sex::Male;
        request.birth = {2019, 5, 5, 5};
        request.libraryFolders = {std::filesystem::read_symlink("/proc/self/exe").parent_path()};
        auto prepared = generation::PrepareRank(Tables(), request);
        if (!prepared) {
            throw std::runtime_error("the boys' library is missing: build the velmora_name_libraries target");
        }
        return std::move(prepared).value();
    }();
    return inputs;
}

void Rank(benchmark::State& state, int length, const generation::RankFilters& filters, std::size_t top) {
    generation::RankInputs inputs = Inputs();
    inputs.length = length;
    std::uint64_t examined = 0;
    std::uint64_t formable = 0;
    for (auto _ : state) {
        const generation::RankOutcome outcome = generation::RankNames(Tables(), inputs, filters, top);
        examined = outcome.examined;
        formable = outcome.formable;
        benchmark::DoNotOptimize(outcome.names.data());
    }
    state.counters["formable"] = static_cast<double>(formable);
    state.counters["examined"] = static_cast<double>(examined);
}

generation::RankFilters Sound(generation::SoundFilter sound) {
    generation::RankFilters filters;
    filters.sound = sound;
    return filters;
}

void BM_RankThreeCharacterTop100(benchmark::State& state) {
    Rank(state, 3, {}, 100);
}
BENCHMARK(BM_RankThreeCharacterTop100)->Unit(benchmark::kMillisecond);

void BM_RankThreeCharacterTop100SoundOk(benchmark::State& state) {
    Rank(state, 3, Sound(generation::SoundFilter::NotUnsuitable), 100);
}
BENCHMARK(BM_RankThreeCharacterTop100SoundOk)->Unit(benchmark::kMillisecond);

void BM_RankTwoCharacterTop100(benchmark::State& state) {
    Rank(state, 2, {}, 100);
}
BENCHMARK(BM_RankTwoCharacterTop100)->Unit(benchmark::kMillisecond);

void BM_RankTwoCharacterTop100SoundOk(benchmark::State& state) {
    Rank(state, 2, Sound(generation::SoundFilter::NotUnsuitable), 100);
}
BENCHMARK(BM_RankTwoCharacterTop100SoundOk)->Unit(benchmark::kMillisecond);

// Every two-character name in order, not only the best.
void BM_RankTwoCharacterAll(benchmark::State& state) {
    Rank(state, 2, {}, static_cast<std::size_t>(-1));
}
BENCHMARK(BM_RankTwoCharacterAll)->Unit(benchmark::kMillisecond);

// Filters that leave out most names, so that the walk looks at many more than it keeps.
void BM_RankThreeCharacterTop100SoundGoodWithSource(benchmark::State& state) {
    generation::RankFilters filters = Sound(generation::SoundFilter::GoodOnly);
    filters.withSource = true;
    Rank(state, 3, filters, 100);
}
BENCHMARK(BM_RankThreeCharacterTop100SoundGoodWithSource)->Unit(benchmark::kMillisecond);

void BM_RankThreeCharacterTop100Meaning(benchmark::State& state) {
    generation::RankFilters filters;
    filters.meaningWords = {GbkText{"\xB9\xE2"}}; // 光
    filters.levels12 = true;
    filters.maxStrokes = 24;
    Rank(state, 3, filters, 100);
}
BENCHMARK(BM_RankThreeCharacterTop100Meaning)->Unit(benchmark::kMillisecond);

// The names a draw from the classics can give, the library's characters eligible.
void RankClassics(benchmark::State& state, int length) {
    generation::RankInputs inputs = Inputs();
    inputs.length = length;
    const std::unordered_set<GbkText> library(inputs.library.begin(), inputs.library.end());
    auto draw = generation::ClassicsDraw::Make(
        Tables().classics(), {}, [&](GbkView character) { return library.contains(GbkText{character}); }, std::nullopt);
    if (!draw) {
        throw std::runtime_error(draw.error().message);
    }
    std::uint64_t formable = 0;
    for (auto _ : state) {
        const generation::RankOutcome outcome = generation::RankClassicsNames(Tables(), inputs, *draw, {}, 100);
        formable = outcome.formable;
        benchmark::DoNotOptimize(outcome.names.data());
    }
    state.counters["formable"] = static_cast<double>(formable);
}

void BM_RankClassicsTwoCharacterTop100(benchmark::State& state) {
    RankClassics(state, 2);
}
BENCHMARK(BM_RankClassicsTwoCharacterTop100)->Unit(benchmark::kMillisecond);

void BM_RankClassicsThreeCharacterTop100(benchmark::State& state) {
    RankClassics(state, 3);
}
BENCHMARK(BM_RankClassicsThreeCharacterTop100)->Unit(benchmark::kMillisecond);

} // namespace
