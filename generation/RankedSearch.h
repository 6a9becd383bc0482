// Ranked search: every name the library can form, in one complete order, best first, filtered while walking it.
#pragma once

#include "analysis/ScoreParts.h"
#include "facilities/BirthMoment.h"
#include "facilities/GbkText.h"
#include "facilities/Result.h"
#include "generation/Avoidance.h"
#include "generation/ClassicsDraw.h"
#include "generation/NameLibrary.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::generation {

// What a search ranks: a surname, the birth date, the given name's length and the characters to draw from.
struct RankInputs {
    GbkText surname;                  // one or two characters, trimmed
    Sex sex = Sex::Male;              // whose given-name shares order names of equal score
    int length = 2;                   // characters of the given name: 1, 2 or 3
    std::optional<GbkText> fixedChar; // the generation character, when the option is on; other than one Chinese
                                      // character, it forms no name
    GbkText position;                 // its place, as FixedCharPlace reads it
    int birthYear = 0;
    int birthMonth = 0;
    int birthDay = 0;
    GbkText missing;     // the birth chart's missing elements (金  木  …), empty when none is missing
    NameLibrary library; // entries that are not one Chinese character, and repeats, are passed over
};

enum class SoundFilter : std::uint8_t {
    Off,
    NotUnsuitable, // leave out names the sound check judges 不宜
    GoodOnly,      // keep only names it judges 好
};

// Filters applied while walking the order. Those on characters (favoured, levels, meaning) concern the characters
// the search draws, not the generation character; the others concern the whole given name.
struct RankFilters {
    std::optional<int> minScore;
    std::optional<std::vector<GbkText>> favoured; // only names whose drawn characters are all among these
    SoundFilter sound = SoundFilter::Off;
    bool withSource = false;           // only names with a source in the classics (analysis::HasSource)
    bool levels12 = false;             // only drawn characters of levels 1 and 2 of the general standard characters
    bool suppliesMissing = false;      // only names with a character of the chart's first missing element (all names
                                       // when the chart lacks none)
    std::vector<GbkText> meaningWords; // only names with a drawn character whose Chinese meaning or English gloss
                                       // holds one of these words (English letters in any case); none: no filter
    std::optional<int> maxStrokes;     // only names of at most this many ordinary strokes (all given characters)
};

struct RankedName {
    GbkText given;      // the given name, one two-byte character per place
    int score = 0;      // the score a run lists for it
    double share = 0.0; // product of the characters' given-name shares for the sex
    // The score taken apart (explained->total == score); names whose characters the score cannot tell apart
    // share one.
    std::shared_ptr<const analysis::ScoreParts> explained;
};

struct RankOutcome {
    std::vector<RankedName> names; // best first
    std::uint64_t formable = 0;    // names the inputs can form, before filters
    std::uint64_t examined = 0;    // names the walk looked at to find these
};

// The share by which a character orders names for sex: its share of that sex's given-name characters, or, for a
// character the name corpus lacks, the smallest share the corpus has.
double RankShare(const knowledge::KnowledgeTables& tables, Sex sex, GbkView character);

// The best top names that pass filters, in this order: score (as ScoreCandidate gives it, the generation-character
// option on exactly when inputs.fixedChar is set), highest first; then the product of the characters' RankShare
// (first character first), largest first; then the given name's characters in code order. A library character
// can stand in several places of one name. Characters are grouped by what the score reads of them (numerology
// strokes and whether they have the first missing element), each combination of groups is scored once, and names
// within a score are merged from per-place lists sorted by share.
RankOutcome RankNames(const knowledge::KnowledgeTables& tables, const RankInputs& inputs, const RankFilters& filters,
                      std::size_t top);

// The same order and filters over the names the classics draw can give (ClassicsDraw::forEachName with the
// length and the place of the generation character), each name once; inputs.library is not read. The draw must
// have been made with inputs.fixedChar.
RankOutcome RankClassicsNames(const knowledge::KnowledgeTables& tables, const RankInputs& inputs,
                              const ClassicsDraw& draw, const RankFilters& filters, std::size_t top);

// What a search starts from, as typed.
struct RankRequest {
    GbkText surname;
    Sex sex = Sex::Male;
    BirthFields birth;
    int length = 2;
    std::optional<GbkText> fixedChar;
    GbkText position;
    std::vector<std::filesystem::path> libraryFolders; // searched in order for zm.fne / zw.fne
    Avoidance avoidance;                               // characters and sounds left out of the library
};

// Checks a request and loads its library as a generation run does: a generation character of one Chinese
// character (message::kEnterFixedChar, message::kFixedCharOneCharacter), a surname of one or two Chinese characters
// (message::kEnterSurname, message::kSurnameCharacters), a birth moment the calendar covers, the library of the sex
// (its own messages) less the avoided characters and sounds (message::kAvoidedEverything).
Result<RankInputs> PrepareRank(const knowledge::KnowledgeTables& tables, const RankRequest& request);

} // namespace velmora::generation
