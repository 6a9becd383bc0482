// LazyTable: a table built on its first use, once, however many threads ask for it at the same time.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace velmora::knowledge {

// Holds one table of type Table. get(build) runs build (returning std::unique_ptr<Table>) on the first call only and
// hands out the same table ever after; concurrent first calls wait for the one that builds. When build throws, the
// exception reaches the caller and the next call tries again.
template <typename Table> class LazyTable {
public:
    LazyTable() = default;
    LazyTable(const LazyTable&) = delete;
    LazyTable& operator=(const LazyTable&) = delete;

    template <typename Build> const Table& get(Build&& build) const {
        std::call_once(m_once, [&] {
            m_table = build();
            m_built.store(true, std::memory_order_release);
        });
        return *m_table;
    }

    // Whether the table has been built yet: lets a check see that a call built only what it needed.
    bool built() const noexcept { return m_built.load(std::memory_order_acquire); }

private:
    mutable std::once_flag m_once;
    mutable std::unique_ptr<const Table> m_table;
    mutable std::atomic<bool> m_built{false};
};

} // namespace velmora::knowledge
