// The shortlist beside the checks: scoring a name for it, what its export shows of each entry, and the comparison
// of a few entries side by side, for both front ends to show.
#pragma once

#include "analysis/FavourableElements.h"
#include "analysis/NameQuality.h"
#include "facilities/BirthMoment.h"
#include "facilities/GbkText.h"
#include "facilities/Result.h"
#include "facilities/Sex.h"
#include "userdata/Shortlist.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::generation {

// How a shortlist request takes its generation character.
enum class FixedCharUse : std::uint8_t {
    WhereItStands, // kept where the name holds it in the place its position gives, else left out (the naming inputs
                   // may have changed since the name was listed)
    Required,      // the name must hold it there, or the request fails (the user named it for this name)
};

// A name for the shortlist and the naming inputs it was formed or evaluated with, as typed or listed.
struct ShortlistRequest {
    GbkText surname; // one or two Chinese characters; blanks at the ends are dropped
    GbkText given;   // one to three
    Sex sex = Sex::Male;
    BirthFields birth;                // the birth moment scored with, not yet checked
    std::optional<GbkText> fixedChar; // the generation character, when its option is on
    GbkText position;                 // its place as typed ("1"…"3"), read as FixedCharPlace reads it
    FixedCharUse fixedCharUse = FixedCharUse::WhereItStands;
    NameSource source = NameSource::Library;
    GbkText note;
};

// The shortlist entry of a request: every front end adds names through here. The name is checked as ParseSurname and
// ParseGivenName check it (ErrorKind::Input), the birth moment as BirthMoment::make does (ErrorKind::BirthDate); the
// entry keeps the generation character only where the name holds it in its place (with FixedCharUse::Required, a
// misplaced one fails: ErrorKind::Input), and is scored as a run scores a candidate (ScoreCandidate) with the birth
// chart of the moment and the generation-character option on exactly when the entry keeps one. added stays empty:
// the store sets it.
Result<userdata::ShortlistEntry> BuildShortlistEntry(const knowledge::KnowledgeTables& tables,
                                                     const ShortlistRequest& request);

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
// grids the score is made of), the score's parts (analysis::ScorePartsSummary), 推荐度 recomputed (EntryQuality), the
// sound check's readings, verdict and
// reasons, the meanings, the best source and the note. Fails (ErrorKind::Input) for fewer than kMinCompared or more
// than kMaxCompared entries.
Result<Comparison> CompareEntries(const knowledge::KnowledgeTables& tables,
                                  const std::vector<userdata::ShortlistEntry>& entries);

// 推荐度 of an entry, recomputed (never stored) for the child's sex and birth chart; none for a name or a birth moment
// it cannot judge.
std::optional<analysis::NameQuality> EntryQuality(const knowledge::KnowledgeTables& tables,
                                                  const userdata::ShortlistEntry& entry);

// What the name card of an entry shows, for both front ends to draw alike.
struct NameCard {
    GbkText surname;
    GbkText given;
    std::vector<GbkText> characters;       // the full name's characters, in order
    std::vector<GbkText> readings;         // the reading of each, with its tone mark (lín, ān, rán)
    std::vector<GbkText> meanings;         // "安：…" for each given-name character
    GbkText sourceCitation;                // 《book·title》author; empty when the name has no source
    GbkText sourceText;                    // the sentence, or the words that no source was found
    std::vector<std::size_t> sourceMarks;  // places of the name's characters in sourceText, in characters
    GbkText inputs;                        // the sex and birth moment the entry was scored with
    analysis::FavourableElements elements; // the chart of that moment
    int score = 0;                         // 评分, as listed
    GbkText scoreLine;                     // its parts in one line (analysis::ScorePartsSummary)
    int quality = 0;                       // 推荐度, recomputed for the child's sex and chart
    GbkText qualityLine;                   // its parts in one line (analysis::QualitySummary)
};

// The card of an entry; fails as BirthMoment::make does for a birth moment the file holds that is no date.
Result<NameCard> MakeNameCard(const knowledge::KnowledgeTables& tables, const userdata::ShortlistEntry& entry);

} // namespace velmora::generation
