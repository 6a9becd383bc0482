// The classics' index: building it at start-up, its memory, finding a name's sources and the has-a-source check;
// the phrase index: building it, asking whether two characters make a phrase, and listing a character's followers.
#include "analysis/SourceFinder.h"
#include "bench/BenchTables.h"
#include "facilities/TextCodec.h"
#include "knowledge/BuiltinTables.h"
#include "knowledge/ClassicPhrases.h"
#include "knowledge/Classics.h"
#include "knowledge/Strokes.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using velmora::GbkText;
using velmora::bench::Tables;

GbkText Gbk(const std::string& utf8) {
    return velmora::Utf8ToGbk(utf8).value();
}

std::vector<GbkText> Names(const std::vector<std::string>& utf8) {
    std::vector<GbkText> names;
    for (const std::string& name : utf8)
        names.push_back(Gbk(name));
    return names;
}

const char* const kNameCharacters = "一子文平宇秀明欣军勇怡芳洋娟玲轩伟英敏涛浩梓强杰超然涵华娜磊辉静霞丽德思远雨泽";

// Every ordered pair of distinct characters of a set of popular name characters.
std::vector<GbkText> NamePairs() {
    const std::vector<GbkText> characters = velmora::SplitCharacters(Gbk(kNameCharacters));
    std::vector<GbkText> pairs;
    for (const GbkText& a : characters) {
        for (const GbkText& b : characters) {
            if (a != b)
                pairs.push_back(a + b);
        }
    }
    return pairs;
}

void BM_BuildClassicsIndex(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const velmora::knowledge::ClassicsLibrary library(velmora::data::kClassics);
        bytes = library.indexBytes();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["index_bytes"] = static_cast<double>(bytes);
    state.counters["sentences"] = static_cast<double>(Tables().classics().sentenceCount());
    state.counters["clauses"] = static_cast<double>(Tables().classics().clauses().size());
}
BENCHMARK(BM_BuildClassicsIndex)->Unit(benchmark::kMillisecond);

void FindSources(benchmark::State& state, const std::vector<GbkText>& names) {
    const auto& tables = Tables();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::analysis::FindSources(tables, names[i], 3));
        i = i + 1 == names.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FindSourcesOneCharacter(benchmark::State& state) {
    FindSources(state, Names({"兰", "衿", "德", "之"}));
}
BENCHMARK(BM_FindSourcesOneCharacter)->Unit(benchmark::kMicrosecond);

void BM_FindSourcesTwoCharacters(benchmark::State& state) {
    FindSources(state, Names({"子衿", "明月", "浩然", "思远", "欣怡", "之子"}));
}
BENCHMARK(BM_FindSourcesTwoCharacters)->Unit(benchmark::kMicrosecond);

void BM_FindSourcesThreeCharacters(benchmark::State& state) {
    FindSources(state, Names({"青青子", "明月光", "王之涣"}));
}
BENCHMARK(BM_FindSourcesThreeCharacters)->Unit(benchmark::kMicrosecond);

// A given name of 1,000 characters: the characters of the library's first sentences, punctuation left out.
void BM_FindSourcesThousandCharacters(benchmark::State& state) {
    const auto& library = Tables().classics();
    GbkText name;
    std::size_t count = 0;
    for (std::uint32_t id = 0; count < 1000; ++id) {
        const auto& sentence = library.sentence(id);
        for (std::size_t i = 0; i < sentence.length() && count < 1000; ++i) {
            const auto code = velmora::knowledge::CharacterCode(sentence.character(i));
            if (code && velmora::knowledge::IsIndexedCode(*code)) {
                name += sentence.character(i);
                ++count;
            }
        }
    }
    FindSources(state, {name});
}
BENCHMARK(BM_FindSourcesThousandCharacters)->Unit(benchmark::kMillisecond);

void BM_HasSource(benchmark::State& state) {
    const auto& tables = Tables();
    const std::vector<GbkText> names = NamePairs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::analysis::HasSource(tables, names[i]));
        i = i + 1 == names.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HasSource);

// The same pairs as codes, for the phrase index.
std::vector<std::pair<std::uint16_t, std::uint16_t>> CodePairs() {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> codes;
    for (const GbkText& pair : NamePairs()) {
        codes.emplace_back(*velmora::knowledge::CharacterCode(pair.view().substr(0, 2)),
                           *velmora::knowledge::CharacterCode(pair.view().substr(2, 2)));
    }
    return codes;
}

void BM_BuildClassicPhrases(benchmark::State& state) {
    const auto& library = Tables().classics();
    std::size_t bytes = 0;
    std::size_t pairs = 0;
    for (auto _ : state) {
        const velmora::knowledge::ClassicPhrases phrases(library);
        bytes = phrases.indexBytes();
        pairs = phrases.pairCount();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["index_bytes"] = static_cast<double>(bytes);
    state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_BuildClassicPhrases)->Unit(benchmark::kMillisecond);

// One pair a query, cycling through the 1,260 ordered pairs of 36 popular name characters (about a third of them
// phrases).
void BM_ClassicPhraseAdjacent(benchmark::State& state) {
    const auto& phrases = Tables().classicPhrases();
    const auto pairs = CodePairs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(phrases.adjacent(pairs[i].first, pairs[i].second));
        i = i + 1 == pairs.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClassicPhraseAdjacent);

void BM_ClassicPhraseBestSentence(benchmark::State& state) {
    const auto& phrases = Tables().classicPhrases();
    const auto pairs = CodePairs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(phrases.bestSentence(pairs[i].first, pairs[i].second));
        i = i + 1 == pairs.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClassicPhraseBestSentence);

// Every follower of a character, summed, as a search bounding its bonus would walk them.
void BM_ClassicPhraseFollowers(benchmark::State& state) {
    const auto& phrases = Tables().classicPhrases();
    std::vector<std::uint16_t> firsts;
    for (const GbkText& character : velmora::SplitCharacters(Gbk(kNameCharacters)))
        firsts.push_back(*velmora::knowledge::CharacterCode(character));
    std::size_t i = 0;
    for (auto _ : state) {
        std::uint32_t sum = 0;
        for (const std::uint16_t follower : phrases.followers(firsts[i]))
            sum += follower;
        benchmark::DoNotOptimize(sum);
        i = i + 1 == firsts.size() ? 0 : i + 1;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClassicPhraseFollowers);

} // namespace
