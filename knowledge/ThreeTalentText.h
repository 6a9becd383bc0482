// The reference text of the 125 three-talent (三才) configurations.
#pragma once

#include "facilities/GbkText.h"

namespace velmora::knowledge {

// The configurations in the order 天才, then 人才, then 地才, each running through 木 火 土 金 水, one block of four
// lines each and an empty line after it: the odd numerals of the three elements ("一 一 三"), the elements
// ("木 木 火"), the even numerals ("二 二 四"), and the reading with its verdict in full-width parentheses.
// Lines end in CR LF. Throws BrokenTableError when the built-in table breaks that order.
GbkText ThreeTalentText();

} // namespace velmora::knowledge
