// The report's 五行喜用 block: the chart's five strengths as bars in their colours, the day master, the favourable
// and unfavourable elements, the reason, and a note where the chart's 此喜用神 line names another element.
#pragma once

#include "analysis/FavourableElements.h"
#include "analysis/Report.h"
#include "facilities/GbkText.h"

#include <vector>

namespace velmora::analysis {

// The bar of an element's strength: one full block (█) for every five percent, rounded to the nearest (0 to 20).
GbkText StrengthBar(int percentage);

// The block for elements: a heading in the report's heading style; one line per element (木 火 土 金 水) in its
// colour with its bar and percentage, the day master's marked （日主）; the day master and its strength; the
// favourable elements (喜（扶抑法）, or 喜（用户指定）) and the unfavourable ones (忌（扶抑法）, not for elements the
// user named); the reason (steps 3 and 4, or the user's naming); the climate step (not for elements the user
// named); a note when the first favourable element is not firstMissing, the chart's first missing
// element that the 此喜用神 line names (empty when the chart lacks none); and the method's limits.
std::vector<StyledLine> FavourableBlockLines(const FavourableElements& elements, GbkView firstMissing);

} // namespace velmora::analysis
