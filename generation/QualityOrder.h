// The quality order of a ranking (推荐): the names of the library, or of the classics, best 推荐度 first, each set of
// characters in its best order only, and listed so that no character crowds the list.
#pragma once

#include "generation/ClassicsDraw.h"
#include "generation/RankTypes.h"

#include <cstddef>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::generation {

// The window of the list in which a character may stand a limited number of times, and how far the list looks ahead
// for a name that keeps to it.
inline constexpr std::size_t kDiversityWindow = 20;
inline constexpr std::size_t kDiversityMostPerWindow = 4;
inline constexpr std::size_t kDiversityLookahead = 2000;

// The best top names the library forms that pass filters, in the quality order: 推荐度 highest first; ties to the
// larger grid points, then the smaller product of the characters' shares (the less common name), then the given
// name's characters in code order. Names never offered (analysis::QualityExclusion) are passed over. Of the same
// characters in different orders only the first in this order is kept. The list is then filled greedily: the next
// name is the best remaining one that keeps every character (the generation character and favoured characters
// exempt) in at most kDiversityMostPerWindow of the last kDiversityWindow listed; when none of the next
// kDiversityLookahead names does, the best remaining name. Each name carries its quality, explained.
//
// The names are walked best-first over a bound: the grid points of each combination of stroke counts, plus per
// place the best that a character of that count gives on its own and can gain from a phrase, plus the most the
// parts judged on the whole name can give. A name's value is worked out when it is reached, its sound last, and a
// name is listed once no name left can beat it.
RankOutcome RankByQuality(const knowledge::KnowledgeTables& tables, const RankInputs& inputs,
                          const RankFilters& filters, std::size_t top);

// The same order over the names the classics draw can give (ClassicsDraw::forEachName with the length and the place
// of the generation character), each name once; inputs.library is not read.
RankOutcome RankClassicsByQuality(const knowledge::KnowledgeTables& tables, const RankInputs& inputs,
                                  const ClassicsDraw& draw, const RankFilters& filters, std::size_t top);

// Gives each name of outcome (listed in another order, such as the score's) its quality, explained, against the
// inputs' context; names that already carry one keep it.
void JudgeQuality(const knowledge::KnowledgeTables& tables, const RankInputs& inputs, RankOutcome& outcome);

} // namespace velmora::generation
