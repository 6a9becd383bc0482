// A generated name's score in one line, for a table cell: the grids' verdicts, the terms of the name score, the
// generation-character bonus and what the element rule did.
#pragma once

#include "analysis/ScoreParts.h"
#include "facilities/GbkText.h"

namespace velmora::analysis {

// The parts in one line, such as 人吉 地吉 外半吉 总吉，五格86 年+4 月-1 日+3 常数+3，末字补木记100: every
// signed number before the element rule adds up to nameScore + fixedCharBonus + fixedCharCap, and the rule, when
// it changed the score, ends the line with the score it set. firstMissing is the chart's first missing element
// (blanks at its ends ignored; empty when none is missing).
GbkText ScorePartsSummary(const ScoreParts& parts, GbkView firstMissing);

} // namespace velmora::analysis
