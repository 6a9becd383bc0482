// A generated name's score in one line, for a table cell: the grids' verdicts, the terms of the name score, the
// generation-character bonus and what the element rule did, in short words.
#pragma once

#include "analysis/ScoreParts.h"
#include "facilities/GbkText.h"

namespace velmora::analysis {

// The parts in one line, such as 人格吉 地格吉 外格半吉 总格吉，五格86 出生+6 基本分+3，末字补木，记100: the grids
// and their verdicts, then the points of the four scored grids, of the birth year, month and day together, of the 3
// every name gets, the generation-character bonus and its cut at 100. Those signed numbers add up to nameScore +
// fixedCharBonus + fixedCharCap; the element rule, when it changed the score, ends the line with the score it set.
// firstMissing is the chart's first missing element (blanks at its ends ignored; empty when none is missing).
GbkText ScorePartsSummary(const ScoreParts& parts, GbkView firstMissing);

} // namespace velmora::analysis
