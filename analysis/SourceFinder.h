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

// The sources of a given name, best first, at most limit of them: the sentences of good sense (never one the
// classics table marks bad) in which the name's characters stand
// - together: adjacent and in the name's order (ranked first), or else
// - all within one clause (between two of ，、：。！？；), in the name's order, with other characters between.
// A sentence that holds the characters only across clauses or out of order is no source. A one-character name's
// sources are the sentences that hold it. Within each rank the sentences of 诗经, 楚辞, 唐诗三百首 and 宋词三百首
// come before the rest, then the library's order; a sentence that repeats the text of one listed before it (the
// same poem in two anthologies) is left out. A name holding anything but Chinese characters, and an empty name,
// has no source. Marks: the name's characters as found, the leftmost reading of the first clause that holds them.
std::vector<SourceMatch> FindSources(const knowledge::KnowledgeTables& tables, GbkView given, std::size_t limit);

// Whether the given name has a source that is a phrase of the classics: its characters stand together (adjacent and
// in order) in a sentence of good sense; a one-character name, in a sentence of good sense of 诗经 or 楚辞. When it
// does, FindSources lists such a sentence first. One lookup per pair of neighbours in the name
// (KnowledgeTables::classicPhrases), cheap enough for every name of a ranked search.
bool HasSource(const knowledge::KnowledgeTables& tables, GbkView given);

} // namespace velmora::analysis
