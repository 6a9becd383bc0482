// What a ranking of names starts from, the filters it applies while walking its order, and what it gives.
#pragma once

#include "analysis/NameQuality.h"
#include "analysis/ScoreParts.h"
#include "facilities/GbkText.h"
#include "facilities/Sex.h"
#include "generation/NameLibrary.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace velmora::generation {

// The two orders of a ranking: 推荐度 (how good a name is today, the default) or the specified score.
enum class RankOrder : std::uint8_t { Quality, Score };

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
    RankOrder order = RankOrder::Quality;
    // What 推荐度 is judged against: the chart's favourable elements, the favoured characters, 允许叠字 and the sex.
    // Its fixed place is set by the search from the position.
    analysis::QualityContext quality;
};

enum class SoundFilter : std::uint8_t {
    Off,
    NotUnsuitable, // leave out names the sound check judges 不宜
    GoodOnly,      // keep only names it judges 好
};

// Filters applied while walking the order. Those on characters (levels, meaning) concern the characters the search
// draws, not the generation character; the others concern the whole given name.
struct RankFilters {
    std::optional<int> minScore;
    std::optional<std::vector<GbkText>> favoured; // only names holding at least one of these characters (含偏好字)
    SoundFilter sound = SoundFilter::Off;
    bool withSource = false;           // only names with a source in the classics (analysis::HasSource)
    bool levels12 = false;             // only drawn characters of levels 1 and 2 of the general standard characters
    bool suppliesMissing = false;      // only names with a character of the chart's first missing element (all names
                                       // when the chart lacks none)
    bool favourable = false;           // only names with a character of one of the chart's favourable elements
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
    // 推荐度 with its parts, reasons, pros and cons (in the quality order; none in the score order).
    std::shared_ptr<const analysis::NameQuality> quality;
};

struct RankOutcome {
    std::vector<RankedName> names; // best first
    std::uint64_t formable = 0;    // names the inputs can form, before filters
    std::uint64_t examined = 0;    // names the walk looked at to find these
};

} // namespace velmora::generation
