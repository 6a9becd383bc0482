// The sound check, per name: the verdict alone (as a run's filter or a ranked search asks) and the full check with
// its reasons (as the report and the command line ask).
#include "analysis/SoundCheck.h"
#include "bench/BenchTables.h"
#include "facilities/TextCodec.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace {

using velmora::GbkText;
using velmora::bench::Tables;

// Surnames and given names drawn from common characters, polyphones and listed puns among them.
struct Names {
    std::vector<GbkText> surnames;
    std::vector<GbkText> givens;
    Names() {
        for (const char* surname : {"王", "李", "张", "刘", "陈", "杨", "黄", "赵", "吴", "周", "欧阳", "曾", "单"}) {
            surnames.push_back(velmora::Utf8ToGbk(surname).value());
        }
        const std::u8string characters = u8"子涵思远清扬浩然雨桐一鸣文博放铭喜影霄晓效肖李静乐行长和同欣怡梓轩若曦";
        const std::string utf8(characters.begin(), characters.end());
        std::vector<std::string> single;
        for (std::size_t pos = 0; pos < utf8.size(); pos += 3) {
            single.push_back(utf8.substr(pos, 3));
        }
        for (std::size_t i = 0; i < single.size(); ++i) {
            for (std::size_t j = 0; j < single.size(); j += 3) {
                givens.push_back(velmora::Utf8ToGbk(single[i] + single[(i + j + 1) % single.size()]).value());
            }
        }
    }
};

const Names& SampleNames() {
    static const Names names;
    return names;
}

void BM_SoundVerdictOf(benchmark::State& state) {
    const Names& names = SampleNames();
    std::size_t i = 0;
    for (auto _ : state) {
        const GbkText& surname = names.surnames[i % names.surnames.size()];
        const GbkText& given = names.givens[i % names.givens.size()];
        benchmark::DoNotOptimize(velmora::analysis::SoundVerdictOf(Tables(), surname, given));
        ++i;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SoundVerdictOf);

void BM_CheckSound(benchmark::State& state) {
    const Names& names = SampleNames();
    std::size_t i = 0;
    for (auto _ : state) {
        const GbkText& surname = names.surnames[i % names.surnames.size()];
        const GbkText& given = names.givens[i % names.givens.size()];
        benchmark::DoNotOptimize(velmora::analysis::CheckSound(Tables(), surname, given));
        ++i;
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_CheckSound);

} // namespace
