// LazyTable: built on the first call only, once however many threads ask, and again after a failed build.
#include "knowledge/LazyTable.h"

#include "knowledge/KnowledgeTables.h"

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace velmora::knowledge {
namespace {

struct Counted {
    explicit Counted(int v) : value(v) {}
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    int value;
};

TEST(LazyTable, buildsOnTheFirstCallOnlyAndHandsOutTheSameTable) {
    const LazyTable<Counted> table;
    int builds = 0;
    const auto build = [&] {
        ++builds;
        return std::make_unique<Counted>(7);
    };
    EXPECT_FALSE(table.built());
    const Counted& first = table.get(build);
    const Counted& second = table.get(build);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(first.value, 7);
    EXPECT_TRUE(table.built());
}

TEST(LazyTable, aFailedBuildReachesTheCallerAndTheNextCallTriesAgain) {
    const LazyTable<Counted> table;
    EXPECT_THROW(table.get([]() -> std::unique_ptr<Counted> { throw std::runtime_error("broken"); }),
                 std::runtime_error);
    EXPECT_FALSE(table.built());
    EXPECT_EQ(table.get([] { return std::make_unique<Counted>(3); }).value, 3);
}

TEST(LazyTable, threadsAskingAtOnceShareOneBuild) {
    const LazyTable<Counted> table;
    std::atomic<int> builds{0};
    std::atomic<bool> go{false};
    std::vector<const Counted*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        threads.emplace_back([&, i] {
            while (!go.load()) {
                std::this_thread::yield();
            }
            seen[i] = &table.get([&] {
                ++builds;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return std::make_unique<Counted>(1);
            });
        });
    }
    go.store(true);
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(builds.load(), 1);
    for (const Counted* address : seen) {
        EXPECT_EQ(address, seen.front());
    }
}

// Every accessor of a fresh KnowledgeTables, from several threads at once: each gets one whole table.
TEST(KnowledgeTables, tablesFirstAskedForFromSeveralThreadsAreWhole) {
    const KnowledgeTables tables;
    std::vector<int> strokes(4, 0);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        threads.emplace_back([&, i] {
            strokes[i] = LookupStroke(tables, ToTraditional(tables, GbkView{"\xC1\xD6"})); // 林
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const int count : strokes) {
        EXPECT_EQ(count, 8);
    }
}

} // namespace
} // namespace velmora::knowledge
