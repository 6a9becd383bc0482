// Finding where a given name comes from in the classics (its 出处), and whether it has a source at all.
#pragma once

#include "facilities/GbkText.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::analysis {

// One sentence found for a name.
struct SourceMatch {
    std::uint32_t sentence = 0; // id in the classics library
    GbkView book;
    GbkView title;
    GbkView author;
    GbkView text;
    // 0-based positions in text, counted in characters, of the name's characters as matched, ascending.
    std::vector<std::size_t> marks;
};

// The sentences that hold the given name's characters, best first, at most limit of them; a sentence that repeats
// the text of one listed before it (the same poem in two anthologies) is left out.
// - One character: the sentences that hold it.
// - Two: the sentences that hold both, first where they stand adjacent and in the name's order, then in order
//   with other characters between, then in either order.
// - Three or more: the sentences that hold the most of them first; among those that hold as many, first the
//   longest stretch of the name standing adjacent and in order, then those that hold them in the name's order.
// Within each rank the sentences of 诗经, 楚辞, 唐诗三百首 and 宋词三百首 come before the rest, then the
// library's own order. Characters that GBK punctuation or ASCII take have no source; an empty name finds nothing.
std::vector<SourceMatch> FindSources(const knowledge::KnowledgeTables& tables, GbkView given, std::size_t limit);

// Whether the given name has a source: two characters stand adjacent and in order in one sentence; one character
// stands in a sentence of 诗经 or 楚辞; of three or more, some two stand adjacent and in the name's order. A few
// lookups in precomputed sets, cheap enough for every name of a ranked search.
bool HasSource(const knowledge::KnowledgeTables& tables, GbkView given);

} // namespace velmora::analysis
