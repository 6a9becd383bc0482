// The report's 音韵 block: the name's readings and tones, the sound check's verdict and every reason.
#pragma once

#include "analysis/Report.h"
#include "facilities/GbkText.h"

#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::analysis {

// The block for surname and given name: a heading in the report's heading style, the pinyin, the tones, the
// verdict and one line per reason (what sounds like what, and what it means).
std::vector<StyledLine> SoundBlockLines(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView given);

} // namespace velmora::analysis
