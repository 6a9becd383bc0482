// Stroke lookups, as a generation run calls them for every candidate.
#include "bench/BenchTables.h"
#include "facilities/TextCodec.h"
#include "knowledge/KnowledgeTables.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using velmora::GbkText;
using velmora::knowledge::KnowledgeTables;

using velmora::bench::Tables;

// Common name characters, as a library draw would give them.
std::vector<GbkText> NameCharacters() {
    const auto text =
        velmora::Utf8ToGbk("王李张刘陈杨黄赵吴周林一子文平宇秀明欣军勇怡芳洋娟玲轩伟英敏涛浩梓强杰超然涵华娜磊辉"
                           "静霞丽欧阳小德");
    return velmora::SplitCharacters(text.value());
}

void BM_LookupStroke(benchmark::State& state) {
    const auto characters = NameCharacters();
    const KnowledgeTables& tables = Tables();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::knowledge::LookupStroke(tables, characters[i]));
        i = i + 1 == characters.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupStroke);

void BM_CharacterStrokes(benchmark::State& state) {
    const auto characters = NameCharacters();
    const KnowledgeTables& tables = Tables();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::knowledge::CharacterStrokes(tables, characters[i]));
        i = i + 1 == characters.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterStrokes);

// A character that no display group holds goes through the traditional form (OpenCC).
void BM_CharacterStrokesFallback(benchmark::State& state) {
    const GbkText character = velmora::Utf8ToGbk("卝").value();
    const KnowledgeTables& tables = Tables();
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::knowledge::CharacterStrokes(tables, character));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CharacterStrokesFallback);

void BM_BuildKnowledgeTables(benchmark::State& state) {
    for (auto _ : state) {
        const KnowledgeTables tables;
        benchmark::DoNotOptimize(&tables);
    }
}
BENCHMARK(BM_BuildKnowledgeTables)->Unit(benchmark::kMillisecond);

} // namespace
