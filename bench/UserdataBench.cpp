// The shortlist file at its largest: reading it, and one change (read, apply, write, flush, rename).
#include "facilities/TextCodec.h"
#include "userdata/Shortlist.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace {

using namespace velmora;

// A scratch folder holding a shortlist of count entries, removed at the end.
class LargeShortlist {
public:
    explicit LargeShortlist(std::size_t count) {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary folder");
        }
        m_folder = pattern;
        nlohmann::json entries = nlohmann::json::array();
        for (std::size_t i = 0; i < count; ++i) {
            // Two GB2312 characters (rows 0xB0 to 0xD6 are full), different for every entry.
            std::string given{static_cast<char>(0xB0 + i / 94 % 39), static_cast<char>(0xA1 + i % 94),
                              static_cast<char>(0xB0 + i / 3760), static_cast<char>(0xA1 + i % 47)};
            const std::string utf8 = GbkToUtf8(GbkView{given});
            entries.push_back(
                {{"name", "林" + utf8},
                 {"surname", "林"},
                 {"given", utf8},
                 {"inputs", {{"sex", "男"}, {"birth", "2020-01-01T00"}, {"length", 2}, {"source", "字库"}}},
                 {"score", static_cast<int>(i % 100)},
                 {"note", "读起来响亮"},
                 {"added", "2026-12-01T08:00:00Z"}});
        }
        store = std::make_unique<userdata::ShortlistStore>(m_folder / "shortlist.json");
        std::ofstream(m_folder / "shortlist.json")
            << nlohmann::json({{"format", "velmora-shortlist"}, {"version", 1}, {"entries", entries}}).dump(2);
    }
    ~LargeShortlist() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    std::unique_ptr<userdata::ShortlistStore> store;

private:
    std::filesystem::path m_folder;
};

void BM_ListAFullShortlist(benchmark::State& state) {
    const LargeShortlist shortlist(userdata::kMaxShortlistEntries);
    for (auto _ : state) {
        auto entries = shortlist.store->list();
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(BM_ListAFullShortlist)->Unit(benchmark::kMillisecond);

void BM_ChangeANoteInAFullShortlist(benchmark::State& state) {
    const LargeShortlist shortlist(userdata::kMaxShortlistEntries);
    const GbkText first = shortlist.store->list()->entries.front().fullName();
    int round = 0;
    for (auto _ : state) {
        auto entries = shortlist.store->setNote(first, GbkText{std::to_string(++round)});
        benchmark::DoNotOptimize(entries);
    }
}
BENCHMARK(BM_ChangeANoteInAFullShortlist)->Unit(benchmark::kMillisecond);

} // namespace
