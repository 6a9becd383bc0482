// The naming inputs every layer shares: the child's sex and where a run draws its names from.
#pragma once

#include <cstdint>

namespace velmora {

enum class Sex : std::uint8_t { Male, Female };

// Where a run draws its names from.
enum class NameSource : std::uint8_t {
    Library,  // the sex's library, each character drawn on its own (字库)
    Classics, // the clauses of the chosen classics, each name's characters from one clause (诗词)
};

} // namespace velmora
