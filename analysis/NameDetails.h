// What a list of names shows of one name beside its score: its sound check, its best source in the classics and each
// character's meaning and strokes. Worked out in one place for the ranked list, the command line and the shortlist,
// and cheap enough to work out for a whole list off the window's thread.
#pragma once

#include "analysis/SoundCheck.h"
#include "analysis/SourceFinder.h"
#include "facilities/GbkText.h"
#include "facilities/Sex.h"

#include <optional>
#include <vector>

namespace velmora::knowledge {
class KnowledgeTables;
}

namespace velmora::analysis {

struct CharacterDetails {
    GbkText character;
    GbkView meaning; // our Chinese meaning; empty when the facts table has none
    GbkView english;
    int strokes = 0; // ordinary strokes
};

struct NameDetails {
    SoundCheck sound;                  // the sound check with the sex's exemptions
    std::optional<SourceMatch> source; // the best source of the given name (FindSources), none when it has none
    std::vector<CharacterDetails> characters;
    int strokes = 0; // ordinary strokes of the given name
};

// The details of surname + given (given of whole characters; others as the checks take them). sex: the child's, or
// none when it is not known.
NameDetails DescribeName(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView given,
                         std::optional<Sex> sex);

} // namespace velmora::analysis
