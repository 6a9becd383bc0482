// The report's 出处 block: up to three sentences of the classics that hold the given name's characters.
#pragma once

#include "analysis/Report.h"
#include "facilities/GbkText.h"

#include <cstddef>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::analysis {

// One line of the block and where its marked characters stand, for a window that colours them (kReportRed).
struct SourceLine {
    StyledLine line;
    std::vector<MarkedSpan> marks;
};

struct SourceMatch;

// One source as the block shows it, 《book·title》author：sentence with the marks, ending in a line break.
SourceLine FormatSource(const SourceMatch& match);

// The block: the heading in the report's heading colour, then one blue line for each of the best three sources
// (FindSources), each as 《book·title》author：sentence, each stretch of the name's characters between 【 and 】
// (《book》 where the work has no title, nothing before the colon where it has no author); where no source is
// found, one line that says so; for a name holding anything but two-byte characters, the heading and one line that
// names the first such character: 名字含非汉字字符“A”，本段不作分析. Every line ends in a line break. For a name drawn
// from the classics, drawnFrom is the clause's sentence it was drawn from: it comes first, and a found sentence that
// repeats it is left out.
std::vector<SourceLine> SourceBlock(const knowledge::KnowledgeTables& tables, GbkView given,
                                    const SourceMatch* drawnFrom = nullptr);

// The same block as the report's styled lines, each keeping its marks.
std::vector<StyledLine> SourceBlockLines(const knowledge::KnowledgeTables& tables, GbkView given,
                                         const SourceMatch* drawnFrom = nullptr);

} // namespace velmora::analysis
