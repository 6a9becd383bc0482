// Forming, scoring and listing candidates: the inner step of a generation run.
#include "bench/BenchTables.h"
#include "generation/Candidate.h"
#include "generation/NameLibrary.h"
#include "knowledge/KnowledgeTables.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using namespace velmora;

using velmora::bench::Tables;

// Counts rows instead of showing them.
class CountingSink : public generation::RowSink {
public:
    void clearResults() override {}
    void appendResult(const generation::ListedRow&) override { ++results; }
    void appendCandidate(const generation::ListedRow&) override { ++candidates; }
    std::size_t results = 0;
    std::size_t candidates = 0;
};

// The boys' library the build wrote beside this program.
generation::NameLibrary BoysLibrary() {
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    auto library = generation::LoadNameLibrary(generation::Sex::Male, {folder});
    if (!library) {
        throw std::runtime_error("the boys' library is missing: build the velmora_name_libraries target");
    }
    return std::move(library).value();
}

void BM_FormScoreListTwoCharacterCandidates(benchmark::State& state) {
    generation::RunInputs inputs;
    inputs.surname = GbkText{"\xC1\xD6"}; // 林
    inputs.library = BoysLibrary();
    inputs.missing = GbkText{"\xCB\xAE  "}; // 水 missing
    generation::CandidateSettings settings;
    settings.length = 2;
    settings.birthYear = 2019;
    settings.birthMonth = 5;
    settings.birthDay = 5;
    std::mt19937_64 engine(2019055);
    analysis::RunTraces traces;
    CountingSink sink;
    generation::ListedNames listed;
    int inRun = 0;
    for (auto _ : state) {
        const generation::Candidate candidate = generation::FormCandidate(inputs, settings, engine, traces);
        const int score = generation::ScoreCandidate(Tables(), candidate, inputs, settings);
        benchmark::DoNotOptimize(generation::ListCandidate(candidate, score, settings, listed, sink));
        if (++inRun == 5000) { // a run lists at most 5,000 candidates
            state.PauseTiming();
            listed = generation::ListedNames{};
            inRun = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormScoreListTwoCharacterCandidates);

} // namespace
