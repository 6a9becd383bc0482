// The report's 音韵 block: the name's readings and tones, the sound check's verdict and every reason.
#pragma once

#include "analysis/Report.h"
#include "analysis/SoundCheck.h"
#include "facilities/GbkText.h"

#include <optional>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::analysis {

// The block for surname and given name: a heading in the report's heading style, the pinyin, the tones, the
// verdict and one line per reason (what sounds like what, and what it means). The check runs with
// NameSoundOptions for the child's sex (none: not known). A name that NameCharacters refuses gets the heading and one
// line instead: 名字含非汉字字符“A”，本段不作分析.
std::vector<StyledLine> SoundBlockLines(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView given,
                                        std::optional<Sex> sex = std::nullopt);

// One reason as the block writes it: the bullet, its severity, and what sounds like what or what it means.
GbkText SoundReasonText(const SoundReason& reason);

} // namespace velmora::analysis
