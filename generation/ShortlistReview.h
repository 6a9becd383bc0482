// The shortlist beside the checks: scoring a name for it, what its export shows of each entry, and the comparison
// of a few entries side by side, for both front ends to show.
#pragma once

#include "facilities/GbkText.h"
#include "facilities/Result.h"
#include "userdata/Shortlist.h"

#include <cstddef>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::generation {

// The entry of a full name scored as a run scores a candidate (ScoreCandidate) with inputs: the birth chart of
// inputs' birth moment, the generation-character option on when inputs has a generation character. The surname is
// one or two Chinese characters and the given name one to three; inputs.length becomes the given name's length, and
// a generation character must stand in the given name at inputs.fixedPosition. Fails with ErrorKind::Input for a
// name of another shape or a misplaced generation character, ErrorKind::BirthDate for a moment the calendar lacks.
// added stays empty: the store sets it.
Result<userdata::ShortlistEntry> ScoreForShortlist(const knowledge::KnowledgeTables& tables, GbkView surname,
                                                   GbkView given, userdata::ScoredWith inputs, GbkView note = {});

// The export's texts of an entry: the sound verdict (好, 注意, 不宜), the best source as the report writes it (or the
// words that none was found) and the meaning of each given-name character, "安：…；然：…".
userdata::ExportDetails ShortlistDetails(const knowledge::KnowledgeTables& tables,
                                         const userdata::ShortlistEntry& entry);

// Two to four entries are compared at a time.
inline constexpr std::size_t kMinCompared = 2;
inline constexpr std::size_t kMaxCompared = 4;

struct ComparisonRow {
    GbkText label;
    std::vector<GbkText> cells; // one per entry, in the entries' order; a cell may hold several lines (CR LF)
};

struct Comparison {
    GbkText title;
    std::vector<GbkText> names; // the entries' full names, the columns' headings
    std::vector<ComparisonRow> rows;
};

// The entries side by side: score, the inputs they were scored with, the five grids with their verdicts (the
// grids the score is made of), the score's parts (analysis::ScorePartsSummary), the sound check's readings, verdict and
// reasons, the meanings, the best source and the note. Fails (ErrorKind::Input) for fewer than kMinCompared or more
// than kMaxCompared entries.
Result<Comparison> CompareEntries(const knowledge::KnowledgeTables& tables,
                                  const std::vector<userdata::ShortlistEntry>& entries);

} // namespace velmora::generation
