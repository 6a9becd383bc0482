// A table compiled into the program from one of the UTF-8 files under knowledge/data (as GBK).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace velmora {

struct EmbeddedTable {
    std::string_view source; // file name of the table, for messages
    std::size_t columnCount = 0;
    std::span<const std::string_view> cells; // row-major, GBK bytes: a table made at run time (a test's fixture)
    std::span<const std::uint32_t> lines;    // source line of each row
    // A table compiled into the program keeps its cells (row-major, GBK bytes) back to back in one block, with the
    // offset where each cell ends, and leaves `cells` empty: a pointer per cell would cost a relocation per cell
    // every time the program starts.
    std::string_view bytes{};
    std::span<const std::uint32_t> cellEnds{};

    std::size_t cellCount() const noexcept { return cells.empty() ? cellEnds.size() : cells.size(); }
    std::size_t rowCount() const noexcept { return columnCount == 0 ? 0 : cellCount() / columnCount; }
    std::string_view cell(std::size_t row, std::size_t column) const noexcept {
        const std::size_t index = row * columnCount + column;
        if (!cells.empty()) {
            return cells[index];
        }
        const std::size_t begin = index == 0 ? 0 : cellEnds[index - 1];
        return bytes.substr(begin, cellEnds[index] - begin);
    }
    // "file:line" of a row, for the message of broken built-in data.
    std::string where(std::size_t row) const {
        return std::string(source) + ":" + std::to_string(row < lines.size() ? lines[row] : 0);
    }
};

// Thrown when built-in data breaks a rule the program relies on: a bug in the shipped tables, never user input.
class BrokenTableError : public std::logic_error {
public:
    BrokenTableError(const EmbeddedTable& table, std::size_t row, const std::string& problem)
        : std::logic_error(table.where(row) + ": " + problem) {}
    using std::logic_error::logic_error;
};

} // namespace velmora
