/*
 * Fills NameDetails in one pass. It runs the sound check with the sex's exemptions and keeps the
 * first FindSources result when there is one. When the given name splits into characters, it
 * records each one's meaning, English and traditional strokes and adds the strokes to the name's
 * total. A given name that does not split keeps its sound and source but has no characters and
 * zero strokes.
 */
#include "analysis/NameDetails.h"

#include "facilities/NameCharacters.h"
#include "knowledge/CharacterFacts.h"
#include "knowledge/KnowledgeTables.h"
#include "knowledge/Strokes.h"

namespace velmora::analysis {

NameDetails DescribeName(const knowledge::KnowledgeTables& tables, GbkView surname, GbkView given,
                         std::optional<Sex> sex) {
    NameDetails details;
    details.sound = CheckSound(tables, surname, given, NameSoundOptions(tables, sex));
    if (std::vector<SourceMatch> found = FindSources(tables, given, 1); !found.empty()) {
        details.source = std::move(found.front());
    }
    const auto characters = NameCharacters::from(given);
    if (!characters) {
        return details;
    }
    const knowledge::CharacterFacts& facts = tables.facts();
    for (const GbkView character : *characters) {
        CharacterDetails described;
        described.character = GbkText{character};
        described.meaning = facts.meaning(character);
        described.english = facts.english(character);
        described.strokes = knowledge::TraditionalStrokes(tables, character);
        details.strokes += described.strokes;
        details.characters.push_back(std::move(described));
    }
    return details;
}

} // namespace velmora::analysis
