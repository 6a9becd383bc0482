// The report's 字义 block: what each given-name character means and how it stands in names.
#pragma once

#include "analysis/Report.h"
#include "facilities/GbkText.h"

#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::analysis {

// The share of a sex's given-name character occurrences as a percentage with three decimals ("2.039%"; "0%"
// for a share of 0).
GbkText SharePercent(double share);

// The 字义 block: a heading in the report's heading style, then for each two-byte character of givenName a line
// with its name reading and meaning, a line with its level in the table of general standard characters,
// its sentiment (褒/中/贬), its share of boys' and girls' given-name characters and its sex lean
// (偏男/偏女/中性), and a red warning when it stands outside that table (registration may refuse it) or reads
// as negative in a name. Single-byte characters are passed over; an empty given name gives the heading alone.
std::vector<StyledLine> MeaningBlockLines(const knowledge::KnowledgeTables& tables, GbkView givenName);

} // namespace velmora::analysis
